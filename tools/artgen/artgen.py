#!/usr/bin/env python3
"""Draws the sample art of the client into a resource folder, with the standard library only.

    tools/artgen/artgen.py OUT_DIR

Writes three texture atlases, each a PNG with a sprite-frame plist (format 2, "frames" and
"metadata"): atlas/pearls (pearls in six colours), atlas/common (a card frame, stored turned,
a button in normal, pressed and disabled states, and an experience bar) and icons/icons (four
icons); whole images: images/title_banner.png and the side bar's images/sidebar_bar.png and
images/sidebar_base.png; one sound effect, effect_click.wav, at the top of the folder, where
both resource modes find it on disk, and the placeholder effects and music of sounds.py beside
it; two key-frame skeletons with their part images in skeleton/ (xiaoshi.sdp, the board's
vanishing block, and award_glow.sdp, a looping glow of nested parts); and two particle effects
in particles/ (spark_named.plist, which names its texture, and glow_embedded.plist, which
carries it as Base64 of a gzip stream); the game's whole images of gameart.py (pearls,
bombs, frames, icons) in images/, its launch images at the top; and the five bitmap fonts of
the battle's floating numbers in fonts/ (number_red, number_standard, number_double,
number_half and number_green, AngelCode text fonts with one PNG page each). The same input always gives the
same bytes.
"""
import base64
import gzip
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from raster import Canvas, in_circle, in_polygon, in_rounded, png_bytes  # noqa: E402

import sounds  # noqa: E402


