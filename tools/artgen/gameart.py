"""The game's whole images in images/: the 42 pearl textures (seven looks per colour), six bomb
textures, the enhance overlay, the prompt frame pieces, card frames, property, element and
attribute icons, stars, the piece mark, the currency images and three launch images (portrait, one per
screen aspect: 768 x 1024, 640 x 1136 and 640 x 960, drawn at a quarter of that size), which
go to the top of the resource folder instead, where the logo finds them before the folders are
searched.
Looks that share a shape are tinted from one grey template, so the build stays quick."""
import math
import os

import artgen
from raster import Canvas, in_polygon, in_rounded, png_bytes

# Board colours 1..6 in order, with the names of their textures.
COLOURS = [("water", (60, 110, 220)), ("fire", (220, 50, 50)), ("wood", (60, 180, 80)),
           ("light", (235, 200, 40)), ("dark", (150, 70, 200)), ("heart", (240, 120, 170))]
FADES = ["80", "60", "40", "20", "00"]
BOMBS = ["bomb_2_5", "bomb_2", "bomb_2_1", "bomb_2_2", "bomb_2_3", "bomb_2_4"]
CLASS_COLOURS = [(170, 170, 170), (90, 190, 90), (70, 130, 230), (170, 80, 220), (240, 150, 40), (230, 60, 60),
                 (250, 220, 80)]


def scaled(img, alpha=1.0, dark=0.0):
    """A copy with alpha multiplied and colour darkened towards black."""
    out = Canvas(img.w, img.h)
    px = bytearray(img.px)
    # Each byte value maps the same way wherever it is, so one table per channel does it.
    colour_table = bytes(round(v * (1 - dark)) for v in range(256))
    alpha_table = bytes(round(v * alpha) for v in range(256))
    for c in range(3):
        px[c::4] = px[c::4].translate(colour_table)
    px[3::4] = px[3::4].translate(alpha_table)
    out.px = px
    return out


def tinted(template, colour):
    """A grey template's light levels carried by the colour."""
    out = Canvas(template.w, template.h)
    px = bytearray(template.px)
    # The level is the red byte: one table per channel maps it.
    levels = px[0::4]
    for c in range(3):
        px[c::4] = levels.translate(bytes(min(255, round(colour[c] * (v / 255.0) * 1.2)) for v in range(256)))
    out.px = px
    return out


def frame_template(width, height):
    img = Canvas(width, height)
    outer = in_rounded(0, 0, width, height, 8)
    inner = in_rounded(6, 6, width - 6, height - 6, 4)
    artgen.shade(img, lambda x, y: outer(x, y) and not inner(x, y),
                 lambda x, y: artgen.mix((255, 255, 255), (120, 120, 120), y / height))
    return img


def bomb(colour, size=48):
    img = Canvas(size, size)
    c = size / 2.0
    img.circle(c, c + 2, c - 4, (40, 40, 48, 255))
    img.ring(c, c + 2, c - 4, 4, (*colour, 255))
    img.rounded(c - 3, 1, c + 3, 9, 2, (200, 170, 90, 255))
    return img


def plus(size=48, k=1.0):
    # k scales the sign with the picture: the pearls' overlay is drawn as large as its pearl.
    img = Canvas(size, size)
    img.rounded(size - 18 * k, 4 * k, size - 14 * k, 16 * k, 1 * k, (255, 255, 255, 255))
    img.rounded(size - 22 * k, 8 * k, size - 10 * k, 12 * k, 1 * k, (255, 255, 255, 255))
    img.glow(size - 16 * k, 10 * k, 10 * k, (255, 240, 160, 160))
    return img


def frame_piece(part, height=32):
    width = 8 if part == "Middle" else 12
    img = Canvas(width, height)
    fill = (20, 24, 40, 200)
    if part == "Middle":
        img.rounded(0, 2, width, height - 2, 0, fill)
    elif part == "Left":
        img.rounded(0, 2, width + 8, height - 2, 8, fill)
    else:
        img.rounded(-8, 2, width, height - 2, 8, fill)
    return img


