"""Placeholder images of the team selection window: the vertical bookmark tab, normal and
chosen."""
from raster import Canvas


def tab(colour, width=60, height=48):
    img = Canvas(width, height)
    img.rounded(0, 0, width, height, 8, (*colour, 255))
    return img


def images():
    return [
        ("Lable_Vertical_Normal.png", tab((110, 100, 90))),
        ("Lable_Vertical_Selected.png", tab((230, 190, 90))),
    ]
