#!/usr/bin/env python3
"""Draws the sample art of the client into a resource folder, with the standard library only.

    tools/artgen/artgen.py OUT_DIR

Writes three texture atlases, each a PNG with a sprite-frame plist (format 2, "frames" and
"metadata"): atlas/pearls (pearls in six colours), atlas/common (a card frame, stored turned,
and a button in normal, pressed and disabled states) and icons/icons (four icons); one whole
image, images/title_banner.png; and one sound effect, effect_click.wav, at the top of the
folder, where both resource modes find it on disk. The same input always gives the same bytes.
"""
import math
import os
import struct
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from raster import Canvas, in_polygon, in_rounded, png_bytes  # noqa: E402

# ---------------------------------------------------------------------------------------------
# Pictures: opaque colours, or functions of the pixel centre giving one.


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def opaque(paint):
    """An RGB colour, or a function giving one, as the canvas's RGBA."""
    if callable(paint):
        return lambda x, y: (*paint(x, y), 255)
    return (*paint, 255)


def shade(img, inside, paint):
    img.shape(inside, (0, 0, img.w, img.h), opaque(paint))


def lighter(c, t):
    return mix(c, (255, 255, 255), t)


def darker(c, t):
    return mix(c, (0, 0, 0), t)


def pearl(colour, size=48):
    img = Canvas(size, size)
    c = size / 2.0
    r = size / 2.0 - 2
    # A lit ball: bright towards the upper left, dark rim, a small highlight.
    shade(img, lambda x, y: (x - c) ** 2 + (y - c) ** 2 <= r * r,
               lambda x, y: mix(lighter(colour, 0.45), darker(colour, 0.45),
                                math.hypot(x - c * 0.7, y - c * 0.7) / (r * 1.6)))
    shade(img, lambda x, y: (x - c * 0.7) ** 2 + (y - c * 0.62) ** 2 <= (r * 0.22) ** 2,
               (255, 255, 255))
    return img


def card_frame(width=72, height=96):
    img = Canvas(width, height)
    gold = (214, 168, 64)
    outer = in_rounded(0, 0, width, height, 8)
    inner = in_rounded(7, 7, width - 7, height - 7, 4)
    shade(img, lambda x, y: outer(x, y) and not inner(x, y),
               lambda x, y: mix(lighter(gold, 0.3), darker(gold, 0.3), y / height))
    # A red gem at the top edge tells which way is up, so a wrong turn shows.
    shade(img, lambda x, y: (x - width / 2) ** 2 + (y - 4) ** 2 <= 16, (200, 30, 40))
    return img


def button(state, width=96, height=40):
    img = Canvas(width, height)
    base = {"normal": (58, 134, 214), "pressed": (36, 92, 160), "disabled": (128, 128, 128)}[state]
    sink = 2 if state == "pressed" else 0
    body = in_rounded(1, 1 + sink, width - 1, height - 1, 10)
    shade(img, body, lambda x, y: mix(lighter(base, 0.35), darker(base, 0.25), (y - sink) / height))
    # A white bar as the label, dimmed when disabled.
    bar = (200, 200, 200) if state == "disabled" else (250, 250, 250)
    shade(img, in_rounded(30, 17 + sink, width - 30, 23 + sink, 3), bar)
    return img


def star_points(cx, cy, outer, inner, count=5):
    points = []
    for i in range(count * 2):
        angle = -math.pi / 2 + i * math.pi / count
        r = outer if i % 2 == 0 else inner
        points.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return points


def icon(kind, size=32):
    img = Canvas(size, size)
    c = size / 2.0
    if kind == "gold":
        shade(img, lambda x, y: (x - c) ** 2 + (y - c) ** 2 <= (c - 2) ** 2,
                   lambda x, y: mix((255, 226, 96), (196, 140, 20), y / size))
        shade(img, lambda x, y: (x - c) ** 2 + (y - c) ** 2 <= (c - 8) ** 2, (236, 188, 48))
    elif kind == "diamond":
        shade(img, in_polygon([(c, 2), (size - 3, c), (c, size - 2), (3, c)]),
                   lambda x, y: mix((180, 240, 255), (40, 140, 220), (x + y) / (2 * size)))
    elif kind == "stamina":
        bolt = [(18, 2), (6, 18), (15, 18), (11, 30), (26, 12), (17, 12), (22, 2)]
        shade(img, in_polygon(bolt), lambda x, y: mix((255, 250, 170), (240, 170, 20), y / size))
    elif kind == "star":
        shade(img, in_polygon(star_points(c, c + 1, c - 2, (c - 2) * 0.42)),
                   lambda x, y: mix((255, 240, 120), (230, 150, 30), y / size))
    return img


