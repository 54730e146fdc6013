#!/usr/bin/env python3
"""Writes ".uii" layout files from compact JSON manifests.

A manifest describes one layout:

    {
      "name": "SamplePage",            (optional; the manifest's file name without ".json")
      "names": ["Mail", "Chat"],       (instead of "name": the same layout under each of these names)
      "variants": ["3:2", "16:9"],     (optional; both by default)
      "size": [400, 120],              (instead of "variants": one layout of that design size)
      "widgets": [ WIDGET, ... ]
    }

    WIDGET = {
      "name": "Button_Close",          (the name windows find the widget by)
      "kind": "UISpriteButton",        (a widget kind of the layout vocabulary)
      "rect": [x, y, w, h],            (see below; w or h may be "fill": the parent's width or height)
      "anchor": "Center",              (optional, "LeftBottom" by default)
      "dock": "RightTop",              (optional, "LeftBottom" by default)
      "image": "close.png",            (optional: "Image", "NormalImage" or "CapImage" by kind)
      "text": "Close",                 (optional, text widgets only)
      "label": "Close",                (optional, sprite buttons only: a centred text child named
                                        "<name>_Label", drawn over the button's image)
      "centred": true,                 (optional: on a design wider than 960 x 640 the widget's rect
                                        is taken in the middle 960 points, "fill" included, so a
                                        screen placed by numbers keeps equal margins on both sides)
      "attrs": {"Visible": false},     (optional: any further attribute by its layout name)
      "children": [ WIDGET, ... ]      (optional)
    }

A list of widgets may hold {"include": "Panel.json"} in place of a widget: the "widgets" of that
manifest (beside this one) are put there, so two layouts can share a panel.

x and y are the distances from the parent's dock corner to the widget's anchor point, measured
inwards, so one manifest gives every design size: a right-docked widget keeps its distance from
the right edge. The parent is the enclosing widget, or the design size for top-level widgets.
The variant "3:2" (960 x 640) is written as NAME.uii and "16:9" (1136 x 640) as NAME_16_9.uii.

Attribute values in "attrs" take the JSON form of their value: a name text, true/false for
flags, [x, y] for positions, [w, h] for sizes, a number, a text, [r, g, b] for "TextColor",
[r, g, b, width] for "TextRim" and [r, g, b, width, angle] for "TextShadow".

Usage: uiigen.py --out DIR [--stamp FILE] MANIFEST_OR_DIR...
A manifest with an error stops the run before any file is written.
"""

import argparse
import json
import math
import os
import sys
from xml.sax.saxutils import quoteattr

VARIANTS = {"3:2": ((960, 640), ""), "16:9": ((1136, 640), "_16_9")}

KINDS = ["UITexture", "UISpriteButton", "UIText", "UIList", "UISkeleton", "UIEffect", "UICustom",
         "UIActionBtn", "UINotePad", "UIFloatPad", "UISliderBar"]

ENUMS = {
    "anchor": ["LeftBottom", "Center"],
    "dock": ["LeftTop", "LeftBottom", "RightTop", "RightBottom"],
    "textdock": ["Center", "LeftTop", "LeftBottom", "RightTop", "RightBottom", "Left", "Right", "Top", "Bottom"],
    "push": ["Up", "Center", "Down"],
    "align": ["Left", "Center", "Right"],
    "itemdock": ["Center", "Left", "Right"],
    "listtype": ["InColumns", "InRows", "InMatrix"],
}

