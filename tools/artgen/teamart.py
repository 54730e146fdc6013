"""Placeholder images of the team selection window: the vertical bookmark tab, normal and
chosen, the hero list's element filters, own/relief switches and their tabs, and the cards' star
rows (one to seven stars) and level plate."""
import artgen
from raster import Canvas


def tab(colour, width=60, height=48):
    img = Canvas(width, height)
    img.rounded(0, 0, width, height, 8, (*colour, 255))
    return img


def chosen_tab(colour, width=60, height=48):
    """A chosen tab: its colour deep enough for the white word on it, in a light gold rim that
    marks it chosen."""
    import gameart
    return gameart.framed(width, height, 8, (255, 225, 120), tuple(round(c * 0.65) for c in colour))


def images():
    return [
        ("Lable_Vertical_Normal.png", tab((110, 100, 90))),
        ("Lable_Vertical_Selected.png", chosen_tab((230, 190, 90))),
    ] + switches() + card_marks()


def card_marks():
    made = []
    for n in range(1, 8):
        img = Canvas(14 * n + 2, 16)
        for i in range(n):
            img.polygon(artgen.star_points(8 + 14 * i, 8.5, 7, 3), (255, 210, 60, 255))
        made.append(("Star%d.png" % n, img))
    plate = Canvas(40, 18)
    plate.rounded(0, 0, 40, 18, 6, (30, 30, 40, 200))
    made.append(("LvBG.png", plate))
    return made


def switches():
    elements = {"All": (200, 200, 200), "Water": (70, 130, 230), "Fire": (230, 80, 60), "Wood": (80, 180, 80),
                "Light": (240, 220, 110), "Dark": (140, 80, 170)}
    made = []
    for name, colour in elements.items():
        made.append(("Ins%s_Selected.png" % name, chosen_tab(colour, 64, 40)))
        made.append(("Ins%s_UnSelected.png" % name, tab(tuple(c // 2 for c in colour), 64, 40)))
    for name, colour, chosen in (("InsOwnedSeleted.png", (230, 190, 90), True), ("InsOwnedUnSeleted.png", (110, 100, 90), False),
                                 ("InsRelief_Selected.png", (230, 190, 90), True),
                                 ("Insrelief_UnSelected.png", (110, 100, 90), False),
                                 ("InsTag_HeroSelection_Selected.png", (230, 190, 90), True),
                                 ("InsTag_HeroSelection_Unselect.png", (110, 100, 90), False),
                                 ("InsTag_HeroSelection_Selected_Left.png", (230, 190, 90), True),
                                 ("InsTag_HeroSelection_Unselect_Left.png", (110, 100, 90), False)):
        made.append((name, (chosen_tab if chosen else tab)(colour, 80, 40)))
    # The team formation window's element filters, chosen and not.
    made.append(("propertyBtn-Selected_02.png", chosen_tab((230, 190, 90), 90, 40)))
    made.append(("propertyBtn-NotSelect_02.png", tab((110, 100, 90), 90, 40)))
    return made
