"""Straight-alpha RGBA canvases for the project's sample art, with the standard library only:
shapes by 4x4 supersampled inside tests, source-over compositing, and PNG output. Used by
tools/make_spine_samples.py and tools/artgen/artgen.py; the output is deterministic."""

import bisect
import math
import struct
import zlib


# Sample offsets inside a pixel, 4 x 4 per pixel.
SAMPLES = [(s + 0.5) / 4 for s in range(4)]


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def over(self, x, y, rgba, cover):
        if cover <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        i = (y * self.w + x) * 4
        if cover == 1 and rgba[3] == 255:
            # An opaque full cover leaves exactly the source colour, whatever was below; a
            # colour with fractions takes the blend below, which rounds it.
            try:
                self.px[i:i + 4] = bytes((rgba[0], rgba[1], rgba[2], 255))
                return
            except TypeError:
                pass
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
        """rgba is a colour, or a function of the pixel centre (x, y) giving one.

        inside may carry bounds (nothing outside them is inside) and a sampler: given the sample
        x values it returns a function of a sample row's y giving each sample's inside test, the
        same answers as calling inside on every sample, with the per-row work done once. The
        lists it returns are only read (samplers hand out one list for equal rows)."""
        paint = rgba if callable(rgba) else None
        x0, y0, x1, y1 = (int(math.floor(box[0])), int(math.floor(box[1])),
                          int(math.ceil(box[2])), int(math.ceil(box[3])))
        bounds = getattr(inside, "bounds", None)
        if bounds is not None:
            x0, y0 = max(x0, int(math.floor(bounds[0]))), max(y0, int(math.floor(bounds[1])))
            x1, y1 = min(x1, int(math.ceil(bounds[2]))), min(y1, int(math.ceil(bounds[3])))
        left, right = max(0, x0), min(self.w, x1 + 1)
        if left >= right:
            return
        xs = [x + s for x in range(left, right) for s in SAMPLES]
        sampler = getattr(inside, "sampler", None)
        if sampler is not None:
            row = sampler(xs)
        else:
            def row(y):
                return [True if inside(x, y) else False for x in xs]
        solid = None
        if paint is None and rgba[3] == 255:
            try:
                solid = bytes((rgba[0], rgba[1], rgba[2], 255))
            except TypeError:
                pass
        s0, s1, s2, s3 = SAMPLES
        width = len(xs)
        px = self.px
        for y in range(max(0, y0), min(self.h, y1 + 1)):
            # Each sample row as one integer, a byte per sample: adding the four rows and then
            # each byte's three right neighbours leaves every pixel's count in its first byte
            # (at most 16, so no byte carries into the next).
            both = 0
            for r in (row(y + s0), row(y + s1), row(y + s2), row(y + s3)):
                both += int.from_bytes(bytes(r), "little")
            if not both:
                continue
            both += (both >> 8) + (both >> 16) + (both >> 24)
            counts = both.to_bytes(width, "little")[0::4]
            for x, n in zip(range(left, right), counts):
                if n == 16 and solid is not None:
                    i = (y * self.w + x) * 4
                    px[i:i + 4] = solid
                elif n:
                    self.over(x, y, paint(x + 0.5, y + 0.5) if paint else rgba, n / 16.0)

    def circle(self, cx, cy, r, rgba):
        self.shape(in_circle(cx, cy, r), (cx - r, cy - r, cx + r, cy + r), rgba)

    def ellipse(self, cx, cy, rx, ry, rgba):
        self.shape(in_ellipse(cx, cy, rx, ry), (cx - rx, cy - ry, cx + rx, cy + ry), rgba)

    def ring(self, cx, cy, r, width, rgba):
        self.shape(in_ring(cx, cy, r, width), (cx - r, cy - r, cx + r, cy + r), rgba)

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


# The inside tests below keep one arithmetic form in the plain test and its sampler, so a
# shape's pixels do not depend on which of the two drew it.