ALL = tuple(KINDS)
# Attribute name: (value form, kinds that take it). "file" is a text naming a file.
ATTRIBUTES = {
    "AnchorType": ("name:anchor", ALL),
    "DockType": ("name:dock", ALL),
    "Visible": ("flag", ALL),
    "Enable": ("flag", ALL),
    "AbsolutePos": ("point", ALL),
    "AbsoluteSize": ("size", ALL),
    "RelativePos": ("point", ALL),
    "RelativeSize": ("size", ALL),
    "Image": ("file", ("UITexture", "UIActionBtn")),
    "FlipX": ("flag", ("UITexture",)),
    "FlipY": ("flag", ("UITexture",)),
    "NormalImage": ("file", ("UISpriteButton",)),
    "SelelctImage": ("file", ("UISpriteButton",)),
    "DisableImage": ("file", ("UISpriteButton",)),
    "Text": ("text", ("UIText",)),
    "Font": ("text", ("UIText", "UINotePad", "UIFloatPad")),
    "FontSize": ("number", ("UIText", "UINotePad", "UIFloatPad")),
    "ReadOnly": ("flag", ("UIText",)),
    "TextDockType": ("name:textdock", ("UIText",)),
    "TextColor": ("colour:3", ("UIText", "UINotePad")),
    "TextRim": ("colour:4", ("UIText", "UINotePad")),
    "TextShadow": ("colour:5", ("UIText", "UINotePad")),
    "ItemDist": ("number", ("UIList",)),
    "MatrixItemDist": ("number", ("UIList",)),
    "ItemDockType": ("name:itemdock", ("UIList", "UINotePad")),
    "UIListType": ("name:listtype", ("UIList",)),
    "UIFile": ("file", ("UIList",)),
    "SideBarFile": ("file", ("UIList", "UINotePad")),
    "SideBarBaseFile": ("file", ("UIList", "UINotePad")),
    "SideBarWidth": ("number", ("UIList", "UINotePad")),
    "SkeletonFile": ("file", ("UISkeleton",)),
    "EffectFile": ("file", ("UIEffect",)),
    "NoteOffset": ("number", ("UINotePad", "UIFloatPad")),
    "PushUp": ("number", ()),
    "PushAlignment": ("name:push", ("UINotePad",)),
    "TextAlignment": ("name:align", ("UINotePad",)),
    "FloatSpeed": ("number", ("UIFloatPad",)),
    "CapImage": ("file", ("UISliderBar",)),
    "BtnImage": ("file", ("UISliderBar",)),
    "BtnWidth": ("number", ("UISliderBar",)),
    "BtnHeight": ("number", ("UISliderBar",)),
    "Progress": ("number", ("UISliderBar",)),
}

# The attribute the "image" field sets, by kind.
IMAGE_ATTRIBUTE = {"UITexture": "Image", "UIActionBtn": "Image", "UISpriteButton": "NormalImage",
                   "UISliderBar": "CapImage"}
# Written from the widget's own fields, never from "attrs".
FROM_FIELDS = ("AnchorType", "DockType", "AbsolutePos", "AbsoluteSize", "RelativePos", "RelativeSize")
WIDGET_KEYS = {"name", "kind", "rect", "anchor", "dock", "image", "text", "label", "centred", "attrs", "children"}
# The narrowest design: a "centred" widget keeps to its width on wider ones.
BASE_WIDTH = 960


class ManifestError(Exception):
    pass


# The layouts hold single-precision numbers; JSON readers take NaN, Infinity and 1e999 (infinite)
# as numbers, which the client would lay out as endless or undefined sizes.
FLOAT_MAX = 3.4028234663852886e38


def is_number(value):
    if not isinstance(value, (int, float)) or isinstance(value, bool):
        return False
    try:
        value = float(value)
    except OverflowError:
        return False
    return math.isfinite(value) and abs(value) <= FLOAT_MAX


def numbers(value, count, where):
    if not isinstance(value, list) or len(value) != count or not all(is_number(v) for v in value):
        raise ManifestError("%s: expected a list of %d finite numbers within the float range, got %s"
                            % (where, count, json.dumps(value)))
    return value


def check_text(value, where):
    """Texts go into XML attributes: control characters other than tab and line breaks cannot."""
    for c in value:
        if (ord(c) < 0x20 and c not in "\t\n\r") or ord(c) == 0x7F:
            raise ManifestError("%s: control character U+%04X in %s" % (where, ord(c), json.dumps(value)))
    return value


