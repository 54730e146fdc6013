"""Words laid into a picture, for the few captions whose picture is itself a word (a badge that
says "可合成"): the glyph outlines of the font every text of the game is drawn in (WenQuanYi
Micro Hei, the client's default font file), read with the standard library and filled on a
raster.Canvas by the nonzero rule, 4 x 4 samples a pixel like every other shape. The same font
file gives the same bytes."""
import bisect
import struct

# The client draws every font name in this file (engine/cocos2dx/label_nodes/CCFontRegistry.cpp).
FONT_FILE = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


class Font:
    """The first face of a TrueType file or collection: its character map, advances and glyph
    outlines (quadratic contours in font units, y up)."""

    def __init__(self, path=FONT_FILE):
        with open(path, "rb") as f:
            self.data = f.read()
        base = 0
        if self.data[:4] == b"ttcf":
            base = struct.unpack(">I", self.data[12:16])[0]
        count = struct.unpack(">H", self.data[base + 4:base + 6])[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack(">4sIII", self.data[base + 12 + 16 * i:base + 28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        self.units = struct.unpack(">H", self.data[head + 18:head + 20])[0]
        self.long_loca = struct.unpack(">h", self.data[head + 50:head + 52])[0] == 1
        hhea = self.tables["hhea"][0]
        self.ascent, self.descent = struct.unpack(">hh", self.data[hhea + 4:hhea + 8])
        self.metrics = struct.unpack(">H", self.data[hhea + 34:hhea + 36])[0]
        self.cmap = self._read_cmap()

    def _u16(self, at):
        return struct.unpack(">H", self.data[at:at + 2])[0]

    def _read_cmap(self):
        start = self.tables["cmap"][0]
        chosen = None
        for i in range(self._u16(start + 2)):
            platform, encoding, offset = struct.unpack(">HHI", self.data[start + 4 + 8 * i:start + 12 + 8 * i])
            if platform == 3 and encoding == 1 and self._u16(start + offset) == 4:
                chosen = start + offset
        if chosen is None:
            raise ValueError("lettering: %s has no Unicode character map" % FONT_FILE)
        segments = self._u16(chosen + 6) // 2
        ends = chosen + 14
        starts = ends + 2 * segments + 2
        deltas = starts + 2 * segments
        ranges = deltas + 2 * segments
        out = {}
        for s in range(segments):
            end, first = self._u16(ends + 2 * s), self._u16(starts + 2 * s)
            delta, offset = self._u16(deltas + 2 * s), self._u16(ranges + 2 * s)
            for code in range(first, min(end, 0xFFFE) + 1):
                if offset == 0:
                    glyph = (code + delta) & 0xFFFF
                else:
                    glyph = self._u16(ranges + 2 * s + offset + 2 * (code - first))
                    if glyph:
                        glyph = (glyph + delta) & 0xFFFF
                if glyph:
                    out[code] = glyph
        return out

    def advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        return self._u16(hmtx + 4 * min(glyph, self.metrics - 1))

    def _glyph_range(self, glyph):
        loca = self.tables["loca"][0]
        if self.long_loca:
            a, b = struct.unpack(">II", self.data[loca + 4 * glyph:loca + 4 * glyph + 8])
        else:
            a, b = (2 * v for v in struct.unpack(">HH", self.data[loca + 2 * glyph:loca + 2 * glyph + 4]))
        return self.tables["glyf"][0] + a, b - a

    def contours(self, glyph, depth=0):
        """The glyph's contours, each a list of (x, y, on_curve) in font units."""
        at, length = self._glyph_range(glyph)
        if length <= 0 or depth > 8:
            return []
        count = struct.unpack(">h", self.data[at:at + 2])[0]
        if count < 0:
            return self._composite(at + 10, depth)
        ends = struct.unpack(">%dH" % count, self.data[at + 10:at + 10 + 2 * count])
        points = ends[-1] + 1 if ends else 0
        p = at + 10 + 2 * count
        p += 2 + self._u16(p)  # the hinting instructions are not used
        flags = []
        while len(flags) < points:
            flag = self.data[p]
            p += 1
            repeat = 1
            if flag & 8:
                repeat += self.data[p]
                p += 1
            flags += [flag] * repeat
        coords = []
        for short, same in ((2, 16), (4, 32)):
            value, values = 0, []
            for flag in flags[:points]:
                if flag & short:
                    step = self.data[p]
                    p += 1
                    value += step if flag & same else -step
                elif not flag & same:
                    value += struct.unpack(">h", self.data[p:p + 2])[0]
                    p += 2
                values.append(value)
            coords.append(values)
        out, first = [], 0
        for end in ends:
            out.append([(coords[0][i], coords[1][i], bool(flags[i] & 1)) for i in range(first, end + 1)])
            first = end + 1
        return out

    def _composite(self, p, depth):
        out = []
        while True:
            flags, glyph = struct.unpack(">HH", self.data[p:p + 4])
            p += 4
            if flags & 1:
                dx, dy = struct.unpack(">hh", self.data[p:p + 4])
                p += 4
            else:
                dx, dy = struct.unpack(">bb", self.data[p:p + 2])
                p += 2
            if not flags & 2:
                dx = dy = 0  # anchored by point numbers: not used by the glyphs drawn here
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = d = struct.unpack(">h", self.data[p:p + 2])[0] / 16384.0
                p += 2
            elif flags & 0x40:
                a, d = (v / 16384.0 for v in struct.unpack(">hh", self.data[p:p + 4]))
                p += 4
            elif flags & 0x80:
                a, b, c, d = (v / 16384.0 for v in struct.unpack(">hhhh", self.data[p:p + 8]))
                p += 8
            for contour in self.contours(glyph, depth + 1):
                out.append([(a * x + c * y + dx, b * x + d * y + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                return out


def _flatten(contour, steps=6):
    """A closed quadratic contour as a polygon (a list of points)."""
    n = len(contour)
    if n == 0:
        return []
    # Start on an on-curve point; two off-curve points in a row imply one half way between.
    start = next((i for i in range(n) if contour[i][2]), None)
    if start is None:
        x0 = (contour[0][0] + contour[1 % n][0]) / 2.0
        y0 = (contour[0][1] + contour[1 % n][1]) / 2.0
        pts = [(x0, y0, True)] + contour[1:] + contour[:1]
    else:
        pts = contour[start:] + contour[:start]
    out = [(pts[0][0], pts[0][1])]
    cur = (pts[0][0], pts[0][1])
    i = 1
    m = len(pts)
    while i <= m:
        x, y, on = pts[i % m]
        if on:
            out.append((x, y))
            cur = (x, y)
            i += 1
            continue
        nx, ny, non = pts[(i + 1) % m]
        end = (nx, ny) if non else ((x + nx) / 2.0, (y + ny) / 2.0)
        for s in range(1, steps + 1):
            t = s / float(steps)
            out.append(((1 - t) ** 2 * cur[0] + 2 * (1 - t) * t * x + t * t * end[0],
                        (1 - t) ** 2 * cur[1] + 2 * (1 - t) * t * y + t * t * end[1]))
        cur = end
        i += 2 if non else 1
    return out


def in_outline(polygons):
    """Nonzero rule over several closed polygons (canvas pixels, y down), as a raster inside test
    with its row sampler."""
    edges = [(p[i - 1], p[i]) for p in polygons for i in range(len(p)) if p[i - 1][1] != p[i][1]]

    def crossings(y):
        cuts = []
        for (x0, y0), (x1, y1) in edges:
            if (y0 > y) != (y1 > y):
                cuts.append((x0 + (x1 - x0) * (y - y0) / (y1 - y0), 1 if y1 > y0 else -1))
        cuts.sort()
        return cuts

    def inside(x, y):
        winding = 0
        for cx, w in crossings(y):
            if cx > x:
                break
            winding += w
        return winding != 0

    def sampler(xs):
        def row(y):
            flags = [False] * len(xs)
            winding, last = 0, 0
            for cx, w in crossings(y):
                at = bisect.bisect_left(xs, cx)
                if winding:
                    for k in range(last, at):
                        flags[k] = True
                winding += w
                last = at
            return flags
        return row

    inside.sampler = sampler
    all_points = [pt for p in polygons for pt in p]
    if all_points:
        inside.bounds = (min(p[0] for p in all_points), min(p[1] for p in all_points),
                         max(p[0] for p in all_points), max(p[1] for p in all_points))
    return inside


_FONT = None


def font():
    global _FONT
    if _FONT is None:
        _FONT = Font()
    return _FONT


def word_outline(text, size):
    """The polygons of a line of text set at size pixels (the font's em), its left end at x 0
    and its baseline at y 0 (y down), and its advance in pixels."""
    f = font()
    scale = size / float(f.units)
    pen, polygons = 0.0, []
    for ch in text:
        glyph = f.cmap.get(ord(ch), 0)
        for contour in f.contours(glyph):
            polygons.append([(pen + x * scale, -y * scale) for x, y in _flatten(contour)])
        pen += f.advance(glyph) * scale
    return polygons, pen


def write_word(canvas, text, size, cx, cy, rgba, rim=None, rim_width=0.0):
    """text centred on (cx, cy) (the middle of its ink), optionally over a rim of rim_width
    pixels drawn as the text's shape offset around it."""
    polygons, _ = word_outline(text, size)
    points = [pt for p in polygons for pt in p]
    if not points:
        return
    left, right = min(p[0] for p in points), max(p[0] for p in points)
    top, bottom = min(p[1] for p in points), max(p[1] for p in points)
    dx, dy = cx - (left + right) / 2.0, cy - (top + bottom) / 2.0
    box = (left + dx - rim_width - 1, top + dy - rim_width - 1, right + dx + rim_width + 1, bottom + dy + rim_width + 1)
    if rim is not None and rim_width > 0:
        offsets = [(ox * rim_width, oy * rim_width) for ox, oy in
                   ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7))]
        rim_shape = in_outline([[(x + dx + ox, y + dy + oy) for x, y in p] for ox, oy in offsets for p in polygons])
        canvas.shape(rim_shape, box, rim)
    canvas.shape(in_outline([[(x + dx, y + dy) for x, y in p] for p in polygons]), box, rgba)
