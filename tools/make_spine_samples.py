#!/usr/bin/env python3
"""Makes the project's sample skeletons in Resources/spine/.

Two atlas pages (figure parts and effect parts) are drawn here, packed with a trimmed border,
and every skeleton the game creates by name gets a JSON file and an atlas file pointing at its
page. The formats are those of engine/spine/FORMAT.md. The output is deterministic: running the
script again rewrites the same bytes.

    tools/make_spine_samples.py [output folder]
"""

import json
import math
import os
import sys

from raster import Canvas, write_png

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Resources", "spine")

INK = (40, 32, 48, 255)
WHITE = (255, 255, 255, 255)


def star_points(cx, cy, outer, inner, count=5):
    points = []
    for i in range(count * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(-90 + i * 180.0 / count)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def outlined(draw_outline, draw_fill):
    def paint(c):
        draw_outline(c)
        draw_fill(c)
    return paint


# Each part: (name, width, height, painter on a canvas of that size, y down). Parts are white
# where slot colours should tint them.
FIGURE_PARTS = [
    ("head", 40, 40, outlined(lambda c: c.circle(20, 20, 19, INK), lambda c: (
        c.circle(20, 20, 16.5, WHITE), c.circle(27, 17, 2.5, INK), c.circle(19, 17, 2.5, INK),
        c.rounded(20, 27, 29, 29, 1, INK)))),
    ("head_hurt", 40, 40, outlined(lambda c: c.circle(20, 20, 19, INK), lambda c: (
        c.circle(20, 20, 16.5, WHITE), c.polygon([(24, 14), (30, 20), (29, 21), (23, 15)], INK),
        c.polygon([(30, 14), (24, 20), (23, 19), (29, 13)], INK), c.circle(24, 27, 3, INK)))),
    ("torso", 36, 48, outlined(lambda c: c.rounded(1, 1, 35, 47, 10, INK),
                               lambda c: (c.rounded(4, 4, 32, 44, 8, WHITE), c.rounded(4, 30, 32, 34, 1, INK)))),
    ("arm", 14, 38, outlined(lambda c: c.rounded(1, 1, 13, 37, 6, INK), lambda c: c.rounded(3.5, 3.5, 10.5, 34.5, 4, WHITE))),
    ("leg", 16, 42, outlined(lambda c: c.rounded(1, 1, 15, 41, 7, INK), lambda c: c.rounded(3.5, 3.5, 12.5, 38.5, 5, WHITE))),
    ("weapon", 20, 66, outlined(lambda c: (c.polygon([(7, 1), (13, 1), (13, 48), (7, 48)], INK),
                                           c.polygon([(10, -3), (14, 4), (6, 4)], INK),
                                           c.rounded(1, 47, 19, 53, 2, INK), c.rounded(7, 52, 13, 65, 2, INK)),
                                lambda c: (c.polygon([(8.5, 4), (11.5, 4), (11.5, 47), (8.5, 47)], (230, 236, 245, 255)),
                                           c.rounded(8.5, 54, 11.5, 63, 1, (150, 100, 60, 255))))),
    ("shadow", 64, 16, lambda c: c.ellipse(32, 8, 31, 7, (0, 0, 0, 90))),
    # Enemies: a horned head with a scowl and fangs, and a club, so no one takes them for heroes.
    ("head_monster", 44, 48, outlined(lambda c: (c.circle(22, 28, 19, INK), c.polygon([(6, 20), (3, 1), (15, 13)], INK),
                                                 c.polygon([(38, 20), (41, 1), (29, 13)], INK)), lambda c: (
        c.circle(22, 28, 16.5, WHITE), c.polygon([(7.5, 17), (5, 5), (13.5, 13.5)], (250, 240, 220, 255)),
        c.polygon([(36.5, 17), (39, 5), (30.5, 13.5)], (250, 240, 220, 255)),
        c.polygon([(22, 22), (33, 19), (33, 22), (22, 25)], INK), c.circle(29, 26, 2.5, (200, 30, 30, 255)),
        c.circle(20, 26, 2.5, (200, 30, 30, 255)), c.rounded(17, 34, 33, 37, 1, INK),
        c.polygon([(20, 34), (22, 34), (21, 38)], WHITE), c.polygon([(28, 34), (30, 34), (29, 38)], WHITE)))),
    ("head_monster_hurt", 44, 48, outlined(lambda c: (c.circle(22, 28, 19, INK), c.polygon([(6, 20), (3, 1), (15, 13)], INK),
                                                      c.polygon([(38, 20), (41, 1), (29, 13)], INK)), lambda c: (
        c.circle(22, 28, 16.5, WHITE), c.polygon([(7.5, 17), (5, 5), (13.5, 13.5)], (250, 240, 220, 255)),
        c.polygon([(36.5, 17), (39, 5), (30.5, 13.5)], (250, 240, 220, 255)),
        c.polygon([(24, 22), (30, 28), (29, 29), (23, 23)], INK), c.polygon([(30, 22), (24, 28), (23, 27), (29, 21)], INK),
        c.circle(26, 35, 3, INK)))),
    ("club", 22, 66, outlined(lambda c: (c.rounded(4, 1, 18, 44, 7, INK), c.rounded(7, 40, 15, 65, 3, INK)),
                              lambda c: (c.rounded(6.5, 3.5, 15.5, 42, 5, (140, 95, 55, 255)),
                                         c.rounded(9, 42, 13, 63, 2, (110, 70, 40, 255)),
                                         c.circle(11, 12, 1.5, INK), c.circle(13, 26, 1.5, INK)))),
]

EFFECT_PARTS = [
    ("ring", 68, 68, lambda c: c.ring(34, 34, 32, 6, WHITE)),
    ("glow", 72, 72, lambda c: c.glow(36, 36, 34, WHITE)),
    ("spark", 34, 34, lambda c: c.polygon([(17, 0), (20, 14), (34, 17), (20, 20), (17, 34), (14, 20), (0, 17), (14, 14)], WHITE)),
    ("ray", 18, 100, lambda c: c.polygon([(9, 0), (17, 100), (1, 100)], (255, 255, 255, 170))),
    ("dot", 14, 14, lambda c: c.circle(7, 7, 6, WHITE)),
    ("hand", 36, 62, outlined(lambda c: (c.rounded(10, 1, 26, 40, 8, INK), c.circle(18, 44, 17, INK)),
                              lambda c: (c.rounded(13, 4, 23, 40, 5, WHITE), c.circle(18, 44, 14, WHITE)))),
    # A five-pointed star with a dark edge, white to be tinted: the lit star a result keeps.
    ("star", 64, 64, outlined(lambda c: c.polygon(star_points(32, 34, 31, 13), INK),
                              lambda c: c.polygon(star_points(32, 34, 26, 10.5), WHITE))),
]

# Stored a quarter turn counter-clockwise in the page, to keep that path of the reader used.
ROTATED = {"weapon"}


def trim(canvas):
    xs, ys = [], []
    for y in range(canvas.h):
        for x in range(canvas.w):
            if canvas.px[(y * canvas.w + x) * 4 + 3]:
                xs.append(x)
                ys.append(y)
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def make_page(name, parts, width):
    """Draws, trims and shelf-packs the parts; returns the atlas text of the page."""
    images = []
    for part, w, h, paint in parts:
        c = Canvas(w, h)
        paint(c)
        x0, y0, x1, y1 = trim(c)
        images.append((part, c, x0, y0, x1 - x0, y1 - y0))
    placed, x, y, shelf = [], 1, 1, 0
    for part, c, tx, ty, tw, th in images:
        rot = part in ROTATED
        bw, bh = (th, tw) if rot else (tw, th)
        if x + bw + 1 > width:
            x, y, shelf = 1, y + shelf + 1, 0
        placed.append((part, c, tx, ty, tw, th, rot, x, y))
        x += bw + 1
        shelf = max(shelf, bh)
    height = 1
    while height < y + shelf + 1:
        height *= 2
    page = Canvas(width, height)
    lines = [name, "size: %d, %d" % (width, height), "format: RGBA8888", "filter: Linear, Linear", "repeat: none"]
    for part, c, tx, ty, tw, th, rot, px, py in placed:
        for iy in range(th):
            for ix in range(tw):
                p = c.pixel(tx + ix, ty + iy)
                # A quarter turn counter-clockwise: image (ix, iy) lands at (iy, tw - 1 - ix).
                bx, by = (iy, tw - 1 - ix) if rot else (ix, iy)
                o = ((py + by) * width + px + bx) * 4
                page.px[o:o + 4] = bytes(p)
        lines += [part, "  rotate: %s" % ("true" if rot else "false"), "  xy: %d, %d" % (px, py),
                  "  size: %d, %d" % (tw, th), "  orig: %d, %d" % (c.w, c.h),
                  "  offset: %d, %d" % (tx, c.h - (ty + th)), "  index: -1"]
    write_png(os.path.join(OUT, name), page)
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------------------------
# Skeleton building.

EASE_OUT = [0.25, 0.6, 0.5, 1]
EASE_IN = [0.5, 0, 0.75, 0.4]
EASE_IN_OUT = [0.42, 0, 0.58, 1]


def hexcolor(rgb, a=1.0):
    return "%02x%02x%02x%02x" % (rgb[0], rgb[1], rgb[2], int(round(a * 255)))


def keys(field_names, rows, curve=None):
    """rows: (time, values...) tuples; curve applies to every key but the last."""
    out = []
    for i, row in enumerate(rows):
        k = {"time": round(row[0], 4)}
        for name, v in zip(field_names, row[1:]):
            k[name] = round(v, 4) if isinstance(v, float) else v
        if curve is not None and i + 1 < len(rows):
            k["curve"] = curve
        out.append(k)
    return out


class Skel:
    def __init__(self, name):
        self.name = name
        self.bones, self.slots, self.skin, self.anims = [], [], {}, {}

    def bone(self, name, parent=None, **kw):
        b = {"name": name}
        if parent:
            b["parent"] = parent
        b.update(kw)
        self.bones.append(b)

    def slot(self, name, bone, attachment, color=None, blend=None, **att):
        s = {"name": name, "bone": bone, "attachment": attachment}
        if color:
            s["color"] = color
        if blend:
            s["blend"] = blend
        self.slots.append(s)
        self.skin.setdefault(name, {})[attachment] = att

    def extra(self, slot, attachment, **att):
        self.skin[slot][attachment] = att

    def anim(self, name, bones=None, slots=None, draw_order=None):
        a = {}
        if bones:
            a["bones"] = bones
        if slots:
            a["slots"] = slots
        if draw_order:
            a["drawOrder"] = draw_order
        self.anims[name] = a

    def write(self, page_atlas):
        doc = {"skeleton": {"spine": "2.1.27", "images": ""}, "bones": self.bones, "slots": self.slots,
               "skins": {"default": self.skin}, "animations": self.anims}
        with open(os.path.join(OUT, self.name + ".json"), "w") as f:
            json.dump(doc, f, separators=(",", ":"))
            f.write("\n")
        with open(os.path.join(OUT, self.name + ".atlas"), "w") as f:
            f.write("\n" + page_atlas)


# ---------------------------------------------------------------------------------------------
# Figures: a standing character, root at its feet, facing right.

# The sample tables' heroes and monsters: body, limbs and head colours. The hero portraits of
# tools/artgen take the body colour of their hero's figure.
SAMPLE_FIGURES = {
    "hero_1": ((220, 110, 50), (240, 200, 160), (250, 215, 180)),
    "hero_2": ((60, 150, 210), (230, 190, 150), (245, 210, 175)),
    "hero_5": ((90, 60, 140), (220, 185, 150), (240, 205, 170)),
    "hero_6": ((70, 140, 60), (225, 185, 145), (240, 200, 165)),
    "hero_7": ((40, 110, 180), (235, 195, 160), (250, 212, 178)),
    "hero_8": ((110, 130, 50), (210, 170, 130), (230, 192, 158)),
    "hero_9": ((100, 170, 220), (240, 200, 165), (252, 218, 185)),
    "monster_1": ((90, 120, 60), (120, 150, 80), (140, 170, 100)),
    "monster_2": ((120, 60, 60), (170, 110, 100), (190, 130, 120)),
}
# The other figures the game names, by name: (body, limbs, head).
OTHER_FIGURES = {
    "hero0001": ((70, 110, 220), (240, 200, 160), (250, 215, 180)),
    "monster0001": ((110, 140, 90), (140, 170, 110), (160, 190, 120)),
}

FIGURE_SLOTS = ["shadow", "leg_back", "arm_back", "torso", "head", "leg_front", "arm_front", "weapon"]


def figure(name, body, limbs, head, monster=False):
    """A standing character; a monster has the horned head and the club."""
    head_part, hurt_part = ("head_monster", "head_monster_hurt") if monster else ("head", "head_hurt")
    head_size = (44, 48) if monster else (40, 40)
    s = Skel(name)
    s.bone("root")
    s.bone("hip", "root", y=44)
    s.bone("torso", "hip", length=40, rotation=90)
    s.bone("head", "torso", x=44, rotation=-90)
    s.bone("arm_back", "torso", length=34, x=34, y=4, rotation=185)
    s.bone("arm_front", "torso", length=34, x=34, y=-4, rotation=175)
    s.bone("weapon", "arm_front", x=34)
    s.bone("leg_back", "hip", length=40, x=-6, y=-2, rotation=-90)
    s.bone("leg_front", "hip", length=40, x=5, y=-2, rotation=-90)
    shade = tuple(int(c * 0.75) for c in limbs)
    s.slot("shadow", "root", "shadow", width=64, height=16)
    s.slot("leg_back", "leg_back", "leg", hexcolor(shade), x=19, rotation=90, width=16, height=42)
    s.slot("arm_back", "arm_back", "arm", hexcolor(shade), x=15, rotation=90, width=14, height=38)
    s.slot("torso", "torso", "torso", hexcolor(body), x=20, rotation=-90, width=36, height=48)
    s.slot("head", "head", head_part, hexcolor(head), y=16 + (head_size[1] - 40) // 2, width=head_size[0],
           height=head_size[1])
    s.extra("head", hurt_part, y=16 + (head_size[1] - 40) // 2, width=head_size[0], height=head_size[1])
    s.slot("leg_front", "leg_front", "leg", hexcolor(limbs), x=19, rotation=90, width=16, height=42)
    s.slot("arm_front", "arm_front", "arm", hexcolor(limbs), x=15, rotation=90, width=14, height=38)
    if monster:
        s.slot("weapon", "weapon", "club", y=24, width=22, height=66)
    else:
        s.slot("weapon", "weapon", "weapon", y=24, width=20, height=66)
    colors = {"torso": body, "head": head, "arm_front": limbs, "leg_front": limbs, "arm_back": shade, "leg_back": shade}

    def rot(rows, curve=None):
        return {"rotate": keys(["angle"], rows, curve)}

    def move(rows, curve=None):
        return {"translate": keys(["x", "y"], rows, curve)}

    def idle(d):
        h = d / 2
        return dict(bones={
            "hip": move([(0, 0, 0), (h, 0, -2), (d, 0, 0)], EASE_IN_OUT),
            "torso": rot([(0, 0), (h, 3), (d, 0)], EASE_IN_OUT),
            "head": rot([(0, 0), (h, -4), (d, 0)], EASE_IN_OUT),
            "arm_front": rot([(0, 0), (h, 6), (d, 0)], EASE_IN_OUT),
            "arm_back": rot([(0, 0), (h, -6), (d, 0)], EASE_IN_OUT)})

    def attack(d, swings=1):
        rows_arm, rows_torso, rows_root = [(0, 0)], [(0, 0)], [(0, 0, 0)]
        part = d / swings
        for i in range(swings):
            t = i * part
            rows_arm += [(t + part * 0.35, 70), (t + part * 0.6, -110), (t + part, 0)]
            rows_torso += [(t + part * 0.35, 10), (t + part * 0.6, -14), (t + part, 0)]
            rows_root += [(t + part * 0.35, -6, 0), (t + part * 0.6, 24, 0), (t + part, 0, 0)]
        return dict(bones={"arm_front": rot(rows_arm, EASE_OUT), "torso": rot(rows_torso, EASE_OUT),
                           "root": move(rows_root, EASE_OUT), "arm_back": rot([(0, 0), (d * 0.5, -30), (d, 0)])},
                    draw_order=[{"time": 0, "offsets": [{"slot": "arm_front", "offset": -3}]},
                                {"time": round(d * 0.4, 4)}])

    def hit(d):
        flash = {k: {"color": keys(["color"], [(0, hexcolor(v)), (d * 0.3, hexcolor((255, 90, 90))), (d, hexcolor(v))])}
                 for k, v in colors.items()}
        flash["head"]["attachment"] = keys(["name"], [(0, hurt_part), (d, head_part)])
        return dict(bones={"torso": rot([(0, 0), (d * 0.3, 14), (d, 0)], EASE_OUT),
                           "root": move([(0, 0, 0), (d * 0.3, -10, 0), (d, 0, 0)], EASE_OUT)}, slots=flash)

    def die(d):
        grey = {k: {"color": keys(["color"], [(0, hexcolor(v)), (d, hexcolor((150, 150, 160)))])}
                for k, v in colors.items()}
        grey["head"]["attachment"] = keys(["name"], [(d * 0.2, hurt_part)])
        return dict(bones={"root": rot([(0, 0), (d * 0.7, 90), (d * 0.85, 82), (d, 90)], EASE_IN),
                           "hip": move([(0, 0, 0), (d * 0.7, -10, -20)], EASE_IN),
                           "arm_front": rot([(0, 0), (d * 0.7, 60)]), "head": rot([(0, 0), (d * 0.7, 20)])},
                    slots=grey)

    def relive(d):
        return dict(bones={"root": rot([(0, 90), (d * 0.6, 0)], EASE_OUT), "hip": move([(0, -10, -20), (d * 0.6, 0, 0)], EASE_OUT),
                           "arm_front": rot([(0, 60), (d * 0.6, 0)]), "head": rot([(0, 20), (d * 0.6, 0)])})

    def jump(d, dx=0):
        return dict(bones={"root": move([(0, 0, 0), (d * 0.2, dx * 0.1, -6), (d * 0.55, dx * 0.5, 60), (d, dx, 0)], EASE_OUT),
                           "leg_front": rot([(0, 0), (d * 0.2, 25), (d * 0.55, -20), (d, 0)]),
                           "leg_back": rot([(0, 0), (d * 0.2, -25), (d * 0.55, 20), (d, 0)]),
                           "arm_front": rot([(0, 0), (d * 0.55, 120), (d, 0)]), "arm_back": rot([(0, 0), (d * 0.55, -120), (d, 0)])})

    def drop(d):
        return dict(bones={"root": move([(0, 0, 160), (d * 0.7, 0, 0)], EASE_IN),
                           "hip": move([(0, 0, 0), (d * 0.7, 0, 0), (d * 0.8, 0, -8), (d, 0, 0)])})

    def win(d):
        return dict(bones={"root": move([(0, 0, 0), (d * 0.3, 0, 30), (d * 0.6, 0, 0)], EASE_OUT),
                           "arm_front": rot([(0, 0), (d * 0.3, 160)], "stepped"), "arm_back": rot([(0, 0), (d * 0.3, -150)])})

    def run(d):
        q = d / 4
        return dict(bones={"leg_front": rot([(0, 30), (2 * q, -30), (d, 30)]), "leg_back": rot([(0, -30), (2 * q, 30), (d, -30)]),
                           "arm_front": rot([(0, -25), (2 * q, 25), (d, -25)]), "arm_back": rot([(0, 25), (2 * q, -25), (d, 25)]),
                           "hip": move([(0, 0, 0), (q, 0, 4), (2 * q, 0, 0), (3 * q, 0, 4), (d, 0, 0)])})

    anims = {
        "idle": idle(1.0), "idle1": idle(1.2), "idle2": idle(0.8),
        "attack": attack(0.6), "attack1": attack(0.6), "attack2": attack(0.9, 2),
        "hit": hit(0.3), "die": die(1.0), "die1": die(1.0), "die2": die(0.8), "relive": relive(1.0),
        "jump": jump(0.5), "jump1": jump(0.6, -60), "jump2": jump(0.6, 60),
        "drop1": drop(0.5), "drop2": drop(0.6), "win": win(1.0), "run": run(0.6),
    }
    for anim_name, a in anims.items():
        s.anim(anim_name, **a)
    return s


# ---------------------------------------------------------------------------------------------
# Effects: centred on their root.


def effect_base(name):
    s = Skel(name)
    s.bone("root")
    return s


def scale_keys(rows, curve=None):
    return {"scale": keys(["x", "y"], rows, curve)}


def burst(name, color, d=0.8, sparks=6):
    s = effect_base(name)
    s.bone("glow", "root")
    s.bone("ring", "root")
    s.slot("glow", "glow", "glow", hexcolor(color), "additive", width=72, height=72)
    s.slot("ring", "ring", "ring", hexcolor(color), width=68, height=68)
    bones = {"glow": scale_keys([(0, 0.3, 0.3), (d * 0.3, 1.6, 1.6), (d, 1.2, 1.2)], EASE_OUT),
             "ring": scale_keys([(0, 0.2, 0.2), (d, 1.5, 1.5)], EASE_OUT)}
    slots = {"glow": {"color": keys(["color"], [(0, hexcolor(color)), (d, hexcolor(color, 0))])},
             "ring": {"color": keys(["color"], [(0, hexcolor(color)), (d * 0.2, hexcolor(color)), (d, hexcolor(color, 0))])}}
    for i in range(sparks):
        b = "spark%d" % i
        a = math.radians(i * 360.0 / sparks)
        s.bone(b, "root")
        s.slot(b, b, "spark", "ffffffff", "additive", width=24, height=24)
        # Translation is in the parent's space: each spark flies out along its own direction.
        bones[b] = {"translate": keys(["x", "y"], [(0, 8 * math.cos(a), 8 * math.sin(a)),
                                                   (d, 72 * math.cos(a), 72 * math.sin(a))], EASE_OUT),
                    "rotate": keys(["angle"], [(0, 0), (d, 90)])}
        slots[b] = {"color": keys(["color"], [(0, "ffffffff"), (d * 0.5, hexcolor(color)), (d, hexcolor(color, 0))])}
    s.anim("play", bones=bones, slots=slots)
    return s


def lit_star(name, color, star_color, d=0.8):
    """A burst that leaves a lit star behind: its last pose holds the star, so a result window that
    plays it once over a grey star slot shows the star lit."""
    s = burst(name, color, d)
    s.bone("star", "root")
    s.slot("star", "star", "star", hexcolor(star_color), width=64, height=64)
    play = s.anims["play"]
    play["bones"]["star"] = scale_keys([(0, 0.2, 0.2), (d * 0.4, 1.25, 1.25), (d * 0.7, 1, 1)], EASE_OUT)
    return s


def spin(name, color, d=2.0, rays=8, names=("play",), size=1.0):
    """A glow with turning rays; size scales it (the rays reach 120 points from the centre at 1)."""
    s = effect_base(name)
    s.bone("glow", "root")
    s.slot("glow", "glow", "glow", hexcolor(color, 0.8), "additive", width=round(140 * size), height=round(140 * size))
    for i in range(rays):
        b = "ray%d" % i
        s.bone(b, "root", rotation=i * 360.0 / rays)
        s.slot(b, b, "ray", hexcolor(color), "additive", x=round(60 * size), rotation=-90, width=round(22 * size),
               height=round(120 * size))
    turn = [(d * i / 4, -90.0 * i) for i in range(5)]
    for n in names:
        s.anim(n, bones={"root": {"rotate": keys(["angle"], turn)},
                         "glow": scale_keys([(0, 1, 1), (d / 2, 1.15, 1.15), (d, 1, 1)], EASE_IN_OUT)})
    return s


def pointer(name, color, d=1.0):
    s = effect_base(name)
    s.bone("ring", "root")
    s.bone("hand", "root", x=14, y=-30, rotation=20)
    s.slot("ring", "ring", "ring", hexcolor(color), width=60, height=60)
    s.slot("hand", "hand", "hand", "ffffffff", width=36, height=62)
    s.anim("play", bones={"hand": {"translate": keys(["x", "y"], [(0, 10, -10), (d * 0.4, 0, 0), (d, 10, -10)], EASE_IN_OUT)},
                          "ring": scale_keys([(0, 0.3, 0.3), (d * 0.4, 0.3, 0.3), (d, 1.3, 1.3)], EASE_OUT)},
           slots={"ring": {"color": keys(["color"], [(0, hexcolor(color, 0)), (d * 0.4, hexcolor(color)), (d, hexcolor(color, 0))])}})
    return s


def gunsight(name, color):
    s = effect_base(name)
    s.bone("ring", "root")
    s.bone("dot", "root")
    s.slot("ring", "ring", "ring", hexcolor(color), width=80, height=80)
    s.slot("dot", "dot", "dot", hexcolor(color), width=14, height=14)
    s.anim("play", bones={"ring": scale_keys([(0, 2.0, 2.0), (0.3, 1, 1)], EASE_OUT)},
           slots={"ring": {"color": keys(["color"], [(0, hexcolor(color, 0)), (0.3, hexcolor(color))])}})
    s.anim("play2", bones={"ring": scale_keys([(0, 1, 1), (0.5, 0.85, 0.85), (1.0, 1, 1)], EASE_IN_OUT)})
    return s


def bubble(name, color, d=3.0):
    s = effect_base(name)
    s.bone("bubble", "root")
    s.slot("glow", "bubble", "glow", hexcolor(color, 0.5), "additive", width=40, height=40)
    s.slot("ring", "bubble", "ring", hexcolor(color), width=36, height=36)
    fade = keys(["color"], [(0, hexcolor(color)), (d * 0.7, hexcolor(color)), (d, hexcolor(color, 0))])
    s.anim("play", bones={"bubble": {"translate": keys(["x", "y"], [(0, 0, 0), (d * 0.5, 12, 70), (d, -6, 140)], EASE_IN_OUT)}},
           slots={"ring": {"color": fade}})
    return s


def loading(name, color, names, d=1.0, dots=8):
    s = effect_base(name)
    slots = {}
    for i in range(dots):
        b = "dot%d" % i
        angle = 90 - i * 360.0 / dots
        s.bone(b, "root", x=round(28 * math.cos(math.radians(angle)), 3), y=round(28 * math.sin(math.radians(angle)), 3))
        s.slot(b, b, "dot", hexcolor(color, 0.25), width=12, height=12)
        t = d * i / dots
        rows = [(0, hexcolor(color, 0.25 + 0.75 * ((dots - i) % dots) / dots))]
        rows += [(t, hexcolor(color)), (d, hexcolor(color, 0.25 + 0.75 * ((dots - i) % dots) / dots))]
        rows = sorted({r[0]: r for r in rows}.values())
        slots[b] = {"color": keys(["color"], rows)}
    for n in names:
        s.anim(n, slots=slots)
    return s


def hopping_pearls(name, colors, names, d=0.9):
    """Three pearls hopping in turn in a row: a waiting figure that does not look like the
    ring spinner shown under it."""
    s = effect_base(name)
    bones = {}
    for i, color in enumerate(colors):
        b = "pearl%d" % i
        s.bone(b, "root", x=(i - 1) * 34, y=0)
        s.slot(b, b, "dot", hexcolor(color), width=26, height=26)
        t = d * i / len(colors)
        rows = [(0, 0, 0), (t, 0, 0), (t + d / 6, 0, 22), (t + d / 3, 0, 0), (d, 0, 0)]
        rows = sorted({r[0]: r for r in rows}.values())
        bones[b] = {"translate": keys(["x", "y"], rows, EASE_IN_OUT)}
    for n in names:
        s.anim(n, bones=bones)
    return s


def banner(name, color):
    s = spin(name, color, 1.0, 12, names=())
    s.bone("ring", "root")
    s.slot("ring", "ring", "ring", hexcolor(color), width=120, height=120)
    s.anim("play", bones={"root": scale_keys([(0, 0.2, 0.2), (0.4, 1.1, 1.1), (0.6, 1, 1)], EASE_OUT)})
    s.anim("play2", bones={"root": scale_keys([(0, 1, 1), (0.5, 1.2, 1.2)], EASE_IN)},
           slots={k: {"color": keys(["color"], [(0, hexcolor(color)), (0.5, hexcolor(color, 0))])}
                  for k in ["glow", "ring"]})
    return s


def smog(name, color, d=2.0):
    s = effect_base(name)
    bones = {}
    for i, (x, y) in enumerate([(-30, 0), (25, 10), (0, -20), (10, 25)]):
        b = "puff%d" % i
        s.bone(b, "root", x=x, y=y)
        s.slot(b, b, "glow", hexcolor(color, 0.85), width=110, height=110)
        bones[b] = {"translate": keys(["x", "y"], [(0, 0, 0), (d / 2, -y * 0.3, x * 0.3), (d, 0, 0)], EASE_IN_OUT)}
    s.anim("play", bones=bones)
    return s


def skill_effect_names():
    """The cast and hit skeletons the sample skill table names, sorted."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "server", "data", "definitions",
                        "SkillDefinition.json")
    with open(path, encoding="utf-8") as f:
        rows = json.load(f)["SkillDefinition"]
    names = set()
    for row in rows:
        for column in ("SkillStarterAnimation", "SkillTargetAnimation"):
            if row.get(column):
                names.add(row[column])
    return sorted(names)


def skill_colour(name):
    n = sum(ord(ch) * (i + 1) for i, ch in enumerate(name))
    return (120 + n % 136, 120 + (n // 7) % 136, 120 + (n // 49) % 136)


def main():
    os.makedirs(OUT, exist_ok=True)
    figure_atlas = make_page("spine_figures.png", FIGURE_PARTS, 128)
    effect_atlas = make_page("spine_effects.png", EFFECT_PARTS, 160)

    figures = [
        figure("hero0001", *OTHER_FIGURES["hero0001"]),
        figure("hero0002", (200, 60, 60), (230, 190, 150), (245, 210, 175)),
        figure("hero0003", (90, 170, 90), (220, 180, 140), (240, 200, 165)),
        figure("monster0001", *OTHER_FIGURES["monster0001"]),
        figure("scene0007", (200, 150, 60), (240, 200, 160), (250, 215, 180)),
        figure("scene0044", (120, 80, 170), (230, 190, 150), (245, 210, 175)),
        figure("scene0063", (60, 160, 180), (240, 200, 160), (250, 215, 180)),
    ] + [figure(name, *colours, monster=name.startswith("monster_")) for name, colours in SAMPLE_FIGURES.items()]
    effects = [burst(n, c) for n, c in [
        ("xiaoshi", (255, 240, 160)), ("zhuzibaozha", (255, 150, 60)), ("selfboom", (255, 90, 40)),
        ("explode", (255, 200, 80)), ("brokeshield", (180, 200, 255)), ("xixuegongji", (220, 40, 60)),
        ("xixuebeiji", (160, 20, 40)), ("jianshang", (120, 200, 255)), ("shanbi", (230, 230, 230)),
        ("fuhuo", (255, 250, 200)), ("huifu", (120, 255, 140)), ("zhuzihuifu", (120, 255, 140)),
        ("gold_drop", (255, 215, 0)), ("juji", (255, 60, 60)), ("fushi", (150, 220, 60)),
        ("jinengshifang", (180, 120, 255)), ("lvup", (255, 230, 120)),
        ("flamespread1", (255, 120, 30)), ("flamespread2", (255, 120, 30)), ("doupeng", (100, 100, 140)),
        ("gethero", (255, 220, 140)), ("jingu", (150, 220, 255)), ("eff_wind", (200, 255, 230)),
        ("toutianhuanri", (255, 255, 220)),
    ]]
    effects += [lit_star("eff_star", (255, 240, 120), (255, 210, 60))]
    # The default missile: a dark ball turning while it flies (looped) and its burst on the target.
    effects += [spin("darkballgongji", (140, 70, 220), 0.5, 6), burst("darkballbeiji", (140, 70, 220))]
    # The result windows' light turns behind their banners: it reaches 60 points, within a banner
    # and the window's rim above it.
    effects += [spin("zhuanguang_win", (255, 230, 140), size=0.5), spin("zhaohuan", (200, 150, 255)),
                spin("meihuo", (255, 120, 200)), spin("jinzhongzhao", (255, 210, 90), 1.5, 6)]
    # The role's looping status overlays: the defence-up shield, the five block shields and the
    # skill-ready glow in front of and behind the figure.
    effects += [spin("zhuandun", (200, 200, 210)), spin("hongdun", (230, 60, 60)), spin("lvdun", (70, 200, 90)),
                spin("laidun", (70, 120, 230)), spin("zidun", (170, 80, 220)), spin("huandu", (240, 210, 60)),
                spin("effcooldown_guang_up", (255, 250, 180), 1.0, 6), spin("effcooldown_guang_down", (255, 230, 120))]
    # The fight screen's skill effects (critical, combo, behead, splash, life drain, armour break).
    effects += [burst(n, c) for n, c in [
        ("baoji", (255, 90, 40)), ("lianji", (255, 220, 80)), ("zhanshou", (200, 40, 40)),
        ("jianshe", (120, 200, 255)), ("xixue", (200, 30, 90)), ("pojia", (180, 180, 190)),
    ]]
    # The sample tables' ember missile and its hit, and every skill's cast and hit effect.
    effects += [spin("bullet_ember", (255, 130, 40), 0.5, 6), burst("hit_ember", (255, 130, 40))]
    effects += [burst(n, skill_colour(n)) for n in skill_effect_names()]
    # The zombie defence's pearl shields: defence up and the five element halvings.
    effects += [spin(n, c, 1.0, 6) for n, c in [
        ("denfense_pu", (220, 220, 230)), ("denfense_huo", (255, 110, 40)), ("denfense_shui", (70, 150, 255)),
        ("denfense_mu", (90, 210, 90)), ("denfense_guang", (255, 240, 140)), ("denfense_an", (160, 90, 220)),
    ]]
    effects += [pointer("finger", (255, 255, 255)), gunsight("aim", (255, 70, 70)), bubble("circle", (160, 220, 255)),
                banner("round", (255, 210, 120)), smog("smog", (70, 70, 80)),
                loading("loading", (255, 255, 255), ["play", "loading"]),
                hopping_pearls("animation0042", [(230, 80, 70), (90, 200, 100), (80, 140, 240)], ["loading", "play"])]
    for s in figures:
        s.write(figure_atlas)
    for s in effects:
        s.write(effect_atlas)
    print("wrote %d skeletons to %s" % (len(figures) + len(effects), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