def format_value(attr, value, where):
    form = ATTRIBUTES[attr][0]
    where = "%s: %s" % (where, attr)
    if form.startswith("name:"):
        names = ENUMS[form[5:]]
        if value not in names:
            raise ManifestError("%s: %s is none of %s" % (where, json.dumps(value), ", ".join(names)))
        return value
    if form == "flag":
        if not isinstance(value, bool):
            raise ManifestError("%s: expected true or false" % where)
        return "True" if value else "False"
    if form == "point":
        x, y = numbers(value, 2, where)
        return "x:%f y:%f" % (x, y)
    if form == "size":
        w, h = numbers(value, 2, where)
        return "w:%f h:%f" % (w, h)
    if form == "number":
        if not is_number(value):
            raise ManifestError("%s: expected a finite number within the float range, got %s"
                                % (where, json.dumps(value)))
        return "%f" % value
    if form in ("text", "file"):
        if not isinstance(value, str):
            raise ManifestError("%s: expected a text" % where)
        if form == "file" and not value.isascii():
            raise ManifestError("%s: file names must be ASCII, got %s" % (where, json.dumps(value)))
        return check_text(value, where)
    count = int(form.split(":")[1])
    parts = numbers(value, count, where)
    if not all(isinstance(c, int) and 0 <= c <= 255 for c in parts[:3]):
        raise ManifestError("%s: colour components are whole numbers from 0 to 255" % where)
    text = "r=%d, g=%d, b=%d" % tuple(parts[:3])
    if count >= 4:
        text += ", width=%f" % parts[3]
    if count == 5:
        text += ", angle=%f" % parts[4]
    return text


def place(widget, parent_size, where):
    """The absolute rectangle and the relative one of a widget inside a parent of that size."""
    rect = widget.get("rect")
    if not isinstance(rect, list) or len(rect) != 4:
        raise ManifestError("%s: \"rect\" must be [x, y, w, h]" % where)
    x, y = numbers(rect[:2], 2, where + ": rect")
    if widget.get("centred", False) not in (True, False):
        raise ManifestError("%s: \"centred\" must be true or false" % where)
    pw, ph = parent_size
    dock = widget.get("dock", "LeftBottom")
    fill_width = parent_size[0]
    if widget.get("centred") and pw > BASE_WIDTH:
        margin = (pw - BASE_WIDTH) / 2.0
        x += margin
        fill_width = BASE_WIDTH
    w = fill_width if rect[2] == "fill" else numbers(rect[2:3], 1, where + ": rect width")[0]
    h = parent_size[1] if rect[3] == "fill" else numbers(rect[3:4], 1, where + ": rect height")[0]
    ax = pw - x if dock in ("RightTop", "RightBottom") else x
    ay = ph - y if dock in ("LeftTop", "RightTop") else y
    # As the widgets compute it: the distance from the dock corner over the parent's size.
    relative_pos = (x / pw, y / ph) if pw and ph else (0, 0)
    relative_size = (w / pw, h / ph) if pw and ph else (0, 0)
    return (ax, ay, w, h), relative_pos, relative_size


def check_widget(widget, where):
    if not isinstance(widget, dict):
        raise ManifestError("%s: a widget must be an object" % where)
    unknown = sorted(set(widget) - WIDGET_KEYS)
    if unknown:
        raise ManifestError("%s: unknown field(s) %s" % (where, ", ".join(unknown)))
    name = widget.get("name")
    if not isinstance(name, str) or not name:
        raise ManifestError("%s: every widget needs a \"name\"" % where)
    check_text(name, where + ": name")
    kind = widget.get("kind")
    if kind not in KINDS:
        raise ManifestError("%s: \"kind\" %s is none of %s" % (where, json.dumps(kind), ", ".join(KINDS)))
    for field, enum in (("anchor", "anchor"), ("dock", "dock")):
        if field in widget and widget[field] not in ENUMS[enum]:
            raise ManifestError("%s: \"%s\" %s is none of %s" % (where, field, json.dumps(widget[field]),
                                                               ", ".join(ENUMS[enum])))
    if "image" in widget and kind not in IMAGE_ATTRIBUTE:
        raise ManifestError("%s: a %s has no image" % (where, kind))
    if "text" in widget and kind != "UIText":
        raise ManifestError("%s: only a UIText has a text" % where)
    if "label" in widget and kind != "UISpriteButton":
        raise ManifestError("%s: only a UISpriteButton has a label" % where)
    attrs = widget.get("attrs", {})
    if not isinstance(attrs, dict):
        raise ManifestError("%s: \"attrs\" must be an object" % where)
    for attr in attrs:
        if attr not in ATTRIBUTES:
            raise ManifestError("%s: %s is no layout attribute" % (where, json.dumps(attr)))
        if attr in FROM_FIELDS:
            raise ManifestError("%s: %s is written from the widget's rect, anchor and dock" % (where, attr))
        if (attr == IMAGE_ATTRIBUTE.get(kind) and "image" in widget) or (attr == "Text" and "text" in widget):
            raise ManifestError("%s: %s is given twice" % (where, attr))


