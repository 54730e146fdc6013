"""Pictures for every image the sample definition tables name (hero portraits, goods, skill,
monster and other icons), and for the few the program names itself, that no other part of
artgen draws, into images/.

The names are read from the stand-in server's sample tables, so a row added there gets its
picture on the next build. A row's table, name and type say what it shows (a hero's face, a
book, a key, a gene...); each kind has one grey template drawn once, and a name's picture is
that template tinted with a colour taken from the name, so two icons of one kind differ and the
same name always gives the same bytes."""
import json
import math
import os
import zlib

import artgen
import lettering
from gameart import tinted
from raster import Canvas, in_rounded

TABLE_DIRS = [os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "server", "data", p)
              for p in ("definitions", os.path.join("worldmap", "definitions"))]

# How the pictures of a table's image columns are chosen: table -> {column: (template, width,
# height)}. Columns not listed but naming a ".png" get the tile at 64 x 64. Heroes, monsters and
# speakers are faces; goods, cards and other items show what they are.
TABLE_KINDS = {
    "HeroDefinition": {"SmallIcon": ("portrait", 64, 64), "LargeIcon": ("portrait", 96, 128),
                       "PieceIcon": ("piece", 64, 64)},
    "MonsterDefinition": {"MonsterIcon": ("portrait", 64, 64)},
    "UserGuideStepDefinition": {"SpeakerIcon": ("portrait", 64, 64)},
    "ExpCardDefinition": {"SmallIcon": ("book", 64, 64)},
    "SubGoodsDefinition": {"SmallIcon": ("loaf", 64, 64)},
    "GoodsDefinition": {"GoodsIcon": ("stone", 64, 64)},
    "SymbolDefinition": {"SymbolIcon": ("rune", 64, 64)},
    "SkillDefinition": {"SkillIcon": ("skill", 64, 64), "SkillAnimationIcon": ("skill", 64, 64)},
    "EquipPropDefinition": {"EquipSmallIcon": ("arms", 64, 64), "EquipLargeIcon": ("arms", 64, 64)},
    "DepositDefinition": {"DepositIcon": ("diamond", 64, 64)},
    "GiftDefinition": {"Icon": ("gift", 64, 64)},
    "AchievementDefinition": {"AchievementIcon": ("star", 64, 64)},
    # A chapter of the world map is an island drawn at the size the map shows it.
    "TNWorldMap": {"SceneIcon": ("island", 460, 560)},
}

# An item's own name can say what it is (a potion, a key, a gene...): the first entry with a word
# in the name gives the template. The skill table only listens to the words of its own list, so
# a skill named after a stone wall stays a skill's star.
ITEM_WORDS = [
    # A gene is a helix whatever skill it carries (基因·甘露 is no drop).
    (("基因",), "helix"),
    (("钻石",), "diamond"), (("金币",), "coin"), (("经验",), "book"), (("药", "剂"), "bottle"),
    (("甘露",), "drop"), (("羽",), "feather"), (("面包", "饼", "肉", "果"), "loaf"), (("钥",), "key"),
    (("符文",), "rune"), (("刃", "剑", "矛", "枪", "刀"), "sword"), (("盾",), "shield"),
    (("石", "晶"), "stone"),
]
NAME_WORDS = {
    "GoodsDefinition": ("GoodsName", ITEM_WORDS),
    "SubGoodsDefinition": ("SubGoodsName", ITEM_WORDS),
    "SkillDefinition": ("SkillName", [(("甘露",), "drop")]),
}

# A goods row's kind when its name says nothing: 11 and 12 remould stones and their pieces, 13
# and 14 genes and theirs, 15 team equipment, 16 pieces of other goods (the windows mark pieces).
GOODS_TYPE_KINDS = {11: "stone", 12: "stone", 13: "helix", 14: "helix", 15: "arms", 16: "piece"}

# Kinds whose colour says what they are, whatever their name: gold coins and blue diamonds.
KIND_TINTS = {"coin": (250, 196, 60), "diamond": (120, 200, 255)}