def small_icon(kind, colour, size=24):
    img = Canvas(size, size)
    c = size / 2.0
    if kind == "ball":
        img.circle(c, c, c - 2, (*colour, 255))
        img.circle(c - 3, c - 3, 3, (255, 255, 255, 200))
    elif kind == "heart":
        img.circle(c - 4, c - 3, 5, (*colour, 255))
        img.circle(c + 4, c - 3, 5, (*colour, 255))
        img.polygon([(c - 9, c - 1), (c + 9, c - 1), (c, c + 9)], (*colour, 255))
    elif kind == "sword":
        img.polygon([(c - 2, 2), (c + 2, 2), (c + 2, 16), (c - 2, 16)], (*colour, 255))
        img.rounded(c - 7, 16, c + 7, 19, 1, (*colour, 255))
        img.rounded(c - 2, 19, c + 2, 23, 1, (120, 80, 40, 255))
    elif kind == "cross":
        img.rounded(c - 3, 3, c + 3, size - 3, 1, (*colour, 255))
        img.rounded(3, c - 3, size - 3, c + 3, 1, (*colour, 255))
    elif kind == "shield":
        img.polygon([(3, 3), (size - 3, 3), (size - 3, 12), (c, size - 2), (3, 12)], (*colour, 255))
    elif kind == "star":
        img.polygon(artgen.star_points(c, c + 1, c - 2, (c - 2) * 0.42), (*colour, 255))
    elif kind == "piece":
        img.rounded(3, 6, size - 6, size - 3, 3, (*colour, 255))
        img.circle(c, 5, 4, (*colour, 255))
        img.circle(size - 5, c + 1, 4, (*colour, 255))
    return img