def _gameart():
    import gameart  # noqa: E402  (it imports this module's helpers)
    return gameart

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
    shade(img, in_circle(c, c, r),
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
    # No text in the art: the layouts put a label over the button.
    return img


def exp_bar(width=160, height=20):
    """A rounded green bar: its two rounded ends are what a both-ends progress bar keeps."""
    img = Canvas(width, height)
    shade(img, in_rounded(0, 0, width, height, height // 2),
               lambda x, y: mix((150, 235, 110), (40, 150, 50), y / height))
    shade(img, in_rounded(6, 3, width - 6, 7, 2), (210, 250, 190))
    return img


def side_bar(part, width=8, height=64):
    """The scroll indicator's moving bar or its track, whole images loaded by the side bar."""
    img = Canvas(width, height)
    colour = (230, 230, 240) if part == "bar" else (60, 64, 80)
    shade(img, in_rounded(0, 0, width, height, width // 2), colour)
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
        shade(img, in_circle(cx, cy, r),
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
    sounds.write_pcm(path, samples, rate)


# ---------------------------------------------------------------------------------------------
# Key-frame skeletons (".sdp") and their part images


def block(cracked, size=48):
    img = Canvas(size, size)
    stone = (150, 110, 200)
    shade(img, in_rounded(2, 2, size - 2, size - 2, 8),
          lambda x, y: mix(lighter(stone, 0.35), darker(stone, 0.3), (x + y) / (2 * size)))
    if cracked:
        # Two dark zigzags across the face.
        for points in ([(10, 8), (22, 20), (18, 26), (30, 40)], [(40, 10), (30, 22), (36, 30), (26, 44)]):
            for a, b in zip(points, points[1:]):
                shade(img, lambda x, y, a=a, b=b: segment_distance(x, y, a, b) <= 1.2, (40, 20, 60))
    return img


def segment_distance(x, y, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def shard(size=16):
    img = Canvas(size, size)
    shade(img, in_polygon([(1, size - 2), (size / 2.0, 1), (size - 1, size - 5)]),
          lambda x, y: mix((210, 180, 240), (120, 80, 170), y / size))
    return img


def soft_dot(size, colour, hardness=2.0):
    """A round glow fading from the centre; the colour stays, alpha falls off."""
    img = Canvas(size, size)
    c = size / 2.0
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c) / c
            if d < 1:
                img.put(x, y, (*colour, round(255 * (1 - d) ** hardness)))
    return img


def ring(size=96, width=8):
    img = Canvas(size, size)
    c = size / 2.0
    outer, inner = c - 2, c - 2 - width
    shade(img, lambda x, y: inner * inner <= (x - c) ** 2 + (y - c) ** 2 <= outer * outer,
          lambda x, y: mix((255, 236, 140), (240, 170, 40), y / size))
    return img


def ray(width=16, height=64):
    img = Canvas(width, height)
    for y in range(height):
        for x in range(width):
            across = 1 - abs(x + 0.5 - width / 2.0) / (width / 2.0)
            img.put(x, y, (255, 240, 180, round(255 * across * (1 - y / float(height)))))
    return img


def glow_star(size=24):
    img = Canvas(size, size)
    c = size / 2.0
    shade(img, in_polygon(star_points(c, c, c - 1, (c - 1) * 0.45)), (255, 250, 210))
    return img


def frame_data(frame, **values):
    names = {"x": "PosX", "y": "PosY", "sx": "ScaleX", "sy": "ScaleY", "rot": "Rot", "op": "Opacity",
             "vis": "Visible", "color": "Color"}
    attrs = {"sx": 1, "sy": 1, "x": 0, "y": 0, "rot": 0}
    attrs.update(values)
    text = " ".join('%s="%s"' % (names[k], ("r=%d; g=%d; b=%d" % v) if k == "color" else
                                 ("%g" % v if isinstance(v, float) else v))
                    for k, v in sorted(attrs.items()))
    return '      <FrameData Frame="%d" %s/>' % (frame, text)


def sdp_text(total, rate, parts):
    """parts: (tag, parent, name, anchor, key frames [(frame, values)], images [(frame, file)])."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<SkeletonParts version="1.0">',
           '  <SkeletonTree version="1.0">']
    out += ['    <NodeTier Tag="%d" ParentTag="%d"/>' % (tag, parent) for tag, parent, *_ in parts]
    out += ['    <NodeName Tag="%d" Name="%s"/>' % (tag, name) for tag, _, name, *_ in parts]
    out += ['  </SkeletonTree>', '  <SkeletonAction version="1.0" TotalFrame="%d" Rate="%d">' % (total, rate)]
    for tag, _, _, anchor, keys, _ in parts:
        out.append('    <NodeData Tag="%d" AnchorX="%g" AnchorY="%g">' % (tag, anchor[0], anchor[1]))
        out += [frame_data(frame, **values) for frame, values in keys]
        out.append('    </NodeData>')
    out += ['  </SkeletonAction>', '  <SkeletonSkin version="1.0">']
    for tag, _, _, _, _, images in parts:
        if images:
            out.append('    <KeyFrameAnim Tag="%d">' % tag)
            out += ['      <FrameData Frame="%d" Name="%s"/>' % image for image in images]
            out.append('    </KeyFrameAnim>')
    out += ['  </SkeletonSkin>', '</SkeletonParts>', '']
    return "\n".join(out)


# The board's vanishing block: it swells, cracks, shrinks and fades while two shards fly off and
# a flash blooms over it. 12 frames at 24 frames per second, played once.
XIAOSHI = [
    (1, -1, "block", (0.5, 0.5),
     [(0, {"op": 255, "vis": 1}), (4, {"sx": 1.15, "sy": 1.15}), (12, {"sx": 0.6, "sy": 0.6, "op": 0})],
     [(0, "xiaoshi_block.png"), (4, "xiaoshi_crack.png")]),
    (2, 1, "shard_left", (0.5, 0.5),
     [(0, {"x": 16, "y": 24, "vis": 0}), (4, {"x": 16, "y": 24, "vis": 1}),
      (12, {"x": -20, "y": 48, "rot": -120, "op": 0})],
     [(0, "xiaoshi_shard.png")]),
    (3, 1, "shard_right", (0.5, 0.5),
     [(0, {"x": 32, "y": 24, "vis": 0}), (4, {"x": 32, "y": 24, "vis": 1}),
      (12, {"x": 68, "y": 40, "rot": 140, "op": 0})],
     [(0, "xiaoshi_shard.png")]),
    (4, -1, "flash", (0.5, 0.5),
     [(0, {"sx": 0.5, "sy": 0.5, "op": 0}), (3, {"sx": 1.2, "sy": 1.2, "op": 255, "color": (255, 240, 200)}),
      (8, {"sx": 1.6, "sy": 1.6, "op": 0})],
     [(0, "xiaoshi_flash.png")]),
]

# An award's glow, looped: a ring pulses; inside it a pivot with no image of its own turns a ray,
# which carries a star at its tip; a sparkle blinks between two images. 24 frames at 12 per second.
AWARD_GLOW = [
    (1, -1, "ring", (0.5, 0.5),
     [(0, {"op": 200}), (12, {"sx": 1.1, "sy": 1.1, "op": 255}), (24, {"op": 200})],
     [(0, "glow_ring.png")]),
    (2, 1, "ray_pivot", (0, 0),
     [(0, {"x": 48, "y": 48}), (24, {"x": 48, "y": 48, "rot": 360})],
     []),
    (3, 2, "ray", (0.5, 0),
     [(0, {"op": 230})],
     [(0, "glow_ray.png")]),
    (4, 3, "star", (0.5, 0.5),
     [(0, {"x": 8, "y": 60}), (6, {"x": 8, "y": 60, "sx": 1.4, "sy": 1.4}), (12, {"x": 8, "y": 60}),
      (18, {"x": 8, "y": 60, "sx": 1.4, "sy": 1.4}), (24, {"x": 8, "y": 60})],
     [(0, "glow_star.png")]),
    (5, 1, "sparkle", (0.5, 0.5),
     [(0, {"x": 80, "y": 80, "sx": 0.5, "sy": 0.5, "color": (255, 255, 255)}),
      (12, {"x": 80, "y": 80, "sx": 0.5, "sy": 0.5, "color": (255, 200, 120)}),
      (24, {"x": 80, "y": 80, "sx": 0.5, "sy": 0.5, "color": (255, 255, 255)})],
     [(0, "glow_star.png"), (12, "glow_ring.png")]),
]


def write_skeletons(out):
    images = {"xiaoshi_block.png": block(False), "xiaoshi_crack.png": block(True), "xiaoshi_shard.png": shard(),
              "xiaoshi_flash.png": soft_dot(64, (255, 255, 255), 1.5), "glow_ring.png": ring(),
              "glow_ray.png": ray(), "glow_star.png": glow_star()}
    for name, img in sorted(images.items()):
        write(os.path.join(out, "skeleton", name), png_bytes(img))
    write(os.path.join(out, "skeleton", "xiaoshi.sdp"), sdp_text(12, 24, XIAOSHI))
    write(os.path.join(out, "skeleton", "award_glow.sdp"), sdp_text(24, 12, AWARD_GLOW))
    return len(images)


# ---------------------------------------------------------------------------------------------
# Bitmap fonts of the battle's floating numbers: AngelCode text fonts, one PNG page each, holding
# the digits, "+" and "-". The digits are seven slanted segments with a dark rim.

# Segments of a digit as (x0, y0, x1, y1) in a 10 x 18 cell, y down: top, upper right, lower
# right, bottom, lower left, upper left, middle.
SEGMENTS = [(2, 0, 8, 2), (8, 1, 10, 9), (8, 9, 10, 17), (2, 16, 8, 18), (0, 9, 2, 17), (0, 1, 2, 9), (2, 8, 8, 10)]
DIGIT_SEGMENTS = ["012345", "12", "01643", "01236", "5612", "05623", "056234", "012", "0123456", "012356"]
NUMBER_FONTS = [
    # name, fill (top, bottom), rim, glyph height in pixels
    ("number_red", (255, 90, 70), (200, 20, 20), (60, 0, 0), 32),
    ("number_standard", (255, 250, 230), (255, 200, 80), (70, 40, 0), 32),
    ("number_double", (255, 200, 60), (255, 110, 20), (90, 30, 0), 40),
    ("number_half", (200, 220, 255), (120, 150, 220), (20, 30, 70), 26),
    ("number_green", (170, 255, 150), (40, 190, 60), (0, 60, 10), 32),
    # The world map's scene labels: bright on reachable scenes, grey on the others.
    ("number_InsSceneBRT", (255, 245, 200), (250, 190, 70), (80, 40, 0), 28),
    ("number_InsSceneGRAY", (210, 210, 210), (150, 150, 150), (50, 50, 50), 28),
]


def number_glyph(char, top, bottom, rim, height):
    k = height / 22.0
    width = int(round(14 * k))
    img = Canvas(width, height)
    slant = 1.5 * k

    def bars():
        if char == "-":
            return [(2, 8, 8, 10)]
        if char == "+":
            return [(1, 8, 9, 10), (4, 4, 6, 14)]
        if char == "1":
            # One unbroken stroke in the middle of the cell: two right-hand segments read as "!"
            # when the map's labels are drawn small.
            return [(4, 0, 6, 18), (2, 1, 5, 3)]
        return [SEGMENTS[int(i)] for i in DIGIT_SEGMENTS[int(char)]]

    def quad(bar, grow):
        x0, y0, x1, y1 = bar
        # Cell to pixels, leaning right toward the top.
        pts = []
        for x, y in [(x0 - grow, y0 - grow), (x1 + grow, y0 - grow), (x1 + grow, y1 + grow), (x0 - grow, y1 + grow)]:
            px = (x + 2) * k + slant * (1 - y / 18.0)
            py = (y + 2) * k
            pts.append((px, py))
        return pts

    paint = lambda x, y: (*mix(top, bottom, y / float(height)), 255)  # noqa: E731
    for bar in bars():
        img.polygon(quad(bar, 0.9), (*rim, 255))
    for bar in bars():
        img.polygon(quad(bar, 0.0), paint)
    return img


def write_number_fonts(out):
    chars = "0123456789+-"
    for name, top, bottom, rim, height in NUMBER_FONTS:
        glyphs = [(c, number_glyph(c, top, bottom, rim, height)) for c in chars]
        page_w = sum(g.w + 2 for _, g in glyphs)
        page = Canvas(page_w, height)
        lines = ['info face="%s" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
                 'padding=0,0,0,0 spacing=2,0' % (name, height),
                 "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (height, height - 2, page_w, height),
                 'page id=0 file="%s.png"' % name,
                 "chars count=%d" % len(glyphs)]
        x = 0
        for c, g in glyphs:
            page.paste(g, x, 0)
            lines.append("char id=%d x=%d y=0 width=%d height=%d xoffset=0 yoffset=0 xadvance=%d page=0 chnl=15"
                         % (ord(c), x, g.w, g.h, g.w - 1))
            x += g.w + 2
        write(os.path.join(out, "fonts", name + ".png"), png_bytes(page))
        write(os.path.join(out, "fonts", name + ".fnt"), "\n".join(lines) + "\n")
    return len(NUMBER_FONTS)


# ---------------------------------------------------------------------------------------------
# Particle effects in the engine's plist format


def particle_plist(values):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for key, value in sorted(values.items()):
        out.append("    <key>%s</key>" % key)
        if isinstance(value, str):
            out.append("    <string>%s</string>" % value)
        elif isinstance(value, int):
            out.append("    <integer>%d</integer>" % value)
        else:
            out.append("    <real>%s</real>" % repr(float(value)))
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out)


def emitter(**values):
    base = {"maxParticles": 60, "angle": 90.0, "angleVariance": 30.0, "duration": -1.0,
            "blendFuncSource": 770, "blendFuncDestination": 1,
            "startColorRed": 1.0, "startColorGreen": 0.85, "startColorBlue": 0.3, "startColorAlpha": 1.0,
            "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.1, "startColorVarianceBlue": 0.1,
            "startColorVarianceAlpha": 0.0,
            "finishColorRed": 1.0, "finishColorGreen": 0.3, "finishColorBlue": 0.1, "finishColorAlpha": 0.0,
            "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
            "finishColorVarianceAlpha": 0.0,
            "startParticleSize": 16.0, "startParticleSizeVariance": 4.0, "finishParticleSize": 4.0,
            "finishParticleSizeVariance": 0.0, "sourcePositionx": 0.0, "sourcePositiony": 0.0,
            "sourcePositionVariancex": 6.0, "sourcePositionVariancey": 6.0,
            "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
            "particleLifespan": 0.8, "particleLifespanVariance": 0.2}
    base.update(values)
    return base


def write_particles(out):
    # Sparks that name their texture, beside the plist.
    write(os.path.join(out, "particles", "particle_spark.png"), png_bytes(soft_dot(16, (255, 230, 160), 1.2)))
    write(os.path.join(out, "particles", "spark_named.plist"), particle_plist(emitter(
        emitterType=0, gravityx=0.0, gravityy=-160.0, speed=120.0, speedVariance=30.0,
        radialAcceleration=0.0, radialAccelVariance=0.0, tangentialAcceleration=0.0, tangentialAccelVariance=0.0,
        textureFileName="particle_spark.png")))
    # A swirl that carries its texture: PNG, gzip-wrapped deflate, Base64.
    png = png_bytes(soft_dot(24, (180, 220, 255), 2.0))
    embedded = base64.b64encode(gzip.compress(png, 9, mtime=0)).decode("ascii")
    write(os.path.join(out, "particles", "glow_embedded.plist"), particle_plist(emitter(
        maxParticles=40, emitterType=1, maxRadius=60.0, maxRadiusVariance=6.0, minRadius=10.0,
        rotatePerSecond=180.0, rotatePerSecondVariance=20.0, blendFuncDestination=771,
        startColorRed=0.7, startColorGreen=0.85, startColorBlue=1.0, finishColorRed=0.5, finishColorGreen=0.7,
        finishColorBlue=1.0, textureImageData=embedded)))
    # The hero level-up: a spark trail for each flying card and a burst on the hero card.
    write(os.path.join(out, "particles", "hero_food.plist"), particle_plist(emitter(
        maxParticles=30, emitterType=0, gravityx=0.0, gravityy=0.0, speed=30.0, speedVariance=10.0,
        radialAcceleration=0.0, radialAccelVariance=0.0, tangentialAcceleration=0.0, tangentialAccelVariance=0.0,
        textureFileName="particle_spark.png")))
    write(os.path.join(out, "particles", "hero_bomb.plist"), particle_plist(emitter(
        maxParticles=60, emitterType=0, gravityx=0.0, gravityy=0.0, speed=160.0, speedVariance=40.0,
        radialAcceleration=0.0, radialAccelVariance=0.0, tangentialAcceleration=0.0, tangentialAccelVariance=0.0,
        textureFileName="particle_spark.png")))
    return 4


def main(argv):
    if len(argv) != 2 or argv[1].startswith("-"):
        print("usage: artgen.py OUT_DIR", file=sys.stderr)
        return 2
    out = argv[1]
    total = write_atlas(out, "atlas", "pearls",
                        [("pearl_%s.png" % n, pearl(c), False) for n, c in PEARLS], 152)
    total += write_atlas(out, "atlas", "common",
                         [("frame_card.png", card_frame(), True)] +
                         [("btn_%s.png" % s, button(s), False) for s in ("normal", "pressed", "disabled")] +
                         [("bar_exp.png", exp_bar(), False)], 256)
    total += write_atlas(out, "icons", "icons",
                         [("icon_%s.png" % k, icon(k), False) for k in ("gold", "diamond", "stamina", "star")], 128)
    write(os.path.join(out, "images", "title_banner.png"), png_bytes(title_banner()))
    for part in ("bar", "base"):
        write(os.path.join(out, "images", "sidebar_%s.png" % part), png_bytes(side_bar(part)))
    click_wav(os.path.join(out, "effect_click.wav"))
    effects, tracks = sounds.write_sounds(out)
    parts = write_skeletons(out)
    particles = write_particles(out)
    game_images = _gameart().write_images(out)
    fonts = write_number_fonts(out)
    print("artgen: %d frames in 3 atlases, 3 images, %d sound effects, %d music tracks, 2 skeletons with %d part "
          "images, %d particle effects, %d game images and %d bitmap fonts into %s"
          % (total, effects + 1, tracks, parts, particles, game_images, fonts, out))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except OSError as e:
        # A missing or unwritable output is the user's to fix: one line, no traceback.
        print("artgen: %s: %s" % (e.filename or "output", e.strerror or e), file=sys.stderr)
        sys.exit(1)