# Images the program names itself and no other part of artgen draws: (name, template, w, h).
CODE_IMAGES = [
    ("FriendIcon.png", "portrait", 48, 48),
    ("Lottery_Icon_Exp.png", "book", 64, 64),
    ("Lottery_Icon_GoldDragon.png", "coin", 64, 64),
    ("Lottery_Icon_Hero.png", "portrait", 64, 64),
    ("Lottery_Icon_Hero_Chips.png", "piece", 64, 64),
    ("Lottery_Icon_Power.png", "loaf", 64, 64),  # the dial's food, which gives stamina
    ("Lottery_Icon_Skill.png", "skill", 64, 64),
    ("pearlBlock.png", "tile", 64, 64),
    ("bomb_6.png", "star", 64, 64),
    ("recommend.png", "star", 48, 48),
] + [("bomb_%d%s.png" % (kind, suffix), "star", 64, 64)
     for kind in (1, 3, 4) for suffix in [""] + ["_%d" % colour for colour in range(1, 6)]] + [
    # Players' photos (the chat's senders) and the lottery dial's sectors before a draw.
    ("littlecard%04d.png" % n, "portrait", 64, 64) for n in range(1, 7)
] + [
    ("indexBG%d.png" % n, "tile", 40, 40) for n in range(1, 5)
] + [
    ("hero_status.png", "tile", 80, 30),
] + [("heroText%s%d.png" % (state, n), "tile", 28, 28) for state in ("Select", "Normal") for n in range(1, 7)] + [
    ("Frame_Item_00.png", "tile", 220, 28), ("Frame_Item_01.png", "tile", 220, 28),
    # (the day states "HaveGeted.png" and "OutOfDate.png" are drawn below as stamps)
    ("hot_Running.png", "star", 100, 30), ("soonToStart.png", "tile", 100, 30), ("haveEnded.png", "tile", 100, 30),
    # The resolve preview's experience icon (the storage goods window's captions are drawn below).
    ("Icon_Exp.png", "book", 64, 64),
] + [
    # The activity windows' award frames and goal beads.
    ("littlecard_frame_%s.png" % kind, "tile", 64, 64) for kind in ("piece", "exp", "skill", "symbol")
] + [("%s_%s.png" % (prefix, bead), "star", 40, 40) for prefix in ("pearl", "InsAct_Bead")
     for bead in ("water", "fire", "wood", "light", "dark", "heart")] + [
    # The old town's buildings (the instance building has no picture) and the head's mask.
    ("Building%s_%s.png" % (name, state), "tile", 240, 160)
    for name in ("Achievement", "Arena", "CardTeam", "Friend", "Guild", "HeroCollege", "IronForge", "Lottery",
                 "MailBox", "Refinery", "ReliefTroops", "ResearchLab", "Shop", "Storage", "SignIn")
    for state in ("Normal", "Selected")
] + [
    ("stencile.png", "tile", 80, 80),
] + [
    # The friend troop picker's page dots, dim and lit.
    ("PageDot00.png", "tile", 20, 20), ("PageDot01.png", "star", 20, 20),
]


# Goods the window gallery adds to the sample tables (a gene, and a remould stone with its pieces)
# name these pictures: (name, template, w, h).
GALLERY_GOODS = [("goods_1311.png", "helix", 64, 64), ("goods_1111.png", "stone", 64, 64)]


def mark(right):
    """The register window's field marks, and the chosen mark of the hero lists: a green tick or a
    red cross in a white line and a dark rim, so the mark reads on a portrait of its own colour as
    on paper."""
    img = Canvas(32, 32)
    if right:
        shape, colour = [(5, 17), (9.5, 12.5), (14, 17.5), (25, 6.5), (29.5, 11), (14, 26.5)], (60, 190, 80, 255)
    else:
        shape, colour = [(6, 9.5), (9.5, 6), (16, 12.5), (22.5, 6), (26, 9.5), (19.5, 16), (26, 22.5), (22.5, 26),
                         (16, 19.5), (9.5, 26), (6, 22.5), (12.5, 16)], (220, 60, 60, 255)
    # The shape drawn over copies of itself moved round it: the outer copies make the rim.
    for width, rim in ((2.6, (20, 30, 20, 255)), (1.3, (255, 255, 255, 255))):
        for a in range(0, 360, 30):
            dx, dy = width * math.cos(math.radians(a)), width * math.sin(math.radians(a))
            img.polygon([(x + dx, y + dy) for x, y in shape], rim)
    img.polygon(shape, colour)
    return img


def action_caption(action, width=100, height=30):
    """The storage goods window's button caption: the word 使用 to use the goods, as the remould
    window's button reads, and a gold coin to sell it."""
    img = Canvas(width, height)
    cx, cy = width / 2.0, height / 2.0
    if action == "use":
        # White in the game's font over a dark rim, as the other windows' button labels read.
        lettering.write_word(img, "使用", 24, cx, cy, (255, 255, 255, 255), (30, 40, 70, 255), 2.0)
    else:
        img.circle(cx, cy, 13, (150, 90, 20, 255))
        img.circle(cx, cy, 11, (250, 200, 60, 255))
        img.circle(cx - 3, cy - 3, 4, (255, 240, 170, 255))
    return img


# The team equipment windows' button and prompt captions: name -> (bar colour, sign). A button's
# caption is a sign a player reads without words; the skill list's two states of a gene are
# words, since a sign alone (a tick, a piece and two empty places) does not say which state.
EQUIP_CAPTIONS = {"Text_Equip.png": ((70, 120, 200), "shield"), "Text_Source.png": ((70, 120, 200), "lens"),
                  "Text_Compound.png": ((60, 150, 80), "merge"), "Text_ReadyCompound.png": ((60, 150, 80), "可合成"),
                  "Text_PieceNotEnough.png": ((110, 110, 120), "碎片不足")}


