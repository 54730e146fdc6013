"""Straight-alpha RGBA canvases for the project's sample art, with the standard library only:
shapes by 4x4 supersampled inside tests, source-over compositing, and PNG output. Used by
tools/make_spine_samples.py and tools/artgen/artgen.py; the output is deterministic."""

import math
import struct
import zlib


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def over(self, x, y, rgba, cover):
        if cover <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        i = (y * self.w + x) * 4
        sa = rgba[3] / 255.0 * cover
        da = self.px[i + 3] / 255.0
        oa = sa + da * (1 - sa)
        if oa <= 0:
            return
        for c in range(3):
            sc, dc = rgba[c], self.px[i + c]
            self.px[i + c] = int(round((sc * sa + dc * da * (1 - sa)) / oa))
        self.px[i + 3] = int(round(oa * 255))

    def shape(self, inside, box, rgba):
        """rgba is a colour, or a function of the pixel centre (x, y) giving one."""
        paint = rgba if callable(rgba) else (lambda x, y: rgba)
        x0, y0, x1, y1 = (int(math.floor(box[0])), int(math.floor(box[1])),
                          int(math.ceil(box[2])), int(math.ceil(box[3])))
        for y in range(max(0, y0), min(self.h, y1 + 1)):
            for x in range(max(0, x0), min(self.w, x1 + 1)):
                n = 0
                for sy in range(4):
                    for sx in range(4):
                        if inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4):
                            n += 1
                if n:
                    self.over(x, y, paint(x + 0.5, y + 0.5), n / 16.0)

    def circle(self, cx, cy, r, rgba):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r, cy - r, cx + r, cy + r), rgba)

    def ellipse(self, cx, cy, rx, ry, rgba):
        self.shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1,
                   (cx - rx, cy - ry, cx + rx, cy + ry), rgba)

    def ring(self, cx, cy, r, width, rgba):
        self.shape(lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
                   (cx - r, cy - r, cx + r, cy + r), rgba)

    def rounded(self, x0, y0, x1, y1, radius, rgba):
        self.shape(in_rounded(x0, y0, x1, y1, radius), (x0, y0, x1, y1), rgba)

    def polygon(self, points, rgba):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.shape(in_polygon(points), (min(xs), min(ys), max(xs), max(ys)), rgba)

    def glow(self, cx, cy, r, rgba):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
                if d < 1:
                    self.over(x, y, rgba, (1 - d) ** 2)

    def pixel(self, x, y):
        i = (y * self.w + x) * 4
        return tuple(self.px[i:i + 4])

    def put(self, x, y, rgba):
        i = (y * self.w + x) * 4
        self.px[i:i + 4] = bytes(rgba)

    def paste(self, other, left, top, turned=False):
        """Copies other in; turned stores it rotated 90 degrees clockwise."""
        for y in range(other.h):
            for x in range(other.w):
                if turned:
                    self.put(left + other.h - 1 - y, top + x, other.pixel(x, y))
                else:
                    self.put(left + x, top + y, other.pixel(x, y))


def in_rounded(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        qx = min(max(x, x0 + radius), x1 - radius)
        qy = min(max(y, y0 + radius), y1 - radius)
        return (x - qx) ** 2 + (y - qy) ** 2 <= radius * radius
    return inside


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


def png_bytes(canvas):
    raw = bytearray()
    for y in range(canvas.h):
        raw.append(0)
        raw += canvas.px[y * canvas.w * 4:(y + 1) * canvas.w * 4]

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6, 0, 0, 0))
    return png + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def write_png(path, canvas):
    with open(path, "wb") as f:
        f.write(png_bytes(canvas))
