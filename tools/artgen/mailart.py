"""The mail, daily sign-in and daily activity windows' images: the envelopes, the mail button's
two labels, the activity rows' backgrounds and go/get labels, the sign-in tick and VIP digits."""
from raster import Canvas


def envelope(opened, w=48, h=36):
    img = Canvas(w, h)
    paper = (245, 235, 210, 255) if not opened else (225, 225, 225, 255)
    edge = (150, 110, 60, 255)
    img.rounded(0, 0, w, h, 4, edge)
    img.rounded(2, 2, w - 2, h - 2, 3, paper)
    if opened:
        # The flap folded back above the paper, a letter sticking out.
        img.rounded(8, 4, w - 8, h - 10, 2, (255, 255, 255, 255))
        img.polygon([(2, h - 2), (w / 2.0, h / 2.0), (w - 2, h - 2)], (210, 200, 180, 255))
    else:
        img.polygon([(2, 2), (w / 2.0, h / 2.0 + 2), (w - 2, 2), (w - 2, 6), (w / 2.0, h / 2.0 + 6), (2, 6)], edge)
        img.circle(w / 2.0, h / 2.0 + 3, 4, (200, 50, 50, 255))
    return img


def cross(w=40, h=40, colour=(220, 70, 60, 255)):
    img = Canvas(w, h)
    img.polygon([(6, 10), (10, 6), (20, 16), (30, 6), (34, 10), (24, 20), (34, 30), (30, 34), (20, 24), (10, 34),
                 (6, 30), (16, 20)], colour)
    return img


def tick(w=40, h=40, colour=(70, 190, 80, 255)):
    img = Canvas(w, h)
    img.polygon([(4, 21), (10, 15), (17, 23), (32, 6), (37, 12), (17, 34)], colour)
    return img


def gift(w=40, h=40):
    img = Canvas(w, h)
    img.rounded(6, 16, w - 6, h - 4, 3, (230, 160, 40, 255))
    img.rounded(4, 10, w - 4, 18, 3, (245, 190, 60, 255))
    img.rounded(w / 2.0 - 3, 10, w / 2.0 + 3, h - 4, 0, (200, 50, 50, 255))
    img.circle(w / 2.0 - 6, 8, 5, (200, 50, 50, 255))
    img.circle(w / 2.0 + 6, 8, 5, (200, 50, 50, 255))
    return img


def arrow(w=40, h=40, colour=(70, 140, 230, 255)):
    img = Canvas(w, h)
    img.polygon([(4, 15), (20, 15), (20, 6), (36, 20), (20, 34), (20, 25), (4, 25)], colour)
    return img


def row_background(finished, w=560, h=96):
    import gameart
    return gameart.framed(w, h, 10, (150, 110, 60), (215, 240, 200) if finished else (245, 232, 205))


def badge(w=82, h=22):
    # Deep enough a red that the light words and gold digits laid on it stay readable.
    import gameart
    return gameart.framed(w, h, 8, (150, 25, 25), (190, 40, 40), rim=2, inner_radius=7)


def item_frame(w=150, h=96):
    import gameart
    return gameart.framed(w, h, 10, (150, 110, 60), (250, 240, 220))


def images():
    import gameart
    out = [("Mail.png", envelope(False)), ("Mail_open.png", envelope(True)),
           ("Text_delete.png", cross()), ("Text_Get.png", gift()),
           ("every_activity_BG00.png", row_background(False)), ("every_activity_BG01.png", row_background(True)),
           ("go.png", arrow()), ("Get.png", gift()), ("tick.png", tick(48, 48)),
           ("every_activity_finished.png", tick(96, 96)),
           ("daily_item_frame.png", item_frame()), ("Register_VIP_Double.png", badge())]
    for n in range(10):
        out.append(("Register_VIP_%d.png" % n, gameart.level_digit(n)))
    return out