def equip_caption(colour, sign, width=100, height=30):
    img = Canvas(width, height)
    img.rounded(0, 0, width, height, 10, (30, 30, 40, 255))
    img.rounded(2, 2, width - 2, height - 2, 8, (*colour, 255))
    cx, cy = width / 2.0, height / 2.0
    white = (255, 255, 255, 255)
    if sign == "shield":
        img.polygon([(cx - 9, cy - 10), (cx + 9, cy - 10), (cx + 9, cy), (cx, cy + 11), (cx - 9, cy)], white)
    elif sign == "lens":
        img.ring(cx - 3, cy - 3, 8, 3, white)
        img.polygon([(cx + 2, cy + 4), (cx + 5, cy + 1), (cx + 12, cy + 8), (cx + 9, cy + 11)], white)
    elif sign == "merge":
        img.rounded(cx - 22, cy - 6, cx - 10, cy + 6, 2, white)
        img.rounded(cx + 10, cy - 6, cx + 22, cy + 6, 2, white)
        img.rounded(cx - 7, cy - 2, cx + 7, cy + 2, 1, white)
        img.rounded(cx - 2, cy - 7, cx + 2, cy + 7, 1, white)
    else:
        # A word, in the game's font, white over a rim of the bar's dark edge.
        lettering.write_word(img, sign, 19, cx, cy, white, (30, 30, 40, 255), 1.2)
    return img


def day_stamp(claimed, width=110, height=56):
    """A day's state on the seven-day gift list: a green stamp with a tick once claimed, a grey
    one with a cross once missed, so neither reads as a button."""
    img = Canvas(width, height)
    img.rounded(0, 0, width, height, 12, (40, 40, 40, 255))
    img.rounded(3, 3, width - 3, height - 3, 10, (70, 160, 80, 255) if claimed else (120, 120, 120, 255))
    cx, cy = width / 2.0, height / 2.0
    if claimed:
        tick = [(-11, 1), (-6, -4), (-2, 1), (9, -11), (13, -6), (-2, 11)]
        img.polygon([(cx + x * 1.3, cy + y * 1.3) for x, y in tick], (255, 255, 255, 255))
    else:
        cross = [(-11, -7), (-7, -11), (0, -4), (7, -11), (11, -7), (4, 0), (11, 7), (7, 11), (0, 4), (-7, 11),
                 (-11, 7), (-4, 0)]
        img.polygon([(cx + x * 1.2, cy + y * 1.2) for x, y in cross], (255, 255, 255, 255))
    return img


def again_badge(times, width=72, height=40):
    """The lottery reward window's draw-again mark: a gold badge reading x1 or x10."""
    img = Canvas(width, height)
    img.rounded(0, 0, width, height, 10, (150, 90, 20, 255))
    img.rounded(3, 3, width - 3, height - 3, 8, (240, 190, 70, 255))
    glyphs = [artgen.number_glyph(c, (255, 250, 230), (255, 220, 120), (110, 50, 0), 26) for c in str(times)]
    cross = 14
    x = (width - cross - sum(g.w for g in glyphs)) // 2
    y = (height - 26) // 2
    cy = height / 2.0
    for a, b in (((x + 2, cy - 5), (x + 12, cy + 5)), ((x + 2, cy + 5), (x + 12, cy - 5))):
        dx, dy = (1.6, 1.6) if a[1] < b[1] else (1.6, -1.6)
        img.polygon([(a[0] - dx, a[1] + dy), (a[0] + dx, a[1] - dy), (b[0] + dx, b[1] - dy), (b[0] - dx, b[1] + dy)],
                    (110, 50, 0, 255))
    x += cross
    for g in glyphs:
        # Laid over the badge, not copied in: a glyph's clear pixels must leave the gold below.
        for gy in range(g.h):
            for gx in range(g.w):
                r, gr, b, a = g.pixel(gx, gy)
                img.over(x + gx, y + gy, (r, gr, b, 255), a / 255.0)
        x += g.w - 2
    return img


def chat_item_bg(width=240, height=48):
    """The world message's row in the chat list: warm light paper in a thin gold line, so the
    list's dark brown text reads on it."""
    img = Canvas(width, height)
    img.rounded(0, 0, width, height, 10, (196, 150, 70, 255))
    artgen.shade(img, in_rounded(2, 2, width - 2, height - 2, 8),
                 lambda x, y: artgen.mix((255, 236, 196), (240, 214, 160), y / float(height)))
    return img


def switch(on):
    """The player page's on/off switches: a green track with the knob right, or a grey one with it left."""
    img = Canvas(72, 36)
    img.rounded(0, 0, 72, 36, 18, (60, 170, 80, 255) if on else (130, 130, 130, 255))
    img.circle(54 if on else 18, 18, 14, (250, 250, 250, 255))
    return img


def empty_slot(size=64):
    """The picture of a card slot nothing fills yet: a shallow well with a dashed outline, light on
    paper and on the dark panels alike, with nothing in it."""
    img = Canvas(size, size)
    img.rounded(2, 2, size - 2, size - 2, 8, (0, 0, 0, 70))
    dash, gap, inset, thick = 6.0, 4.0, 9.0, 2.0
    span = size - 2 * inset
    at = 0.0
    while at < span:
        end = min(at + dash, span)
        for x0, y0, x1, y1 in ((inset + at, inset, inset + end, inset + thick),
                               (inset + at, size - inset - thick, inset + end, size - inset),
                               (inset, inset + at, inset + thick, inset + end),
                               (size - inset - thick, inset + at, size - inset, inset + end)):
            img.rounded(x0, y0, x1, y1, 0, (255, 255, 255, 150))
        at += dash + gap
    return img


