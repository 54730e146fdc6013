"""Pictures for every image the sample definition tables name (hero portraits, goods, skill,
monster and other icons), and for the few the program names itself, that no other part of
artgen draws, into images/.

The names are read from the stand-in server's sample tables, so a row added there gets its
picture on the next build. Each kind of column has one grey template drawn once; a name's
picture is that template tinted with a colour taken from the name, so two icons of one kind
differ and the same name always gives the same bytes."""
import json
import os
import zlib

import artgen
from gameart import tinted
from raster import Canvas, in_rounded

TABLE_DIRS = [os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "server", "data", p)
              for p in ("definitions", os.path.join("worldmap", "definitions"))]

# Column name -> (template, width, height). Columns not listed but naming a ".png" get the tile.
KINDS = {
    "SmallIcon": ("portrait", 64, 64),
    "LargeIcon": ("portrait", 96, 128),
    "PieceIcon": ("piece", 64, 64),
    "MonsterIcon": ("portrait", 64, 64),
    "SpeakerIcon": ("portrait", 64, 64),
    "GoodsIcon": ("bottle", 64, 64),
    "SkillIcon": ("star", 64, 64),
    "SkillAnimationIcon": ("star", 64, 64),
}


# Images the program names itself and no other part of artgen draws: (name, template, w, h).
CODE_IMAGES = [
    ("FriendIcon.png", "portrait", 48, 48),
    ("Lottery_Icon_Exp.png", "bottle", 64, 64),
    ("Lottery_Icon_GoldDragon.png", "star", 64, 64),
    ("Lottery_Icon_Hero.png", "portrait", 64, 64),
    ("Lottery_Icon_Hero_Chips.png", "piece", 64, 64),
    ("Lottery_Icon_Power.png", "bottle", 64, 64),
    ("Lottery_Icon_Skill.png", "star", 64, 64),
    ("pearlBlock.png", "tile", 64, 64),
    ("bomb_6.png", "star", 64, 64),
    ("recommend.png", "star", 48, 48),
] + [("bomb_%d%s.png" % (kind, suffix), "star", 64, 64)
     for kind in (1, 3, 4) for suffix in [""] + ["_%d" % colour for colour in range(1, 6)]] + [
    ("littlecard%04d.png" % n, "portrait", 64, 64) for n in range(1, 7)
] + [
    ("indexBG%d.png" % n, "tile", 40, 40) for n in range(1, 5)
] + [
    # The team equipment windows' button and prompt captions.
    (name, "tile", 100, 30) for name in ("Text_Equip.png", "Text_Source.png", "Text_Compound.png",
                                         "Text_ReadyCompound.png", "Text_PieceNotEnough.png")
] + [
    ("hero_status.png", "tile", 80, 30),
] + [("heroText%s%d.png" % (state, n), "tile", 28, 28) for state in ("Select", "Normal") for n in range(1, 7)] + [
    ("emptyPic.png", "tile", 64, 64),
    ("Frame_Item_00.png", "tile", 220, 28), ("Frame_Item_01.png", "tile", 220, 28),
    # (the day states "HaveGeted.png" and "OutOfDate.png" are drawn below as stamps)
    ("hot_Running.png", "star", 100, 30), ("soonToStart.png", "tile", 100, 30), ("haveEnded.png", "tile", 100, 30),
    # The resolve preview's experience icon (the storage goods window's captions are drawn below).
    ("Icon_Exp.png", "bottle", 64, 64),
] + [
    # The activity windows' award frames and goal beads, and the hub's islands.
    ("littlecard_frame_%s.png" % kind, "tile", 64, 64) for kind in ("piece", "exp", "skill", "symbol")
] + [("%s_%s.png" % (prefix, bead), "star", 40, 40) for prefix in ("pearl", "InsAct_Bead")
     for bead in ("water", "fire", "wood", "light", "dark", "heart")] + [
    ("mainscene_v2_%sIsland%s.png" % (side, state), "tile", 300, 200)
    for side in ("left", "right") for state in ("", "_selected")
] + [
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


def mark(right):
    """The register window's field marks: a green tick or a red cross."""
    img = Canvas(32, 32)
    if right:
        img.polygon([(4, 17), (9, 12), (14, 18), (26, 5), (30, 10), (14, 27)], (60, 190, 80, 255))
    else:
        img.polygon([(5, 9), (9, 5), (16, 12), (23, 5), (27, 9), (20, 16), (27, 23), (23, 27), (16, 20), (9, 27),
                     (5, 23), (12, 16)], (220, 60, 60, 255))
    return img


def action_caption(action, width=100, height=30):
    """The storage goods window's button caption as an icon a player reads as the action: a
    white tick to use the goods, a gold coin to sell it."""
    img = Canvas(width, height)
    cx, cy = width / 2.0, height / 2.0
    if action == "use":
        tick = [(-11, 1), (-6, -4), (-2, 1), (9, -11), (13, -6), (-2, 11)]
        img.polygon([(cx + x * 1.15, cy + y * 1.15) for x, y in tick], (60, 40, 10, 255))
        img.polygon([(cx + x, cy + y) for x, y in tick], (255, 255, 255, 255))
    else:
        img.circle(cx, cy, 13, (150, 90, 20, 255))
        img.circle(cx, cy, 11, (250, 200, 60, 255))
        img.circle(cx - 3, cy - 3, 4, (255, 240, 170, 255))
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
        img.paste(g, x, y)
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


def table_images():
    """(column, image name) of every ".png" value in the sample tables, sorted, unique by name."""
    found = {}
    for folder in TABLE_DIRS:
        if not os.path.isdir(folder):
            continue
        for file_name in sorted(os.listdir(folder)):
            if not file_name.endswith(".json"):
                continue
            with open(os.path.join(folder, file_name), encoding="utf-8") as f:
                data = json.load(f)
            for rows in data.values() if isinstance(data, dict) else []:
                for row in rows if isinstance(rows, list) else []:
                    for column, value in row.items() if isinstance(row, dict) else []:
                        if isinstance(value, str) and value.endswith(".png") and "/" not in value:
                            found.setdefault(value, column)
    return sorted((column, name) for name, column in found.items())


def template(kind, w, h):
    img = Canvas(w, h)
    grey = lambda v: (v, v, v, 255)  # noqa: E731
    img.rounded(0, 0, w, h, 8, grey(120))
    img.rounded(3, 3, w - 3, h - 3, 6, grey(200))
    cx = w / 2.0
    if kind == "portrait":
        # A head and shoulders: the face light, the hair and body in the tint.
        img.rounded(cx - w * 0.36, h * 0.62, cx + w * 0.36, h - 3, w * 0.16, grey(150))
        img.circle(cx, h * 0.40, w * 0.24, grey(255))
        img.rounded(cx - w * 0.25, h * 0.13, cx + w * 0.25, h * 0.30, w * 0.08, grey(110))
        img.circle(cx - w * 0.09, h * 0.40, w * 0.035, (30, 30, 30, 255))
        img.circle(cx + w * 0.09, h * 0.40, w * 0.035, (30, 30, 30, 255))
    elif kind == "piece":
        img.rounded(w * 0.2, h * 0.3, w * 0.75, h * 0.8, 5, grey(250))
        img.circle(w * 0.48, h * 0.26, w * 0.1, grey(250))
        img.circle(w * 0.8, h * 0.55, w * 0.1, grey(250))
    elif kind == "bottle":
        img.rounded(cx - w * 0.08, h * 0.14, cx + w * 0.08, h * 0.36, 2, grey(150))
        img.circle(cx, h * 0.6, w * 0.27, grey(250))
        img.circle(cx - w * 0.09, h * 0.52, w * 0.06, (255, 255, 255, 255))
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


def images(already):
    """(name, canvas) for every table image whose name is not in the set already made."""
    templates = {}
    out = []
    for column, name in table_images():
        if name in already:
            continue
        kind, w, h = KINDS.get(column, ("tile", 64, 64))
        if name.startswith("gift_"):
            kind = "gift"  # the activities' icons: a wrapped box, not a bare tile
        elif name.startswith("achievement_"):
            kind = "star"  # an achievement's badge
        key = (kind, w, h)
        if key not in templates:
            templates[key] = template(kind, w, h)
        out.append((name, tinted(templates[key], tint_of(name))))
    for name, kind, w, h in CODE_IMAGES:
        if name in already:
            continue
        key = (kind, w, h)
        if key not in templates:
            templates[key] = template(kind, w, h)
        out.append((name, tinted(templates[key], tint_of(name))))
    for name, right in (("Texture_right.png", True), ("Texture_false.png", False)):
        if name not in already:
            out.append((name, mark(right)))
    if "lottery_dial.png" not in already:
        out.append(("lottery_dial.png", lottery_dial()))
    if "chat_Item_Bg.png" not in already:
        out.append(("chat_Item_Bg.png", chat_item_bg()))
    for name, claimed in (("HaveGeted.png", True), ("OutOfDate.png", False)):
        if name not in already:
            out.append((name, day_stamp(claimed)))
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
