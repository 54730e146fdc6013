"""The canvas's quick shape paths give the same pixels as testing all 16 samples of every pixel
with the plain inside tests and blending each pixel source-over."""
import math
import os
import sys
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools')
sys.path.insert(0, TOOLS)
sys.path.insert(0, os.path.join(TOOLS, 'artgen'))

import raster  # noqa: E402
from raster import Canvas  # noqa: E402

W, H = 23, 19


def plain_over(px, w, x, y, rgba, cover):
    i = (y * w + x) * 4
    sa = rgba[3] / 255.0 * cover
    da = px[i + 3] / 255.0
    oa = sa + da * (1 - sa)
    if oa <= 0:
        return
    for c in range(3):
        px[i + c] = int(round((rgba[c] * sa + px[i + c] * da * (1 - sa)) / oa))
    px[i + 3] = int(round(oa * 255))


def plain_shape(canvas, inside, box, rgba):
    paint = rgba if callable(rgba) else (lambda x, y: rgba)
    x0, y0, x1, y1 = (int(math.floor(box[0])), int(math.floor(box[1])),
                      int(math.ceil(box[2])), int(math.ceil(box[3])))
    for y in range(max(0, y0), min(canvas.h, y1 + 1)):
        for x in range(max(0, x0), min(canvas.w, x1 + 1)):
            n = sum(1 for sy in range(4) for sx in range(4)
                    if inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4))
            if n:
                plain_over(canvas.px, canvas.w, x, y, paint(x + 0.5, y + 0.5), n / 16.0)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rounded(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        qx = min(max(x, x0 + radius), x1 - radius)
        qy = min(max(y, y0 + radius), y1 - radius)
        return (x - qx) ** 2 + (y - qy) ** 2 <= radius * radius
    return inside


def polygon(points):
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


def star(cx, cy, outer, inner):
    return [(cx + (outer if i % 2 == 0 else inner) * math.cos(-math.pi / 2 + i * math.pi / 5),
             cy + (outer if i % 2 == 0 else inner) * math.sin(-math.pi / 2 + i * math.pi / 5)) for i in range(10)]


def box_of(points):
    return (min(p[0] for p in points), min(p[1] for p in points), max(p[0] for p in points), max(p[1] for p in points))


# (name, draw on the canvas, the plain inside test, its box)
SHAPES = [
    ("circle", lambda c, k: c.circle(11, 9, 6, k), circle(11, 9, 6), (5, 3, 17, 15)),
    ("circle off-centre", lambda c, k: c.circle(7.3, 10.61, 4.77, k), circle(7.3, 10.61, 4.77),
     (7.3 - 4.77, 10.61 - 4.77, 7.3 + 4.77, 10.61 + 4.77)),
    ("tiny circle", lambda c, k: c.circle(4.5, 4.4, 0.3, k), circle(4.5, 4.4, 0.3), (4.2, 4.1, 4.8, 4.7)),
    ("circle over the edges", lambda c, k: c.circle(-2, 20, 9.5, k), circle(-2, 20, 9.5), (-11.5, 10.5, 7.5, 29.5)),
    ("circle off the canvas", lambda c, k: c.circle(-9, 5, 3, k), circle(-9, 5, 3), (-12, 2, -6, 8)),
    ("ellipse", lambda c, k: c.ellipse(12.2, 9.5, 9.1, 4.3, k), ellipse(12.2, 9.5, 9.1, 4.3),
     (12.2 - 9.1, 9.5 - 4.3, 12.2 + 9.1, 9.5 + 4.3)),
    ("ring", lambda c, k: c.ring(11.5, 9.5, 8, 2.5, k), ring(11.5, 9.5, 8, 2.5), (3.5, 1.5, 19.5, 17.5)),
    ("thin ring", lambda c, k: c.ring(10, 10, 5.3, 0.4, k), ring(10, 10, 5.3, 0.4), (4.7, 4.7, 15.3, 15.3)),
    ("rounded", lambda c, k: c.rounded(2, 3, 20, 16, 4, k), rounded(2, 3, 20, 16, 4), (2, 3, 20, 16)),
    ("rounded between pixels", lambda c, k: c.rounded(1.3, 2.7, 17.45, 11.2, 2.6, k),
     rounded(1.3, 2.7, 17.45, 11.2, 2.6), (1.3, 2.7, 17.45, 11.2)),
    ("rounded square corners", lambda c, k: c.rounded(3, 3, 9.5, 14, 0, k), rounded(3, 3, 9.5, 14, 0), (3, 3, 9.5, 14)),
    ("rounded radius over half", lambda c, k: c.rounded(4, 4, 10, 18, 5, k), rounded(4, 4, 10, 18, 5), (4, 4, 10, 18)),
    ("rounded over the edges", lambda c, k: c.rounded(-8, 12, 30, 25, 8, k), rounded(-8, 12, 30, 25, 8), (-8, 12, 30, 25)),
    ("rounded upside down", lambda c, k: c.rounded(10, 10, 4, 4, 1, k), rounded(10, 10, 4, 4, 1), (10, 10, 4, 4)),
    ("triangle", lambda c, k: c.polygon([(1, 17), (11.5, 1), (22, 12.3)], k),
     polygon([(1, 17), (11.5, 1), (22, 12.3)]), (1, 1, 22, 17)),
    ("diamond", lambda c, k: c.polygon([(11, 2), (20, 9.5), (11, 17), (2, 9.5)], k),
     polygon([(11, 2), (20, 9.5), (11, 17), (2, 9.5)]), (2, 2, 20, 17)),
    ("star", lambda c, k: c.polygon(star(11, 10, 9, 3.8), k), polygon(star(11, 10, 9, 3.8)), box_of(star(11, 10, 9, 3.8))),
    ("bolt", lambda c, k: c.polygon([(10, 1), (3, 10), (8, 10), (6, 18), (15, 7), (10, 7), (13, 1)], k),
     polygon([(10, 1), (3, 10), (8, 10), (6, 18), (15, 7), (10, 7), (13, 1)]), (3, 1, 15, 18)),
    ("crossed outline", lambda c, k: c.polygon([(2, 2), (20, 16), (20, 2), (2, 16)], k),
     polygon([(2, 2), (20, 16), (20, 2), (2, 16)]), (2, 2, 20, 16)),
    ("polygon off the canvas", lambda c, k: c.polygon([(-6, -4), (30, 3.3), (8, 40)], k),
     polygon([(-6, -4), (30, 3.3), (8, 40)]), (-6, -4, 30, 40)),
    ("flat polygon", lambda c, k: c.polygon([(2, 5), (9, 5), (17, 5)], k), polygon([(2, 5), (9, 5), (17, 5)]), (2, 5, 17, 5)),
    ("rounded frame", lambda c, k: c.shape(
        lambda x, y: raster.in_rounded(0, 0, W, H, 6)(x, y) and not raster.in_rounded(4, 4, W - 4, H - 4, 3)(x, y),
        (0, 0, W, H), k),
     lambda x, y: rounded(0, 0, W, H, 6)(x, y) and not rounded(4, 4, W - 4, H - 4, 3)(x, y), (0, 0, W, H)),
    ("circle on the whole canvas", lambda c, k: c.shape(raster.in_circle(12, 8, 5.5), (0, 0, W, H), k),
     circle(12, 8, 5.5), (0, 0, W, H)),
]

PAINTS = [
    ("opaque", (200, 40, 90, 255)),
    ("translucent", (30, 160, 250, 140)),
    ("fractional channels", (12.5, 99.4, 200.6, 255)),
    ("gradient", lambda x, y: (round(x * 10) % 256, round(y * 13) % 256, 77, 255 if x < 12 else 180)),
]


def background():
    """Colour and alpha vary over the canvas, with some fully clear pixels, so every blend case shows."""
    canvas = Canvas(W, H)
    for y in range(H):
        for x in range(W):
            canvas.put(x, y, ((x * 11) % 256, (y * 13) % 256, 90, 0 if (x + y) % 5 == 0 else (x * 23 + y * 7) % 256))
    return canvas


class ShapeTest(unittest.TestCase):
    def test_quick_paths_match_plain_sampling(self):
        for name, draw, inside, box in SHAPES:
            for paint_name, paint in PAINTS:
                with self.subTest(shape=name, paint=paint_name):
                    quick, plain = background(), background()
                    draw(quick, paint)
                    plain_shape(plain, inside, box, paint)
                    self.assertEqual(quick.px, plain.px)

    def test_shapes_cover_what_they_should(self):
        # Guards the comparison above against both sides drawing nothing.
        canvas = Canvas(W, H)
        canvas.circle(11, 9, 6, (255, 0, 0, 255))
        self.assertEqual(canvas.pixel(11, 9), (255, 0, 0, 255))
        self.assertEqual(canvas.pixel(0, 0), (0, 0, 0, 0))
        self.assertTrue(any(0 < a < 255 for a in canvas.px[3::4]), "no partly covered edge pixel")


class ColourMapTest(unittest.TestCase):
    def test_tint_and_fade_match_per_pixel_formulas(self):
        import gameart
        template = background()
        for colour in [(60, 110, 220), (255, 255, 255), (0, 0, 0), (240, 120, 170)]:
            with self.subTest(colour=colour):
                expected = bytearray(template.px)
                for i in range(0, len(expected), 4):
                    level = expected[i] / 255.0
                    for c in range(3):
                        expected[i + c] = min(255, round(colour[c] * level * 1.2))
                self.assertEqual(gameart.tinted(template, colour).px, expected)
        for alpha, dark in [(1.0, 0.0), (0.4, 0.0), (0.1, 0.55), (1.0, 0.55)]:
            with self.subTest(alpha=alpha, dark=dark):
                expected = bytearray(template.px)
                for i in range(0, len(expected), 4):
                    for c in range(3):
                        expected[i + c] = round(expected[i + c] * (1 - dark))
                    expected[i + 3] = round(expected[i + 3] * alpha)
                self.assertEqual(gameart.scaled(template, alpha=alpha, dark=dark).px, expected)


if __name__ == '__main__':
    unittest.main()