def lottery_dial(size=360):
    """The lottery dial: six coloured sectors in a gold rim."""
    import math
    img = Canvas(size, size)
    c = size / 2.0
    img.circle(c, c, c - 1, (205, 170, 90, 255))
    colours = [(200, 80, 80), (220, 150, 60), (90, 170, 90), (70, 130, 210), (150, 90, 200), (220, 200, 80)]
    r = c - 8
    for s, colour in enumerate(colours):
        points = [(c, c)] + [(c + r * math.sin(math.radians(60 * s + a)), c - r * math.cos(math.radians(60 * s + a)))
                             for a in range(0, 61, 5)]
        img.polygon(points, colour + (255,))
    img.circle(c, c, size * 0.12, (205, 170, 90, 255))
    return img


def _row_kind(table, row, default, least_exp):
    """(kind the row's name gives or None, kind its type or table gives) of one row."""
    named = None
    if table in NAME_WORDS:
        column, words = NAME_WORDS[table]
        name = row.get(column)
        name = name if isinstance(name, str) else ""
        named = next((kind for keys, kind in words if any(k in name for k in keys)), None)
    typed = default
    if table == "GoodsDefinition":
        typed = GOODS_TYPE_KINDS.get(row.get("GoodsType"), default)
    elif table == "ExpCardDefinition":
        # The cards worth more than the least of them are the big books.
        exp = row.get("BaseExperience")
        typed = "bigbook" if isinstance(exp, (int, float)) and least_exp is not None and exp > least_exp else "book"
    return named, typed


def table_images(folders=None):
    """(column, image name, template, width, height) of every ".png" value in the sample tables,
    sorted, unique by name. The first table and column naming an image decide its size and
    template; the template follows what every row of that table naming the image is (by name,
    else by type), or the column's own when the rows disagree."""
    found = {}
    for folder in TABLE_DIRS if folders is None else folders:
        if not os.path.isdir(folder):
            continue
        for file_name in sorted(os.listdir(folder)):
            if not file_name.endswith(".json"):
                continue
            with open(os.path.join(folder, file_name), encoding="utf-8") as f:
                data = json.load(f)
            for table, rows in data.items() if isinstance(data, dict) else []:
                rows = [row for row in rows if isinstance(row, dict)] if isinstance(rows, list) else []
                exps = [row["BaseExperience"] for row in rows if isinstance(row.get("BaseExperience"), (int, float))]
                least_exp = min(exps) if exps else None
                for row in rows:
                    for column, value in row.items():
                        if isinstance(value, str) and value.endswith(".png") and "/" not in value:
                            entry = found.setdefault(value, (table, column, []))
                            if entry[:2] == (table, column):
                                entry[2].append((row, least_exp))
    out = []
    for name, (table, column, rows) in found.items():
        default, w, h = TABLE_KINDS.get(table, {}).get(column, ("tile", 64, 64))
        kinds = [_row_kind(table, row, default, least_exp) for row, least_exp in rows]
        named = {k[0] for k in kinds}
        typed = {k[1] for k in kinds}
        if len(named) == 1 and None not in named:
            kind = named.pop()
        elif len(typed) == 1:
            kind = typed.pop()
        else:
            kind = default
        out.append((column, name, kind, w, h))
    return sorted(out)


# The eight directions an outline is drawn in around a shape before the shape itself.
AROUND = [(math.cos(a * math.pi / 4), math.sin(a * math.pi / 4)) for a in range(8)]
EDGE = (70, 70, 70, 255)


def outlined(img, points, fill, edge=1.6):
    """A polygon in a dark edge: the outline drawn shifted all round, then the shape."""
    for dx, dy in AROUND:
        img.polygon([(x + dx * edge, y + dy * edge) for x, y in points], EDGE)
    img.polygon(points, fill)


def bar(a, b, width):
    """The four corners of a straight bar of the width from point a to point b."""
    length = math.hypot(b[0] - a[0], b[1] - a[1]) or 1.0
    nx, ny = -(b[1] - a[1]) / length * width / 2.0, (b[0] - a[0]) / length * width / 2.0
    return [(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny), (b[0] - nx, b[1] - ny), (a[0] - nx, a[1] - ny)]


def arc(cx, cy, rx, ry, start, stop, steps=24):
    """Points on an ellipse from angle start to stop (degrees, 0 to the right, clockwise on screen)."""
    return [(cx + rx * math.cos(math.radians(start + (stop - start) * i / steps)),
             cy + ry * math.sin(math.radians(start + (stop - start) * i / steps))) for i in range(steps + 1)]


