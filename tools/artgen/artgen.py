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
import zlib

# ---------------------------------------------------------------------------------------------
# Pictures


class Image:
    """Straight (non-premultiplied) RGBA pixels, rows top first."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.px = bytearray(width * height * 4)

    def get(self, x, y):
        i = (y * self.width + x) * 4
        return tuple(self.px[i:i + 4])

    def put(self, x, y, rgba):
        i = (y * self.width + x) * 4
        self.px[i:i + 4] = bytes(rgba)

    def blend(self, x, y, rgb, alpha):
        """Source-over with coverage alpha in [0, 1]."""
        if alpha <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        r, g, b, a = self.get(x, y)
        sa = min(alpha, 1.0)
        da = a / 255.0
        oa = sa + da * (1 - sa)
        if oa <= 0:
            return
        out = [round((c * sa + d * da * (1 - sa)) / oa) for c, d in zip(rgb, (r, g, b))]
        self.put(x, y, (*out, round(oa * 255)))

    def shade(self, inside, colour, samples=4):
        """Fills where inside(x, y) holds, colour(x, y) giving RGB, with samples^2 coverage."""
        step = 1.0 / samples
        for y in range(self.height):
            for x in range(self.width):
                hits = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                if hits:
                    self.blend(x, y, colour(x + 0.5, y + 0.5), hits / (samples * samples))

    def paste(self, other, left, top, turned=False):
        """Copies other in; turned stores it rotated 90 degrees clockwise."""
        for y in range(other.height):
            for x in range(other.width):
                if turned:
                    self.put(left + other.height - 1 - y, top + x, other.get(x, y))
                else:
                    self.put(left + x, top + y, other.get(x, y))

    def png(self):
        raw = b"".join(b"\0" + bytes(self.px[y * self.width * 4:(y + 1) * self.width * 4])
                       for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def lighter(c, t):
    return mix(c, (255, 255, 255), t)


def darker(c, t):
    return mix(c, (0, 0, 0), t)


def in_polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def in_rounded_rect(left, top, right, bottom, radius):
    def inside(x, y):
        if not (left <= x <= right and top <= y <= bottom):
            return False
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def pearl(colour, size=48):
    img = Image(size, size)
    c = size / 2.0
    r = size / 2.0 - 2
    # A lit ball: bright towards the upper left, dark rim, a small highlight.
    img.shade(lambda x, y: (x - c) ** 2 + (y - c) ** 2 <= r * r,
              lambda x, y: mix(lighter(colour, 0.45), darker(colour, 0.45),
                               math.hypot(x - c * 0.7, y - c * 0.7) / (r * 1.6)))
    img.shade(lambda x, y: (x - c * 0.7) ** 2 + (y - c * 0.62) ** 2 <= (r * 0.22) ** 2,
              lambda x, y: (255, 255, 255))
    return img


def card_frame(width=72, height=96):
    img = Image(width, height)
    gold = (214, 168, 64)
    outer = in_rounded_rect(0, 0, width, height, 8)
    inner = in_rounded_rect(7, 7, width - 7, height - 7, 4)
    img.shade(lambda x, y: outer(x, y) and not inner(x, y),
              lambda x, y: mix(lighter(gold, 0.3), darker(gold, 0.3), y / height))
    # A red gem at the top edge tells which way is up, so a wrong turn shows.
    img.shade(lambda x, y: (x - width / 2) ** 2 + (y - 4) ** 2 <= 16, lambda x, y: (200, 30, 40))
    return img


def button(state, width=96, height=40):
    img = Image(width, height)
    base = {"normal": (58, 134, 214), "pressed": (36, 92, 160), "disabled": (128, 128, 128)}[state]
    sink = 2 if state == "pressed" else 0
    body = in_rounded_rect(1, 1 + sink, width - 1, height - 1, 10)
    img.shade(body, lambda x, y: mix(lighter(base, 0.35), darker(base, 0.25), (y - sink) / height))
    # A white bar as the label, dimmed when disabled.
    bar = (200, 200, 200) if state == "disabled" else (250, 250, 250)
    img.shade(in_rounded_rect(30, 17 + sink, width - 30, 23 + sink, 3), lambda x, y: bar)
    return img


def star_points(cx, cy, outer, inner, count=5):
    points = []
    for i in range(count * 2):
        angle = -math.pi / 2 + i * math.pi / count
        r = outer if i % 2 == 0 else inner
        points.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return points


def icon(kind, size=32):
    img = Image(size, size)
    c = size / 2.0
    if kind == "gold":
        img.shade(lambda x, y: (x - c) ** 2 + (y - c) ** 2 <= (c - 2) ** 2,
                  lambda x, y: mix((255, 226, 96), (196, 140, 20), y / size))
        img.shade(lambda x, y: (x - c) ** 2 + (y - c) ** 2 <= (c - 8) ** 2, lambda x, y: (236, 188, 48))
    elif kind == "diamond":
        img.shade(in_polygon([(c, 2), (size - 3, c), (c, size - 2), (3, c)]),
                  lambda x, y: mix((180, 240, 255), (40, 140, 220), (x + y) / (2 * size)))
    elif kind == "stamina":
        bolt = [(18, 2), (6, 18), (15, 18), (11, 30), (26, 12), (17, 12), (22, 2)]
        img.shade(in_polygon(bolt), lambda x, y: mix((255, 250, 170), (240, 170, 20), y / size))
    elif kind == "star":
        img.shade(in_polygon(star_points(c, c + 1, c - 2, (c - 2) * 0.42)),
                  lambda x, y: mix((255, 240, 120), (230, 150, 30), y / size))
    return img


def title_banner(width=320, height=120):
    img = Image(width, height)
    top, bottom = (30, 60, 120), (90, 30, 110)
    for y in range(height):
        for x in range(width):
            stripe = 0.08 if ((x + y) // 12) % 2 else 0.0
            img.put(x, y, (*lighter(mix(top, bottom, y / height), stripe), 255))
    # Three pearls across the banner.
    for i, colour in enumerate([(220, 50, 50), (60, 180, 80), (60, 110, 220)]):
        cx, cy, r = 100 + i * 60, height / 2, 22
        img.shade(lambda x, y, cx=cx: (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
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
        w, h = (img.height, img.width) if turned else (img.width, img.height)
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
        w, h = img.width, img.height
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
    sheet = Image(width, height)
    for _, img, turned, x, y in placed:
        sheet.paste(img, x, y, turned)
    write(os.path.join(out, folder, name + ".png"), sheet.png())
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
    write(os.path.join(out, "images", "title_banner.png"), title_banner().png())
    click_wav(os.path.join(out, "effect_click.wav"))
    print("artgen: %d frames in 3 atlases, 1 image and 1 sound effect into %s" % (total, out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
