"""Placeholder images of the dungeon world map: the window's backdrop, the chapter image, scene buildings (bright
and grey), the pressed-building highlight, the earned star, the three star-box looks, the
avatar frame and the pickup badge."""
from raster import Canvas

import artgen


def chapter(colour, width=230, height=280):
    img = Canvas(width, height)
    img.rounded(0, 0, width, height, 6, (*colour, 255))
    for i in range(5):
        img.ellipse(30 + i * 45, 60 + (i % 2) * 140, 22, 12, (*artgen.lighter(colour, 0.25), 255))
    return img


def building(body, roof, size=(120, 100)):
    w, h = size
    img = Canvas(w, h)
    img.rounded(20, 34, w - 20, h - 6, 4, (*body, 255))
    img.polygon([(12, 36), (w / 2, 6), (w - 12, 36)], (*roof, 255))
    img.rounded(w / 2 - 9, h - 30, w / 2 + 9, h - 6, 2, (*artgen.darker(body, 0.4), 255))
    return img


def highlight(size=(52, 58)):
    img = Canvas(*size)
    img.rounded(0, 0, size[0], size[1], 8, (255, 240, 150, 110))
    return img


def box(lid, body, open_lid=False, empty=False, size=64):
    img = Canvas(size, size)
    img.rounded(8, 28, size - 8, size - 6, 4, (*body, 255))
    if empty:
        img.rounded(14, 30, size - 14, 40, 2, (40, 30, 20, 255))
    if open_lid:
        img.polygon([(8, 26), (size - 8, 26), (size - 14, 6), (14, 6)], (*lid, 255))
    else:
        img.rounded(6, 18, size - 6, 30, 4, (*lid, 255))
        img.rounded(size / 2 - 4, 24, size / 2 + 4, 36, 2, (230, 200, 60, 255))
    return img


def images():
    star = Canvas(24, 24)
    star.polygon(artgen.star_points(12, 13, 10, 4.2), (255, 210, 60, 255))
    head = Canvas(48, 48)
    head.circle(24, 24, 22, (240, 240, 240, 255))
    head.circle(24, 20, 9, (120, 150, 200, 255))
    head.ellipse(24, 38, 14, 8, (120, 150, 200, 255))
    badge = Canvas(16, 16)
    badge.circle(8, 8, 7, (230, 40, 40, 255))
    backdrop = Canvas(32, 32)
    backdrop.rounded(0, 0, 32, 32, 0, (40, 62, 70, 255))
    return [
        ("InsMapBackdrop.png", backdrop),
        ("InsMapDefault.png", chapter((120, 160, 110))),
        ("InsMapMeadow.png", chapter((140, 180, 90))),
        ("InsMapFen.png", chapter((90, 130, 120))),
        ("InsMapPeaks.png", chapter((150, 110, 100))),
        ("InsSceneBuild_BRT.png", building((220, 180, 120), (200, 70, 50))),
        ("InsSceneBuild_GRAY.png", building((140, 140, 140), (100, 100, 100))),
        ("InsSceneBuildClicked.png", highlight()),
        ("InsStarReach.png", star),
        ("InsRewardBoxLock.png", box((110, 80, 50), (90, 60, 40))),
        ("InsRewardBoxOpen.png", box((170, 120, 60), (140, 90, 50), open_lid=True)),
        ("InsRewardBoxEmpty.png", box((120, 110, 100), (100, 90, 80), open_lid=True, empty=True)),
        ("InsUserHead.png", head),
        ("InsRewardBadge.png", badge),
    ]