def sword(img, ox, oy, size, turn=1):
    """A sword pointing up and right (turn -1: up and left) from its guard at (ox, oy): blade,
    cross guard, grip and pommel."""
    grey = lambda v: (v, v, v, 255)  # noqa: E731
    d = math.sqrt(0.5)
    at = lambda s, t: (ox + turn * size * (s + t) * d, oy + size * (t - s) * d)  # noqa: E731
    outlined(img, [at(0, -0.065), at(0.46, -0.065), at(0.56, 0), at(0.46, 0.065), at(0, 0.065)], grey(245))
    img.polygon(bar(at(0.03, 0), at(0.46, 0), 1.6), grey(190))
    outlined(img, [at(-0.22, -0.04), at(0, -0.04), at(0, 0.04), at(-0.22, 0.04)], grey(120))
    outlined(img, [at(-0.03, -0.19), at(0.03, -0.19), at(0.03, 0.19), at(-0.03, 0.19)], grey(170))
    px, py = at(-0.26, 0)
    img.circle(px, py, size * 0.075, EDGE)
    img.circle(px, py, size * 0.05, grey(170))


def shield(img, x0, y0, x1, y1):
    """A shield with a rim and a cross filling the box: flat on top, round to a point below."""
    grey = lambda v: (v, v, v, 255)  # noqa: E731
    cx, rx, ry, cy = (x0 + x1) / 2.0, (x1 - x0) / 2.0, (y1 - y0) * 0.6, y0 + (y1 - y0) * 0.4

    def outline(inset):
        sides = [(cx + (rx - inset) * math.cos(math.radians(a)), cy + (ry - inset) * math.sin(math.radians(a)))
                 for a in range(0, 181, 10)]
        return [(x0 + inset, y0 + inset), (x1 - inset, y0 + inset)] + sides
    outlined(img, outline(0), grey(165))
    inset = rx * 0.2
    img.polygon(outline(inset), grey(240))
    bw, bottom = rx * 0.14, y1 - inset * 1.4
    img.polygon([(cx - bw, y0 + inset), (cx + bw, y0 + inset), (cx + bw, bottom), (cx - bw, bottom)], grey(165))
    img.polygon([(x0 + inset, cy - bw), (x1 - inset, cy - bw), (x1 - inset, cy + bw), (x0 + inset, cy + bw)], grey(165))