def launch(width, height):
    """A portrait launch screen: a vertical gradient and a band where the title would sit."""
    img = Canvas(width, height)
    top, bottom = (20, 40, 90), (70, 20, 80)
    for y in range(height):
        row = bytes((*artgen.mix(top, bottom, y / height), 255)) * width
        img.px[y * width * 4:(y + 1) * width * 4] = row
    band = bytes((240, 200, 80, 255)) * (width - 20)
    for y in range(height // 3, height // 3 + height // 12):
        img.px[(y * width + 10) * 4:(y * width + width - 10) * 4] = band
    return img


def login_backdrop(width=568, height=320):
    """The login window's backdrop, stretched over the screen: an evening sky over far hills and
    a meadow, light enough behind the title that the screen does not read as empty."""
    img = Canvas(width, height)
    k = width / 284.0  # the shapes are laid out on a 284-wide sketch
    horizon = int(height * 0.62)
    for y in range(height):
        if y < horizon:
            colour = artgen.mix((40, 60, 130), (235, 170, 110), (y / float(horizon)) ** 1.4)
        else:
            colour = artgen.mix((70, 120, 70), (40, 80, 50), (y - horizon) / float(height - horizon))
        img.px[y * width * 4:(y + 1) * width * 4] = bytes((*colour, 255)) * width
    img.glow(width * 0.72, horizon - 34 * k, 46 * k, (255, 230, 160, 170))
    img.circle(width * 0.72, horizon - 34 * k, 11 * k, (255, 236, 190, 255))
    far = [(0, horizon)] + [(x, horizon - k * (14 + 10 * math.sin(x / (23.0 * k)) + 6 * math.sin(x / (9.0 * k))))
                            for x in range(0, width + 1, 4)] + [(width, horizon)]
    img.polygon(far, (95, 90, 140, 255))
    near = [(0, horizon + 2 * k)] + [(x, horizon - k * (4 + 7 * math.sin(x / (31.0 * k) + 1.3)))
                                     for x in range(0, width + 1, 4)] + [(width, horizon + 2 * k)]
    img.polygon(near, (60, 100, 70, 255))
    return img


# The hub's buttons: a colour each, so a screenshot tells them apart.
HUB_BUTTONS = [("activity", (230, 120, 60)), ("signin", (90, 180, 230)), ("mail", (240, 210, 120)),
               ("recharge", (120, 220, 140)), ("gift", (230, 80, 120)), ("lottery", (170, 110, 230)),
               ("hero", (220, 170, 60)), ("everyday", (80, 200, 200)), ("store", (240, 150, 40)),
               ("package", (150, 120, 90)), ("achievement", (250, 220, 80)), ("friend", (110, 160, 240)),
               ("getpower", (120, 230, 120)), ("getdiamond", (120, 200, 255))]
# Seven segments per digit: top, upper left, upper right, middle, lower left, lower right, bottom.
SEGMENTS = ["1110111", "0010010", "1011101", "1011011", "0111010", "1101011", "1101111", "1010010", "1111111",
            "1111011"]


def hub_button(colour, size=48):
    img = Canvas(size, size)
    img.circle(size / 2.0, size / 2.0, size / 2.0 - 1, (40, 30, 50, 255))
    img.circle(size / 2.0, size / 2.0, size / 2.0 - 4, (*colour, 255))
    # The shine sits high on the rim, above the band the button's word is written in.
    img.circle(size * 0.32, size * 0.2, 3.5, (255, 255, 255, 150))
    return img


def control_button(colour, symbol, size=48):
    """A battle control: the hub's round button with a white sign a player reads as its action,
    two bars to pause, a triangle to play on, a door arrow to leave, so it is not taken for a pearl."""
    img = hub_button(colour, size)
    c = size / 2.0
    white = (255, 255, 255, 255)
    if symbol == "pause":
        img.rounded(c - 9, c - 10, c - 3, c + 10, 1, white)
        img.rounded(c + 3, c - 10, c + 9, c + 10, 1, white)
    elif symbol == "resume":
        img.polygon([(c - 7, c - 11), (c + 11, c), (c - 7, c + 11)], white)
    else:
        img.rounded(c - 11, c - 11, c - 6, c + 11, 1, white)
        img.rounded(c - 11, c - 11, c + 2, c - 7, 1, white)
        img.rounded(c - 11, c + 7, c + 2, c + 11, 1, white)
        img.polygon([(c - 3, c - 2), (c + 5, c - 2), (c + 5, c - 8), (c + 13, c), (c + 5, c + 8), (c + 5, c + 2),
                     (c - 3, c + 2)], white)
    return img


def vip_digit(n, w=12, h=16):
    img = Canvas(w, h)
    on = SEGMENTS[n]
    gold = (255, 215, 80, 255)
    bars = [(2, 0, w - 2, 2), (0, 1, 2, h // 2), (w - 2, 1, w, h // 2), (2, h // 2 - 1, w - 2, h // 2 + 1),
            (0, h // 2, 2, h - 1), (w - 2, h // 2, w, h - 1), (2, h - 2, w - 2, h)]
    for bit, (x0, y0, x1, y1) in zip(on, bars):
        if bit == "1":
            img.rounded(x0, y0, x1, y1, 0, gold)
    return img


def crossed_swords(colour, size=48):
    """The activity instances' button: a round button with two crossed white swords, so it reads
    as a way into battles before its name shows."""
    img = hub_button(colour, size)
    white = (255, 255, 255, 255)
    for flip in (False, True):
        def at(x, y):
            return (size - x, y) if flip else (x, y)
        img.polygon([at(13, 11), at(16, 11), at(33, 30), at(30, 33)], white)
        img.polygon([at(27, 32), at(35, 24), at(37, 26), at(29, 34)], white)
        img.polygon([at(32, 33), at(34, 31), at(38, 35), at(36, 37)], (120, 80, 40, 255))
    return img


def coin_heap(size=160):
    """The gold lottery's card: a heap of gold coins."""
    img = Canvas(size, size)
    rim, face, shine = (170, 110, 20, 255), (245, 196, 60, 255), (255, 235, 140, 255)
    for cx, cy in [(48, 118), (80, 122), (112, 118), (64, 96), (96, 96), (80, 72)]:
        img.ellipse(cx, cy + 5, 30, 16, rim)
        img.ellipse(cx, cy, 30, 16, face)
        img.ellipse(cx - 6, cy - 4, 12, 5, shine)
    return img


def big_gem(size=160):
    """The diamond lottery's card: a cut gem with light and dark facets."""
    img = Canvas(size, size)
    c = size / 2.0
    img.polygon([(c - 60, c - 20), (c - 34, c - 52), (c + 34, c - 52), (c + 60, c - 20), (c, c + 62)], (30, 90, 170, 255))
    img.polygon([(c - 54, c - 20), (c - 31, c - 47), (c + 31, c - 47), (c + 54, c - 20), (c, c + 54)], (110, 200, 255, 255))
    img.polygon([(c - 54, c - 20), (c + 54, c - 20), (c, c + 54)], (70, 160, 235, 255))
    img.polygon([(c - 31, c - 47), (c - 10, c - 20), (c + 10, c - 20), (c + 31, c - 47)], (190, 240, 255, 255))
    img.polygon([(c - 20, c - 20), (c + 20, c - 20), (c, c + 54)], (150, 220, 255, 255))
    return img


def sold_mask(w=200, h=232):
    """The veil over a sold store offer, with a red stamp and a white tick in its middle, so the
    offer reads as bought rather than only dimmed."""
    img = filled(w, h, (10, 10, 16, 170), 12)
    cx, cy = w / 2.0, h * 0.42
    img.circle(cx, cy, 42, (200, 50, 40, 235))
    img.ring(cx, cy, 36, 4, (255, 220, 200, 255))
    tick = [(-11, 1), (-6, -4), (-2, 1), (9, -11), (13, -6), (-2, 11)]
    img.polygon([(cx + x * 2.2, cy + y * 2.2) for x, y in tick], (255, 255, 255, 255))
    return img


def unknown_photo(size=62):
    """The place of a sender's photo: a grey head and shoulders, seen when no photo can be shown."""
    img = Canvas(size, size)
    img.rounded(0, 0, size, size, 8, (90, 90, 100, 255))
    img.rounded(3, 3, size - 3, size - 3, 6, (150, 150, 160, 255))
    c = size / 2.0
    img.circle(c, size * 0.40, size * 0.20, (210, 210, 215, 255))
    img.rounded(c - size * 0.30, size * 0.64, c + size * 0.30, size - 3, size * 0.12, (210, 210, 215, 255))
    return img


def framed(width, height, radius, edge, fill, rim=3, inner_radius=None):
    """A rounded plate of one colour in a rim of another (colours without alpha are opaque)."""
    img = Canvas(width, height)
    img.rounded(0, 0, width, height, radius, (*edge[:3], edge[3] if len(edge) > 3 else 255))
    img.rounded(rim, rim, width - rim, height - rim, radius - 2 if inner_radius is None else inner_radius,
                (*fill[:3], fill[3] if len(fill) > 3 else 255))
    return img


def chosen_tab(width=100, height=46):
    """A chosen tab of a window (the chat's channels): a deep blue in a light gold rim, so the tab
    a player is on reads as chosen, not as a disabled button."""
    return framed(width, height, 10, (255, 225, 120), (40, 80, 160))


def tab_marker(width=116, height=56):
    """The glow around a chosen tab: a soft gold outline."""
    img = Canvas(width, height)
    img.rounded(0, 0, width, height, 14, (255, 215, 90, 150))
    out = Canvas(width, height)
    # Only the ring is kept: the inside stays clear, over the tab.
    for y in range(height):
        for x in range(width):
            inside = 5 <= x < width - 5 and 5 <= y < height - 5
            if not inside:
                out.put(x, y, img.pixel(x, y))
    return out


def level_digit(n, w=12, h=16):
    """A VIP level's digit: segment digits, but a one with a flag and a foot in the middle of its
    box, since a lone segment at the box's edge reads as a stray bar beside "VIP"."""
    if n != 1:
        return vip_digit(n, w, h)
    img = Canvas(w, h)
    gold = (255, 215, 80, 255)
    img.rounded(w / 2.0 - 1, 0, w / 2.0 + 1, h, 0, gold)
    img.polygon([(w / 2.0 - 1, 0), (w / 2.0 + 1, 0), (w / 2.0 + 1, 2), (2, 5), (2, 3)], gold)
    img.rounded(2, h - 2, w - 2, h, 0, gold)
    return img


def vip_badge(w=90, h=36):
    """The hub's VIP badge: a purple pill with "VIP" in gold on its left; the level's digits are
    laid over its right half."""
    img = Canvas(w, h)
    img.rounded(0, 0, w, h, 12, (70, 20, 90, 255))
    img.rounded(2, 2, w - 2, h - 2, 10, (120, 40, 140, 255))
    gold = (255, 215, 80, 255)
    img.polygon([(7, 8), (12, 8), (16.5, 22), (21, 8), (26, 8), (19.5, 28), (13.5, 28)], gold)
    img.rounded(29, 8, 33, 28, 0, gold)
    img.rounded(36, 8, 40, 28, 0, gold)
    img.rounded(36, 8, 46, 20, 4, gold)
    img.rounded(40, 11.5, 43, 16.5, 1.5, (120, 40, 140, 255))
    return img


# The hub's two islands: the normal instances' green meadow on the left, the elite instances'
# autumn island on the right (grass, its shaded edge, earth, trees' crowns).
HUB_ISLANDS = {"left": ((110, 185, 80), (70, 135, 55), (125, 88, 58), (50, 120, 50)),
               "right": ((215, 160, 70), (165, 110, 45), (100, 62, 58), (200, 90, 45))}


def hub_island(side, selected, w=300, h=200):
    """A floating island seen from the side: a grass top wide enough for the figures that stand on
    it, an earth underside narrowing to a point, a tree at each end. The selected one glows gold."""
    grass, edge, earth, crown = HUB_ISLANDS[side]
    img = Canvas(w, h)
    cx, top, rx, ry = w / 2.0, h * 0.34, w * 0.43, h * 0.18
    under = [(cx - rx + 4, top + 6), (w * 0.2, h * 0.59), (w * 0.31, h * 0.7), (w * 0.39, h * 0.86),
             (cx, h * 0.96), (w * 0.59, h * 0.83), (w * 0.68, h * 0.73), (w * 0.79, h * 0.6), (cx + rx - 4, top + 6)]
    if selected:
        for grow, alpha in ((10, 90), (5, 200)):
            glow = (255, 225, 110, alpha)
            img.ellipse(cx, top + 4, rx + grow, ry + 6 + grow, glow)
            img.polygon([(x + (grow if x > cx else -grow if x < cx else 0), y + grow) for x, y in under], glow)
    img.polygon(under, (*earth, 255))
    # Layers of the earth and a few stones in it.
    img.polygon([(w * 0.24, h * 0.6), (cx, h * 0.66), (w * 0.76, h * 0.6), (w * 0.66, h * 0.74), (cx, h * 0.78),
                 (w * 0.34, h * 0.72)], (*artgen.darker(earth, 0.2), 255))
    for fx, fy, r in ((0.4, 0.55, 7), (0.62, 0.68, 6), (0.5, 0.85, 5)):
        img.ellipse(w * fx, h * fy, r * 1.4, r, (*artgen.lighter(earth, 0.25), 255))
    img.ellipse(cx, top + 8, rx, ry, (*edge, 255))
    img.ellipse(cx, top, rx - 2, ry - 2, (*grass, 255))
    img.ellipse(cx - rx * 0.15, top - ry * 0.25, rx * 0.6, ry * 0.45, (*artgen.lighter(grass, 0.18), 255))
    for fx in (0.13, 0.87):
        x = w * fx
        img.rounded(x - 3, top - 16, x + 3, top + 6, 2, (*artgen.darker(earth, 0.3), 255))
        img.circle(x, top - 24, 14, (*artgen.darker(crown, 0.15), 255))
        img.circle(x - 3, top - 27, 10, (*crown, 255))
    return img


def hub_images():
    out = []
    bg = Canvas(120, 80)
    top, bottom = (70, 140, 200), (60, 150, 90)
    for y in range(80):
        row = bytes((*artgen.mix(top, bottom, y / 80.0), 255)) * 120
        bg.px[y * 120 * 4:(y + 1) * 120 * 4] = row
    out.append(("mainscene_v2_bg.png", bg))
    for name, colour in HUB_BUTTONS:
        out.append(("mainscene_v2_%s.png" % name, hub_button(colour)))
    out.append(("mainscene_v2_store_disable.png", hub_button((130, 130, 130))))
    out.append(("mainscene_v2_insact.png", crossed_swords((230, 120, 60))))
    for side in ("left", "right"):
        out.append(("mainscene_v2_%sIsland.png" % side, hub_island(side, False)))
        out.append(("mainscene_v2_%sIsland_selected.png" % side, hub_island(side, True)))
    out.append(("photo_unknown.png", unknown_photo()))
    out.append(("login_bg.png", login_backdrop()))
    out.append(("tab_chosen.png", chosen_tab()))
    out.append(("tab_marker.png", tab_marker()))
    out.append(("lottery_entry_gold.png", coin_heap()))
    out.append(("lottery_entry_diamond.png", big_gem()))
    out.append(("mainscene_v2_add.png", plus(24)))
    flag = Canvas(16, 16)
    flag.circle(8, 8, 7, (230, 30, 30, 255))
    out.append(("mainscene_v2_flag.png", flag))
    frame = Canvas(50, 50)
    frame.rounded(0, 0, 50, 50, 8, (200, 170, 90, 255))
    frame.rounded(4, 4, 46, 46, 6, (40, 40, 60, 255))
    out.append(("mainscene_v2_headframe.png", frame))
    bar = Canvas(60, 14)
    bar.rounded(0, 0, 60, 14, 6, (20, 20, 30, 200))
    out.append(("mainscene_v2_bar.png", bar))
    out.append(("mainscene_v2_vip_bg.png", vip_badge()))
    for n in range(10):
        out.append(("mainscene_v2_vip%d.png" % n, level_digit(n)))
    for n, colour in enumerate([(220, 160, 120), (160, 200, 230), (200, 140, 200)], start=1):
        head = Canvas(40, 40)
        head.circle(20, 15, 9, (*colour, 255))
        head.rounded(6, 26, 34, 40, 8, (*colour, 255))
        out.append(("playerhead_%d.png" % n, head))
    return out


def filled(w, h, rgba, radius=0):
    img = Canvas(w, h)
    if rgba[3]:
        img.rounded(0, 0, w, h, radius, rgba)
    return img


def sound_button(on, state):
    """The sound switch: a speaker, with waves when on and a cross when off; states 1..3 are
    normal, disabled and pressed."""
    shade = {1: 1.0, 2: 0.5, 3: 0.75}[state]
    size = 48
    img = Canvas(size, size)
    img.circle(24, 24, 23, (int(60 * shade), int(60 * shade), int(80 * shade), 255))
    white = (int(255 * shade), int(255 * shade), int(255 * shade), 255)
    img.polygon([(10, 19), (17, 19), (25, 11), (25, 37), (17, 29), (10, 29)], white)
    if on:
        img.ring(25, 24, 12, 3, white)
        img.rounded(17, 8, 27, 40, 0, (int(60 * shade), int(60 * shade), int(80 * shade), 255))
        img.polygon([(10, 19), (17, 19), (25, 11), (25, 37), (17, 29), (10, 29)], white)
    else:
        img.polygon([(29, 17), (32, 17), (40, 31), (37, 31)], (230, 60, 60, 255))
        img.polygon([(37, 17), (40, 17), (32, 31), (29, 31)], (230, 60, 60, 255))
    return img


def fight_images():
    """The fight screen: background, role frames per element, HP bars, the combo digits, the
    energy sparks per colour, the enemy's pointing hand, the critical mark, the sound switch,
    round banners, the drag time bar, pause controls and the pop-up's panel."""
    out = []
    bg = Canvas(96, 64)
    for y in range(64):
        bg.px[y * 96 * 4:(y + 1) * 96 * 4] = bytes((*artgen.mix((40, 50, 80), (20, 25, 40), y / 64.0), 255)) * 96
    out.append(("fight_bg.png", bg))
    ring = frame_template(100, 100)
    for name, colour in COLOURS[:5]:
        out.append(("role_frame_%s.png" % name, tinted(ring, colour)))
    for n, (_, colour) in enumerate(COLOURS, start=1):
        spark = Canvas(40, 40)
        spark.glow(20, 20, 19, (*colour, 255))
        out.append(("energy_%d.png" % n, spark))
    for n in range(10):
        out.append(("combonum%d.png" % n, vip_digit(n, 24, 32)))
        out.append(("combo%d.png" % n, vip_digit(n, 16, 22)))
    hand = Canvas(40, 40)
    hand.rounded(4, 14, 26, 36, 6, (250, 220, 190, 255))
    hand.rounded(20, 16, 38, 22, 3, (250, 220, 190, 255))
    out.append(("RightHand.png", hand))
    crit = Canvas(64, 28)
    crit.rounded(0, 0, 64, 28, 8, (230, 60, 40, 255))
    crit.rounded(4, 4, 60, 24, 6, (255, 200, 60, 255))
    out.append(("baoji_pop.png", crit))
    for on in (True, False):
        for state in (1, 2, 3):
            out.append(("com_sound_%s_%d.png" % ("on" if on else "off", state), sound_button(on, state)))
    out.append(("fight_round1.png", filled(240, 60, (60, 130, 230, 230), 12)))
    out.append(("fight_round2.png", filled(240, 60, (220, 70, 60, 230), 12)))
    out.append(("fight_hp.png", filled(96, 8, (80, 220, 90, 255), 3)))
    out.append(("fight_hp_bk.png", filled(96, 8, (30, 30, 30, 200), 3)))
    out.append(("fight_progress.png", filled(160, 12, (250, 200, 60, 255), 5)))
    out.append(("fight_progress_frame.png", filled(168, 20, (20, 20, 30, 220), 8)))
    out.append(("fight_mask.png", filled(16, 16, (0, 0, 0, 140))))
    out.append(("fight_layer.png", filled(16, 16, (0, 0, 0, 170))))
    out.append(("fight_touch.png", filled(16, 16, (0, 0, 0, 0))))
    out.append(("fight_popwin.png", filled(120, 80, (30, 30, 50, 235), 10)))
    bao = Canvas(28, 28)
    bao.rounded(2, 8, 26, 26, 4, (170, 110, 50, 255))
    bao.rounded(2, 4, 26, 12, 4, (210, 150, 70, 255))
    bao.rounded(12, 10, 16, 16, 1, (255, 220, 90, 255))
    out.append(("fight_bao.png", bao))
    out.append(("fight_icon_frame.png", filled(32, 32, (240, 230, 200, 255), 8)))
    for name, colour in [("pause", (90, 90, 110)), ("resume", (80, 180, 90)), ("exit", (200, 70, 60))]:
        out.append(("fight_%s.png" % name, control_button(colour, name)))
    return out


def blast_frame(n, size=32):
    """One frame of the bomb blast: a flash that grows and fades over eight frames."""
    img = Canvas(size, size)
    c = size / 2.0
    grow = n / 8.0
    img.glow(c, c, 3 + (c - 3) * grow, (255, round(230 - 120 * grow), round(120 - 100 * grow),
                                        round(255 * (1.0 - 0.7 * grow))))
    return img


def egg_images():
    """The egg puzzle: its backdrop and the objective's gold image."""
    bg = Canvas(96, 64)
    for y in range(64):
        bg.px[y * 96 * 4:(y + 1) * 96 * 4] = bytes((*artgen.mix((70, 50, 30), (36, 26, 18), y / 64.0), 255)) * 96
    # The 8 x 5 board at a quarter of its size, cells in two shades.
    board = Canvas(216, 135)
    for row in range(5):
        for col in range(8):
            shade = (255, 240, 210, 46) if (row + col) % 2 else (255, 240, 210, 22)
            board.rounded(col * 27 + 1, row * 27 + 1, col * 27 + 26, row * 27 + 26, 3, shade)
    return [("egg_bg.png", bg), ("egg_board.png", board), ("egg_hud.png", filled(120, 40, (20, 14, 10, 200), 10)),
            ("gold.png", artgen.icon("gold", 48))]


def images():
    out = []
    for name, colour in COLOURS:
        # A fight cell's size: the fight board draws its pearls at their own size, the egg and
        # wave boards scale theirs to their cells.
        base = artgen.pearl(colour, 108)
        out.append(("pearl_%s.png" % name, base))
        for fade in FADES:
            out.append(("%s_%s.png" % (name, fade), scaled(base, alpha=max(int(fade), 10) / 100.0)))
        out.append(("pearl_%s_dark.png" % name, scaled(base, dark=0.55)))
    for name, (_, colour) in zip(BOMBS, COLOURS):
        out.append((name + ".png", bomb(colour)))
    # As large as the pearls: the fight board scales the overlay by its pearl's picture.
    out.append(("pearl_plus.png", plus(108, 108 / 48.0)))
    for part in ("Left", "Middle", "Right"):
        out.append(("Frame%s.png" % part, frame_piece(part)))
    big, little = frame_template(120, 160), frame_template(72, 96)
    for n, colour in enumerate(CLASS_COLOURS, start=1):
        out.append(("bigcard_frame_class%d.png" % n, tinted(big, colour)))
        out.append(("littlecard_frame_class%d.png" % n, tinted(little, colour)))
    for kind, colour in [("equip", (150, 150, 170)), ("exp", (90, 200, 230)), ("goods", (200, 160, 90)),
                         ("symbol", (200, 90, 200)), ("piece", (230, 120, 60)), ("skill", (70, 200, 150))]:
        out.append(("littlecard_frame_%s.png" % kind, tinted(little, colour)))
    for n, (_, colour) in enumerate(COLOURS, start=1):
        out.append(("Porperty%d.png" % n, small_icon("heart" if n == 6 else "ball", colour)))
    # The battle roles' element marks, one per element (the heart has none).
    for name, colour in COLOURS[:5]:
        out.append(("%sicon.png" % name, small_icon("ball", colour, 32)))
    for name, kind, colour in [("HP", "heart", (230, 60, 80)), ("Attack", "sword", (200, 200, 220)),
                               ("Restore", "cross", (80, 210, 110)), ("Defence", "shield", (90, 130, 220))]:
        out.append(("Hero_%s_Icon.png" % name, small_icon(kind, colour)))
    out.append(("star_active.png", small_icon("star", (255, 210, 60))))
    out.append(("star_inactive.png", small_icon("star", (110, 110, 120))))
    # The result window's star slot before its star lights.
    out.append(("StarM_Inactive.png", small_icon("star", (90, 90, 100), 64)))
    out.append(("pieceicon.png", small_icon("piece", (240, 180, 60))))
    # The hero level-up window: star banners, the empty slot, its plus sign, the empty list.
    for name, colour in [("gray", (140, 140, 150)), ("green", (80, 180, 90)), ("blue", (70, 130, 220)),
                         ("purple", (150, 80, 200)), ("gold", (220, 170, 50))]:
        out.append(("banner_%s.png" % name, filled(280, 40, (*colour, 230), 8)))
    out.append(("littlecard_empty.png", tinted(little, (70, 70, 80))))
    out.append(("hero_add.png", plus(40)))
    out.append(("expCardZero.png", filled(200, 120, (60, 60, 70, 200), 12)))
    out.append(("register_gold.png", artgen.icon("gold")))
    out.append(("register_diamond.png", artgen.icon("diamond")))
    # The store's price marks and the veil over a sold offer.
    out.append(("gold.png", artgen.icon("gold")))
    out.append(("gem_log.png", artgen.icon("diamond")))
    out.append(("Sell_Mask.png", sold_mask()))
    # A plain veil over a taken item (the sign-in's days).
    out.append(("item_veil.png", filled(200, 232, (10, 10, 16, 170), 12)))
    # The equipment point reset's diamond mark.
    out.append(("little_diamond.png", artgen.icon("diamond")))
    out.append(("launch_tablet.png", launch(192, 256)))
    out.append(("launch_4inch.png", launch(160, 284)))
    out.append(("launch_3_5inch.png", launch(160, 240)))
    out.extend(hub_images())
    out.extend(fight_images())
    out.extend(egg_images())
    out.extend(window_backgrounds())
    return out


def window_backgrounds():
    """Opaque backgrounds for windows drawn over others, and the dimming layer under them."""
    panel = Canvas(240, 180)
    panel.rounded(0, 0, 240, 180, 14, (205, 170, 90, 255))
    artgen.shade(panel, in_rounded(5, 5, 235, 175, 10),
                 lambda x, y: artgen.mix((44, 56, 92), (26, 32, 58), y / 180.0))
    # The message box writes dark brown text, so its panel is light paper.
    paper = Canvas(240, 180)
    paper.rounded(0, 0, 240, 180, 14, (150, 110, 60, 255))
    artgen.shade(paper, in_rounded(5, 5, 235, 175, 10),
                 lambda x, y: artgen.mix((250, 242, 222), (232, 218, 188), y / 180.0))
    screen = Canvas(64, 64)
    artgen.shade(screen, lambda x, y: True, lambda x, y: artgen.mix((38, 50, 84), (20, 26, 48), y / 64.0))
    # A long, low bar for one line of text (the result windows' tips), drawn at the proportions it is
    # shown at, so stretching keeps its rim thin and its ends round.
    bar = Canvas(640, 44)
    bar.rounded(0, 0, 640, 44, 14, (205, 170, 90, 255))
    artgen.shade(bar, in_rounded(3, 3, 637, 41, 11), lambda x, y: artgen.mix((16, 22, 42), (30, 38, 66), y / 44.0))
    # The result windows' title and star plate: a banner's colours without pictures, so a title or a
    # star laid on it stays clear.
    plate = Canvas(320, 72)
    plate.rounded(0, 0, 320, 72, 12, (205, 170, 90, 255))
    artgen.shade(plate, in_rounded(3, 3, 317, 69, 10),
                 lambda x, y: artgen.lighter(artgen.mix((30, 60, 120), (90, 30, 110), y / 72.0),
                                             0.06 if ((x + y) // 12) % 2 else 0.0))
    return [("panel_window.png", panel), ("panel_paper.png", paper), ("panel_screen.png", screen),
            ("dim_layer.png", filled(16, 16, (0, 0, 0, 150))), ("tips_bar.png", bar), ("title_plate.png", plate)]


def write_images(out):
    import guideart
    import instanceart
    import mailart
    import sampleart
    import teamart
    made = images() + instanceart.images() + teamart.images() + guideart.images()
    made += mailart.images()
    made += sampleart.images({name for name, _ in made})
    for name, img in made:
        # The logo shows before the resource folders are searched, so the launch images sit at the
        # top of the resource folder, as a phone's launch images sit at the top of its bundle.
        folder = out if name.startswith("launch_") else os.path.join(out, "images")
        artgen.write(os.path.join(folder, name), png_bytes(img))
    # The blast's frames in a texture set of their own, listed in TexturePListConfig.txt.
    blast = artgen.write_atlas(out, "atlas", "effects",
                               [("0157_%d.png" % n, blast_frame(n), False) for n in range(1, 9)], 140)
    return len(made) + blast