def title_banner(width=320, height=120):
    img = Canvas(width, height)
    top, bottom = (30, 60, 120), (90, 30, 110)
    for y in range(height):
        for x in range(width):
            stripe = 0.08 if ((x + y) // 12) % 2 else 0.0
            img.put(x, y, opaque(lighter(mix(top, bottom, y / height), stripe)))
    # Three pearls across the banner.
    for i, colour in enumerate([(220, 50, 50), (60, 180, 80), (60, 110, 220)]):
        cx, cy, r = 100 + i * 60, height / 2, 22
        shade(img, lambda x, y, cx=cx: (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
                   lambda x, y, cx=cx, colour=colour: mix(lighter(colour, 0.4), darker(colour, 0.4),
                                                          math.hypot(x - cx + 8, y - cy + 8) / (r * 1.8)))
    return img


# ---------------------------------------------------------------------------------------------
# Atlases


def pack(frames, width, padding=2):
    """Shelf packing in the given order; a turned frame takes its height across."""
    placed = []
    x = y = padding
    shelf = 0
    for name, img, turned in frames:
        w, h = (img.h, img.w) if turned else (img.w, img.h)
        if x + w + padding > width:
            x, y, shelf = padding, y + shelf + padding, 0
        placed.append((name, img, turned, x, y))
        x += w + padding
        shelf = max(shelf, h)
    height = 1
    while height < y + shelf + padding:
        height *= 2
    return placed, height


def plist_text(placed, texture, width, height):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>",
           "    <key>frames</key>", "    <dict>"]
    for name, img, turned, x, y in placed:
        w, h = img.w, img.h
        out += [
            "        <key>%s</key>" % name,
            "        <dict>",
            "            <key>frame</key>",
            "            <string>{{%d,%d},{%d,%d}}</string>" % (x, y, w, h),
            "            <key>offset</key>",
            "            <string>{0,0}</string>",
            "            <key>rotated</key>",
            "            <%s/>" % ("true" if turned else "false"),
            "            <key>sourceColorRect</key>",
            "            <string>{{0,0},{%d,%d}}</string>" % (w, h),
            "            <key>sourceSize</key>",
            "            <string>{%d,%d}</string>" % (w, h),
            "        </dict>",
        ]
    out += [
        "    </dict>",
        "    <key>metadata</key>",
        "    <dict>",
        "        <key>format</key>",
        "        <integer>2</integer>",
        "        <key>realTextureFileName</key>",
        "        <string>%s</string>" % texture,
        "        <key>size</key>",
        "        <string>{%d,%d}</string>" % (width, height),
        "        <key>textureFileName</key>",
        "        <string>%s</string>" % texture,
        "    </dict>",
        "</dict>",
        "</plist>",
        "",
    ]
    return "\n".join(out)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode, **({} if mode == "wb" else {"encoding": "ascii", "newline": "\n"})) as f:
        f.write(data)


def write_atlas(out, folder, name, frames, width):
    placed, height = pack(frames, width)
    sheet = Canvas(width, height)
    for _, img, turned, x, y in placed:
        sheet.paste(img, x, y, turned)
    write(os.path.join(out, folder, name + ".png"), png_bytes(sheet))
    write(os.path.join(out, folder, name + ".plist"), plist_text(placed, name + ".png", width, height))
    return len(placed)


PEARLS = [("red", (220, 50, 50)), ("green", (60, 180, 80)), ("blue", (60, 110, 220)),
          ("yellow", (235, 200, 40)), ("purple", (150, 70, 200)), ("pink", (240, 120, 170))]


def click_wav(path, rate=22050):
    """A 60 ms falling click, 16-bit mono."""
    count = rate * 60 // 1000
    samples = b"".join(
        struct.pack("<h", round(12000 * math.exp(-i / (count / 5)) * math.sin(2 * math.pi * (1400 - i * 8) * i / rate)))
        for i in range(count))
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(samples)


def main(argv):
    if len(argv) != 2 or argv[1].startswith("-"):
        print("usage: artgen.py OUT_DIR", file=sys.stderr)
        return 2
    out = argv[1]
    total = write_atlas(out, "atlas", "pearls",
                        [("pearl_%s.png" % n, pearl(c), False) for n, c in PEARLS], 152)
    total += write_atlas(out, "atlas", "common",
                         [("frame_card.png", card_frame(), True)] +
                         [("btn_%s.png" % s, button(s), False) for s in ("normal", "pressed", "disabled")], 256)
    total += write_atlas(out, "icons", "icons",
                         [("icon_%s.png" % k, icon(k), False) for k in ("gold", "diamond", "stamina", "star")], 128)
    write(os.path.join(out, "images", "title_banner.png"), png_bytes(title_banner()))
    click_wav(os.path.join(out, "effect_click.wav"))
    print("artgen: %d frames in 3 atlases, 1 image and 1 sound effect into %s" % (total, out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