def item(img, kind, w, h):
    """Draws an item's picture over the tile: shapes in light greys in a dark edge, so the tint
    keeps them readable. Returns False for a kind it does not know."""
    grey = lambda v: (v, v, v, 255)  # noqa: E731
    cx = w / 2.0
    P = lambda fx, fy: (w * fx, h * fy)  # noqa: E731
    if kind in ("book", "bigbook"):
        # A closed book from the front, its pages showing along the right and the bottom; the big
        # one is larger and thicker, with a ribbon.
        big = kind == "bigbook"
        x0, y0, x1, y1 = (0.18, 0.12, 0.82, 0.84) if big else (0.28, 0.20, 0.72, 0.80)
        pages = 0.07 if big else 0.04
        outlined(img, [P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)], grey(250))
        for i in range(1, 4 if big else 3):
            y = y1 - pages * i / (4 if big else 3)
            img.polygon(bar(P(x0 + pages, y), P(x1, y), 1), grey(190))
        cover = [P(x0, y0), P(x1 - pages, y0), P(x1 - pages, y1 - pages), P(x0, y1 - pages)]
        img.polygon(cover, grey(175))
        img.polygon([P(x0, y0), P(x0 + 0.08, y0), P(x0 + 0.08, y1 - pages), P(x0, y1 - pages)], grey(115))
        mid = (x0 + 0.08 + x1 - pages) / 2.0
        img.polygon(artgen.star_points(w * mid, h * (y0 + (y1 - y0) * 0.38), w * 0.11, w * 0.045), grey(250))
        img.polygon([P(mid - 0.11, y0 + (y1 - y0) * 0.66), P(mid + 0.11, y0 + (y1 - y0) * 0.66),
                     P(mid + 0.11, y0 + (y1 - y0) * 0.66 + 0.05), P(mid - 0.11, y0 + (y1 - y0) * 0.66 + 0.05)],
                    grey(235))
        if big:
            outlined(img, [P(0.62, y1 - 0.02), P(0.70, y1 - 0.02), P(0.70, 0.95), P(0.66, 0.91), P(0.62, 0.95)],
                     grey(140), 1.2)
    elif kind == "loaf":
        # A loaf of bread: a domed top with three cuts over a flat base.
        dome = arc(cx, h * 0.52, w * 0.34, h * 0.26, 180, 360) + [P(0.84, 0.74), P(0.16, 0.74)]
        outlined(img, dome, grey(215))
        img.polygon(arc(cx, h * 0.52, w * 0.30, h * 0.21, 180, 360), grey(245))
        img.polygon([P(0.16, 0.62), P(0.84, 0.62), P(0.84, 0.74), P(0.16, 0.74)], grey(170))
        for fx in (0.34, 0.5, 0.66):
            img.polygon(bar(P(fx - 0.05, 0.48), P(fx + 0.04, 0.36), w * 0.05), grey(150))
    elif kind == "key":
        # A key lying across: a round bow with a hole, the shaft and two teeth.
        outlined(img, bar(P(0.42, 0.44), P(0.86, 0.44), h * 0.10), grey(240))
        outlined(img, [P(0.66, 0.44), P(0.73, 0.44), P(0.73, 0.64), P(0.66, 0.64)], grey(240))
        outlined(img, [P(0.78, 0.44), P(0.85, 0.44), P(0.85, 0.58), P(0.78, 0.58)], grey(240))
        img.polygon(bar(P(0.42, 0.44), P(0.85, 0.44), h * 0.10), grey(240))
        img.circle(w * 0.30, h * 0.44, w * 0.19, EDGE)
        img.circle(w * 0.30, h * 0.44, w * 0.165, grey(240))
        img.circle(w * 0.30, h * 0.44, w * 0.07, EDGE)
        img.circle(w * 0.30, h * 0.44, w * 0.05, grey(200))
    elif kind == "drop":
        # A drop: a point at the top over a round body, with a shine.
        d, r, cy = h * 0.46, w * 0.25, h * 0.62
        turn = math.degrees(math.acos(r / d))
        outlined(img, [(cx, cy - d)] + arc(cx, cy, r, r, -90 + turn, 270 - turn, 32), grey(235))
        img.ellipse(cx - w * 0.09, cy - h * 0.02, w * 0.05, h * 0.09, grey(255))
    elif kind == "feather":
        # A feather laid slantwise: the vane about a darker quill.
        a, b = P(0.26, 0.86), P(0.76, 0.14)
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        ux, uy = (b[0] - a[0]) / length, (b[1] - a[1]) / length
        left, right = [], []
        for i in range(21):
            t = 0.18 + 0.82 * i / 20.0
            half = w * 0.15 * max(0.0, math.sin(math.pi * (t - 0.18) / 0.82)) ** 0.7
            px, py = a[0] + ux * length * t, a[1] + uy * length * t
            left.append((px - uy * half, py + ux * half))
            right.append((px + uy * half, py - ux * half))
        outlined(img, left + right[::-1], grey(240))
        for t in (0.45, 0.62, 0.78):
            px, py = a[0] + ux * length * t, a[1] + uy * length * t
            img.polygon(bar((px, py), (px + uy * w * 0.12 - ux * 6, py - ux * w * 0.12 - uy * 6), 1.2), grey(185))
        img.polygon(bar(a, (a[0] + ux * length * 0.96, a[1] + uy * length * 0.96), 2.2), grey(120))
    elif kind == "stone":
        # A cut crystal: a long six-sided stone, lit on the right.
        outlined(img, [P(0.5, 0.12), P(0.74, 0.30), P(0.74, 0.70), P(0.5, 0.88), P(0.26, 0.70), P(0.26, 0.30)],
                 grey(225))
        img.polygon([P(0.5, 0.12), P(0.26, 0.30), P(0.26, 0.70), P(0.5, 0.88)], grey(160))
        img.polygon([P(0.5, 0.12), P(0.57, 0.30), P(0.57, 0.70), P(0.5, 0.88), P(0.43, 0.70), P(0.43, 0.30)],
                    grey(250))
        img.polygon(bar(P(0.63, 0.36), P(0.63, 0.52), w * 0.04), grey(255))
    elif kind == "helix":
        # A gene: two twisted strands joined by rungs.
        steps = 40
        strands = [[(cx + side * w * 0.19 * math.sin(2 * math.pi * 1.25 * i / steps), h * (0.14 + 0.72 * i / steps))
                    for i in range(steps + 1)] for side in (1, -1)]
        for i in range(2, steps, 4):
            (x0, y), (x1, _) = strands[0][i], strands[1][i]
            if abs(x1 - x0) > w * 0.08:
                img.polygon(bar((x0, y), (x1, y), 2.4), grey(140))
        for strand, fill in zip(strands, (grey(250), grey(190))):
            for x, y in strand:
                img.circle(x, y, w * 0.065, EDGE)
            for x, y in strand:
                img.circle(x, y, w * 0.045, fill)
    elif kind == "sword":
        sword(img, w * 0.36, h * 0.64, w)
    elif kind == "shield":
        shield(img, w * 0.20, h * 0.16, w * 0.80, h * 0.88)
    elif kind == "arms":
        # Team equipment, whatever it is: a shield over two crossed swords.
        sword(img, w * 0.35, h * 0.65, w * 1.1)
        sword(img, w * 0.65, h * 0.65, w * 1.1, -1)
        shield(img, w * 0.32, h * 0.28, w * 0.68, h * 0.80)
    elif kind == "rune":
        # A rune: a rounded stone with a sign cut into it.
        img.rounded(w * 0.22, h * 0.12, w * 0.78, h * 0.88, w * 0.2, EDGE)
        img.rounded(w * 0.25, h * 0.15, w * 0.75, h * 0.85, w * 0.18, grey(225))
        img.rounded(w * 0.29, h * 0.19, w * 0.71, h * 0.81, w * 0.15, grey(240))
        for a, b in ((P(0.43, 0.28), P(0.43, 0.74)), (P(0.43, 0.30), P(0.60, 0.42)), (P(0.43, 0.46), P(0.60, 0.58))):
            img.polygon(bar(a, b, w * 0.07), grey(75))
    elif kind == "bottle":
        # A potion: a round flask with a stoppered neck and a shine.
        img.rounded(cx - w * 0.11, h * 0.11, cx + w * 0.11, h * 0.38, 3, EDGE)
        img.circle(cx, h * 0.6, w * 0.29, EDGE)
        img.rounded(cx - w * 0.08, h * 0.14, cx + w * 0.08, h * 0.38, 2, grey(165))
        img.circle(cx, h * 0.6, w * 0.265, grey(245))
        img.rounded(cx - w * 0.11, h * 0.11, cx + w * 0.11, h * 0.19, 2, grey(120))
        img.circle(cx - w * 0.09, h * 0.52, w * 0.06, grey(255))
    elif kind == "skill":
        # A skill: a bright star in a dark edge with a raised middle.
        outlined(img, artgen.star_points(cx, h / 2.0 + 1, w * 0.38, w * 0.16), grey(250))
        img.polygon(artgen.star_points(cx, h / 2.0 + 1, w * 0.19, w * 0.08), grey(205))
    elif kind == "coin":
        # A coin: a rim round a raised star, with a shine.
        img.circle(cx, h * 0.5, w * 0.34, EDGE)
        img.circle(cx, h * 0.5, w * 0.31, grey(215))
        img.circle(cx, h * 0.5, w * 0.25, grey(245))
        img.polygon(artgen.star_points(cx, h * 0.51, w * 0.15, w * 0.065), grey(185))
        img.ellipse(cx - w * 0.12, h * 0.36, w * 0.05, h * 0.03, grey(255))
    elif kind == "diamond":
        # A cut diamond: a flat crown of facets over a point.
        outline = [P(0.32, 0.20), P(0.68, 0.20), P(0.86, 0.40), P(0.5, 0.86), P(0.14, 0.40)]
        outlined(img, outline, grey(200))
        img.polygon([P(0.32, 0.20), P(0.68, 0.20), P(0.76, 0.40), P(0.24, 0.40)], grey(250))
        img.polygon([P(0.14, 0.40), P(0.5, 0.40), P(0.5, 0.86)], grey(215))
        img.polygon([P(0.5, 0.40), P(0.86, 0.40), P(0.5, 0.86)], grey(160))
        img.polygon([P(0.38, 0.40), P(0.62, 0.40), P(0.5, 0.86)], grey(235))
    elif kind == "piece":
        # A card broken in two along a jagged line, its halves apart: pieces to collect.
        crack = [(0.52, 0.14), (0.45, 0.32), (0.56, 0.50), (0.44, 0.68), (0.50, 0.86)]
        halves = ([(0.20, 0.14)] + crack + [(0.20, 0.86)], [(0.80, 0.14)] + crack + [(0.80, 0.86)])
        for half, (sx, sy), fill in zip(halves, ((-0.04, 0.03), (0.04, -0.03)), (grey(240), grey(215))):
            outlined(img, [P(fx + sx, fy + sy) for fx, fy in half], fill)
        img.circle(w * 0.68, h * 0.40, w * 0.07, grey(170))
        img.polygon([P(0.17, 0.74), P(0.30, 0.60), P(0.40, 0.74)], grey(170))
    else:
        return False
    return True