def properties(widget, parent_size, where, warnings):
    """The widget's (attribute, value text) pairs in file order, and its absolute size."""
    kind = widget["kind"]
    absolute, relative_pos, relative_size = place(widget, parent_size, where)
    props = [
        ("AnchorType", widget.get("anchor", "LeftBottom")),
        ("DockType", widget.get("dock", "LeftBottom")),
        ("AbsolutePos", "x:%f y:%f" % absolute[:2]),
        ("AbsoluteSize", "w:%f h:%f" % absolute[2:]),
        ("RelativePos", "x:%f y:%f" % relative_pos),
        ("RelativeSize", "w:%f h:%f" % relative_size),
    ]
    if "image" in widget:
        props.append((IMAGE_ATTRIBUTE[kind], format_value(IMAGE_ATTRIBUTE[kind], widget["image"], where)))
    if "text" in widget:
        props.append(("Text", format_value("Text", widget["text"], where)))
    for attr, value in widget.get("attrs", {}).items():
        if kind not in ATTRIBUTES[attr][1]:
            warnings.append("%s: a %s does not read %s; it is written but has no effect" % (where, kind, attr))
        props.append((attr, format_value(attr, value, where)))
    return props, absolute[2:]


def write_widgets(widgets, parent_size, where, depth, lines, warnings, names):
    if not isinstance(widgets, list):
        raise ManifestError("%s: \"children\" and \"widgets\" must be lists" % where)
    pad = "    " * depth
    for index, widget in enumerate(widgets):
        here = "%s/%s" % (where, widget.get("name", "#%d" % index) if isinstance(widget, dict) else "#%d" % index)
        check_widget(widget, here)
        if widget["name"] in names:
            warnings.append("%s: the name %s is used twice; windows find only the first" % (here, json.dumps(widget["name"])))
        names.add(widget["name"])
        props, size = properties(widget, parent_size, here, warnings)
        lines.append("%s<UINode Type=%s Name=%s>" % (pad, quoteattr(widget["kind"]), quoteattr(widget["name"])))
        for attr, value in props:
            lines.append("%s    <Property Name=%s Value=%s/>" % (pad, quoteattr(attr), quoteattr(value)))
        write_widgets(label_child(widget, size) + widget.get("children", []), size, here, depth + 1, lines,
                      warnings, names)
        lines.append("%s</UINode>" % pad)


def label_child(widget, size):
    """The text widget a button's "label" stands for: centred on the button, white with a dark
    rim, sized to the button's height."""
    if "label" not in widget:
        return []
    font_size = max(12, min(24, int(size[1] * 0.45)))
    if widget["label"] in ("\u00d7", "+"):
        # The close and add marks fill little of their em: at a word's size they read as specks.
        font_size = max(12, int(size[1] * 0.8))
    return [{"name": widget["name"] + "_Label", "kind": "UIText", "rect": [0, 0, "fill", "fill"],
             "text": widget["label"],
             "attrs": {"FontSize": font_size, "TextDockType": "Center", "ReadOnly": True,
                       "TextColor": [255, 255, 255], "TextRim": [30, 40, 70, 2]}}]


def expand_includes(widgets, folder, depth=0):
    """The widget list with each {"include": file} replaced by that manifest's widgets."""
    if not isinstance(widgets, list):
        return widgets
    out = []
    for widget in widgets:
        if isinstance(widget, dict) and "include" in widget:
            name = widget["include"]
            if set(widget) != {"include"} or not isinstance(name, str) or "/" in name or not name.endswith(".json"):
                raise ManifestError("an include is {\"include\": \"<manifest beside this one>.json\"}, got %s"
                                    % json.dumps(widget))
            if depth >= 4:
                raise ManifestError("includes nested deeper than 4 (a loop?) at %s" % name)
            try:
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    included = json.load(f)
            except (OSError, ValueError) as e:
                raise ManifestError("cannot read the included %s: %s" % (name, e))
            if not isinstance(included, dict) or not isinstance(included.get("widgets"), list):
                raise ManifestError("the included %s has no \"widgets\" list" % name)
            out += expand_includes(included["widgets"], folder, depth + 1)
            continue
        if isinstance(widget, dict) and "children" in widget:
            widget = dict(widget, children=expand_includes(widget["children"], folder, depth))
        out.append(widget)
    return out


