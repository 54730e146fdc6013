"""Placeholder images of the newbie guide's overlay: the darkening pieces around the hole
(mask.png), the hole's own piece with its lit rim (guide_mask.png), the darkened board cell of
the drag route (maskLight.png), the route's line and arrow, the dialog box; and the hero show's
get-hero banner."""
import math

import artgen
from raster import Canvas, in_rounded


def mask(size=16, alpha=160):
    img = Canvas(size, size)
    for i in range(size * size):
        img.px[i * 4:i * 4 + 4] = bytes((0, 0, 0, alpha))
    return img


def hole(size=128, alpha=160):
    """Dark at the corners, clear inside an ellipse with a soft golden rim; stretched over the
    hole, so the control under it shows through."""
    img = Canvas(size, size)
    c = size / 2.0
    for y in range(size):
        for x in range(size):
            d = math.hypot((x + 0.5 - c) / c, (y + 0.5 - c) / c)
            a = 0 if d < 0.86 else min(alpha, int(alpha * (d - 0.86) / 0.1))
            img.put(x, y, (0, 0, 0, a))
    img.ring(c, c, c * 0.9, 3, (255, 215, 90, 230))
    return img


def line(width=122, height=20):
    img = Canvas(width, height)
    img.rounded(0, 3, width, height - 3, 7, (255, 220, 90, 220))
    img.rounded(3, 7, width - 3, height - 7, 3, (255, 250, 210, 255))
    return img


def arrow(size=56):
    """Points right: the route's last line's rotation turns it along the drag."""
    img = Canvas(size, size)
    img.polygon([(6, 16), (30, 16), (30, 4), (52, 28), (30, 52), (30, 40), (6, 40)], (255, 200, 60, 255))
    img.polygon([(12, 22), (36, 22), (36, 16), (46, 28), (36, 40), (36, 34), (12, 34)], (255, 245, 200, 255))
    return img


def dialog(width=340, height=110):
    img = Canvas(width, height)
    img.rounded(0, 0, width, height, 16, (150, 110, 60, 255))
    artgen.shade(img, in_rounded(4, 4, width - 4, height - 4, 0),
                 lambda x, y: artgen.mix((252, 246, 228), (236, 222, 192), y / float(height)))
    return img


def ribbon(width=360, height=72):
    """The hero show's get-hero banner: a golden ribbon with folded ends, plain where its caption goes."""
    img = Canvas(width, height)
    img.polygon([(0, 14), (40, 14), (40, 62), (0, 62), (14, 38)], (170, 110, 30, 255))
    img.polygon([(width, 14), (width - 40, 14), (width - 40, 62), (width, 62), (width - 14, 38)], (170, 110, 30, 255))
    img.rounded(28, 4, width - 28, height - 4, 10, (235, 180, 50, 255))
    img.rounded(34, 10, width - 34, height - 10, 8, (255, 215, 90, 255))
    return img


def images():
    return [
        ("mask.png", mask()),
        ("guide_mask.png", hole()),
        ("maskLight.png", mask(108, 110)),
        ("guide_line.png", line()),
        ("guide_arrow.png", arrow()),
        ("guide_dialog.png", dialog()),
        ("heroshow_gethero.png", ribbon()),
    ]