# An island's land as overlapping ellipses (centre and radii as shares of the picture), kept clear
# of the picture's edges so that no shore is cut where the map ends.
ISLAND_LAND = [(0.50, 0.50, 0.36, 0.36), (0.32, 0.30, 0.22, 0.18), (0.68, 0.32, 0.20, 0.17),
               (0.34, 0.70, 0.22, 0.18), (0.66, 0.70, 0.22, 0.17), (0.50, 0.18, 0.16, 0.10)]
ISLAND_HILLS = [(0.36, 0.34, 0.08, 0.05), (0.62, 0.58, 0.10, 0.06), (0.42, 0.74, 0.07, 0.04)]


def island(w, h):
    """A grey island on a clear ground: a dark shore, the land, lighter hills."""
    img = Canvas(w, h)
    for fx, fy, rx, ry in ISLAND_LAND:
        img.ellipse(fx * w, fy * h, rx * w + 10, ry * h + 10, (120, 120, 120, 255))
    for fx, fy, rx, ry in ISLAND_LAND:
        img.ellipse(fx * w, fy * h, rx * w, ry * h, (200, 200, 200, 255))
    for fx, fy, rx, ry in ISLAND_HILLS:
        img.ellipse(fx * w, fy * h, rx * w, ry * h, (235, 235, 235, 255))
    return img