def layouts_of(manifest_path):
    """[(file name, text)] of one manifest, and its warnings."""
    try:
        with open(manifest_path, encoding="utf-8") as f:
            manifest = json.load(f)
    except (OSError, ValueError) as e:
        raise ManifestError("cannot read the manifest: %s" % e)
    if not isinstance(manifest, dict):
        raise ManifestError("the manifest must be a JSON object")
    if "widgets" in manifest:
        manifest["widgets"] = expand_includes(manifest["widgets"], os.path.dirname(os.path.abspath(manifest_path)))
    unknown = sorted(set(manifest) - {"name", "names", "variants", "size", "widgets"})
    if unknown:
        raise ManifestError("unknown field(s) %s" % ", ".join(unknown))
    if "names" in manifest:
        if "name" in manifest:
            raise ManifestError("give either \"name\" or \"names\"")
        names = manifest["names"]
        if not isinstance(names, list) or not names:
            raise ManifestError("\"names\" must be a non-empty list of layout names")
    else:
        names = [manifest.get("name", os.path.splitext(os.path.basename(manifest_path))[0])]
    for name in names:
        if not isinstance(name, str) or not name or not name.isascii() or "/" in name:
            raise ManifestError("the layout name must be a plain ASCII file name, got %s" % json.dumps(name))
    if "size" in manifest:
        if "variants" in manifest:
            raise ManifestError("give either \"size\" or \"variants\"")
        designs = [(tuple(numbers(manifest["size"], 2, "size")), "")]
    else:
        variants = manifest.get("variants", ["3:2", "16:9"])
        if not isinstance(variants, list) or not variants or any(v not in VARIANTS for v in variants):
            raise ManifestError("\"variants\" must list some of %s" % ", ".join(VARIANTS))
        designs = [VARIANTS[v] for v in dict.fromkeys(variants)]
    result, warnings = [], []
    for size, suffix in designs:
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 "<UIWindow PlatformSize=%s>" % quoteattr("w:%f h:%f" % size)]
        variant_warnings = []
        write_widgets(manifest.get("widgets", []), size, names[0] + suffix, 1, lines, variant_warnings, set())
        lines.append("</UIWindow>")
        text = "\n".join(lines) + "\n"
        result += [(name + suffix + ".uii", text) for name in names]
        # Every variant says the same; report it once.
        if not warnings:
            warnings = variant_warnings
    return result, warnings


def manifest_paths(args):
    paths = []
    for arg in args:
        if os.path.isdir(arg):
            paths += sorted(os.path.join(arg, n) for n in os.listdir(arg) if n.endswith(".json"))
        else:
            paths.append(arg)
    return paths


def main(argv):
    parser = argparse.ArgumentParser(description="Writes .uii layouts from JSON manifests.")
    parser.add_argument("--out", required=True, help="folder the layouts are written to")
    parser.add_argument("--stamp", help="file touched after a successful run")
    parser.add_argument("manifests", nargs="+", help="manifest files or folders of them")
    args = parser.parse_args(argv)

    outputs, failed = {}, False
    for path in manifest_paths(args.manifests):
        try:
            layouts, warnings = layouts_of(path)
        except ManifestError as e:
            print("uiigen: %s: %s" % (path, e), file=sys.stderr)
            failed = True
            continue
        for warning in warnings:
            print("uiigen: %s: warning: %s" % (path, warning), file=sys.stderr)
        for file_name, text in layouts:
            if file_name in outputs:
                print("uiigen: %s: %s is also written by %s" % (path, file_name, outputs[file_name][0]),
                      file=sys.stderr)
                failed = True
            outputs[file_name] = (path, text)
    if failed:
        return 1

    os.makedirs(args.out, exist_ok=True)
    for file_name, (_, text) in sorted(outputs.items()):
        target = os.path.join(args.out, file_name)
        temp = target + ".tmp"
        with open(temp, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        os.replace(temp, target)
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("\n".join(sorted(outputs)) + "\n")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except OSError as e:
        # A missing or unwritable output is the user's to fix: one line, no traceback.
        print("uiigen: %s: %s" % (e.filename or "output", e.strerror or e), file=sys.stderr)
        sys.exit(1)