def in_circle(cx, cy, r):
    r2 = r * r

    def inside(x, y):
        return (x - cx) ** 2 + (y - cy) ** 2 <= r2

    def sampler(xs):
        dx2 = [(x - cx) ** 2 for x in xs]

        rows = {}

        def row(y):
            dy2 = (y - cy) ** 2
            if dy2 not in rows:
                rows[dy2] = [d + dy2 <= r2 for d in dx2]
            return rows[dy2]
        return row
    inside.sampler = sampler
    return inside


def in_ellipse(cx, cy, rx, ry):
    def inside(x, y):
        return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1

    def sampler(xs):
        dx2 = [((x - cx) / rx) ** 2 for x in xs]

        def row(y):
            dy2 = ((y - cy) / ry) ** 2
            return [d + dy2 <= 1 for d in dx2]
        return row
    inside.sampler = sampler
    return inside


def in_ring(cx, cy, r, width):
    low, high = (r - width) ** 2, r * r

    def inside(x, y):
        return low <= (x - cx) ** 2 + (y - cy) ** 2 <= high

    def sampler(xs):
        dx2 = [(x - cx) ** 2 for x in xs]

        def row(y):
            dy2 = (y - cy) ** 2
            return [low <= d + dy2 <= high for d in dx2]
        return row
    inside.sampler = sampler
    return inside


def in_rounded(x0, y0, x1, y1, radius):
    # The nearest point of the inner rectangle, clamped without min/max calls: x clamped to
    # [x0 + radius, x1 - radius] as min(max(x, lo), hi) does, even when lo > hi.
    lo_x, hi_x, lo_y, hi_y = x0 + radius, x1 - radius, y0 + radius, y1 - radius
    r2 = radius * radius

    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        qx = lo_x if x < lo_x else x
        if qx > hi_x:
            qx = hi_x
        qy = lo_y if y < lo_y else y
        if qy > hi_y:
            qy = hi_y
        return (x - qx) ** 2 + (y - qy) ** 2 <= r2

    def sampler(xs):
        within = [x0 <= x <= x1 for x in xs]
        dx2 = []
        for x in xs:
            qx = lo_x if x < lo_x else x
            if qx > hi_x:
                qx = hi_x
            dx2.append((x - qx) ** 2)
        nothing = [False] * len(xs)
        rows = {}

        def row(y):
            if not (y0 <= y <= y1):
                return nothing
            qy = lo_y if y < lo_y else y
            if qy > hi_y:
                qy = hi_y
            dy2 = (y - qy) ** 2
            if dy2 not in rows:
                rows[dy2] = [w and d + dy2 <= r2 for w, d in zip(within, dx2)]
            return rows[dy2]
        return row
    inside.sampler = sampler
    inside.bounds = (x0, y0, x1, y1)
    return inside


def in_polygon(points):
    """Even-odd rule: a point is inside when a ray towards +x crosses the outline an odd number
    of times."""
    edges = [(points[i - 1], points[i]) for i in range(len(points))]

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

    def sampler(xs):
        def row(y):
            # Where the row crosses each edge: a sample is inside when an odd number of the
            # crossings lie to its right.
            cuts = sorted((xj - xi) * (y - yi) / (yj - yi) + xi
                          for (xj, yj), (xi, yi) in edges if (yi > y) != (yj > y))
            if not cuts:
                return [False] * len(xs)
            # The samples from the m-th cut's place on have m + 1 cuts at or left of them.
            total, flags, start = len(cuts), [], 0
            for m, cut in enumerate(cuts):
                end = bisect.bisect_left(xs, cut)
                flags += [(total - m) % 2 == 1] * (end - start)
                start = max(start, end)
            flags += [False] * (len(xs) - start)
            return flags
        return row
    inside.sampler = sampler
    if points:
        inside.bounds = (min(p[0] for p in points), min(p[1] for p in points),
                         max(p[0] for p in points), max(p[1] for p in points))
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