def template(kind, w, h):
    if kind == "island":
        return island(w, h)
    img = Canvas(w, h)
    grey = lambda v: (v, v, v, 255)  # noqa: E731
    img.rounded(0, 0, w, h, 8, grey(120))
    img.rounded(3, 3, w - 3, h - 3, 6, grey(200))
    cx = w / 2.0
    if item(img, kind, w, h):
        pass
    elif kind == "portrait":
        # A head and shoulders: the face light, the hair and body in the tint.
        img.rounded(cx - w * 0.36, h * 0.62, cx + w * 0.36, h - 3, w * 0.16, grey(150))
        img.circle(cx, h * 0.40, w * 0.24, grey(255))
        img.rounded(cx - w * 0.25, h * 0.13, cx + w * 0.25, h * 0.30, w * 0.08, grey(110))
        img.circle(cx - w * 0.09, h * 0.40, w * 0.035, (30, 30, 30, 255))
        img.circle(cx + w * 0.09, h * 0.40, w * 0.035, (30, 30, 30, 255))
    elif kind == "star":
        img.polygon(artgen.star_points(cx, h / 2.0 + 1, w * 0.38, w * 0.16), grey(250))
    elif kind == "gift":
        # A box under its lid, tied with a light ribbon and a bow on top.
        img.rounded(w * 0.18, h * 0.42, w * 0.82, h * 0.86, 4, grey(150))
        img.rounded(w * 0.12, h * 0.30, w * 0.88, h * 0.44, 4, grey(175))
        img.rounded(cx - w * 0.07, h * 0.30, cx + w * 0.07, h * 0.86, 1, grey(250))
        img.circle(cx - w * 0.12, h * 0.22, w * 0.10, grey(250))
        img.circle(cx + w * 0.12, h * 0.22, w * 0.10, grey(250))
        img.circle(cx, h * 0.26, w * 0.06, grey(230))
    else:
        img.rounded(w * 0.25, h * 0.25, w * 0.75, h * 0.75, w * 0.12, grey(250))
    return img


# The hero college's element tabs wear their element's colour (1 water ... 5 dark, 6 all); the
# pearls of an element have the same hue, so a tab and its heroes' badges match.
ELEMENT_TINTS = {1: (70, 140, 240), 2: (230, 70, 50), 3: (70, 190, 80), 4: (240, 210, 70), 5: (150, 80, 200),
                 6: (220, 220, 220)}
FIXED_TINTS = {"heroText%s%d.png" % (state, n): ELEMENT_TINTS[n] for state in ("Select", "Normal") for n in range(1, 7)}


def tint_of(name):
    if name in FIXED_TINTS:
        return FIXED_TINTS[name]
    # Bright, saturated colours spread by a checksum of the name.
    n = zlib.crc32(name.encode("utf-8"))
    hue = (n % 360) / 60.0
    x = 1 - abs(hue % 2 - 1)
    r, g, b = [(1, x, 0), (x, 1, 0), (0, 1, x), (0, x, 1), (x, 0, 1), (1, 0, x)][int(hue) % 6]
    return tuple(round(60 + 180 * v) for v in (r, g, b))


def figure_tints(folders=None):
    """Image name -> colour for the portraits and pieces of every sample hero whose figure
    tools/make_spine_samples.py draws: the figure's body colour, so a card and the hero it shows
    agree."""
    import make_spine_samples
    figures = dict(make_spine_samples.OTHER_FIGURES, **make_spine_samples.SAMPLE_FIGURES)
    tints = {}
    for folder in TABLE_DIRS if folders is None else folders:
        path = os.path.join(folder, "HeroDefinition.json")
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as f:
            rows = json.load(f).get("HeroDefinition", [])
        for row in rows if isinstance(rows, list) else []:
            colours = figures.get(row.get("HeroAnimation")) if isinstance(row, dict) else None
            if not colours:
                continue
            for column in ("SmallIcon", "LargeIcon", "PieceIcon"):
                if isinstance(row.get(column), str) and row[column]:
                    tints.setdefault(row[column], colours[0])
    return tints


def images(already):
    """(name, canvas) for every table image whose name is not in the set already made."""
    templates = {}
    out = []
    named = [(name, kind, w, h) for _, name, kind, w, h in table_images()]
    heroes = figure_tints()
    for name, kind, w, h in named + CODE_IMAGES + GALLERY_GOODS:
        if name in already:
            continue
        key = (kind, w, h)
        if key not in templates:
            templates[key] = template(kind, w, h)
        out.append((name, tinted(templates[key], heroes.get(name) or KIND_TINTS.get(kind) or tint_of(name))))
    for name, right in (("Texture_right.png", True), ("Texture_false.png", False)):
        if name not in already:
            out.append((name, mark(right)))
    if "emptyPic.png" not in already:
        out.append(("emptyPic.png", empty_slot()))
    if "lottery_dial.png" not in already:
        out.append(("lottery_dial.png", lottery_dial()))
    if "chat_Item_Bg.png" not in already:
        out.append(("chat_Item_Bg.png", chat_item_bg()))
    for name, claimed in (("HaveGeted.png", True), ("OutOfDate.png", False)):
        if name not in already:
            out.append((name, day_stamp(claimed)))
    for name, (colour, sign) in EQUIP_CAPTIONS.items():
        if name not in already:
            out.append((name, equip_caption(colour, sign)))
    for name, action in (("text_use.png", "use"), ("Text_Sell.png", "sell")):
        if name not in already:
            out.append((name, action_caption(action)))
    for name, times in (("Buy_One_Time_again.png", 1), ("Buy_Ten_Times_again.png", 10)):
        if name not in already:
            out.append((name, again_badge(times)))
    for name, on in (("Text_SoundOpen.png", True), ("Text_SoundClose.png", False), ("Text_NotiOpen.png", True),
                     ("Text_NotiClose.png", False)):
        if name not in already:
            out.append((name, switch(on)))
    return out
