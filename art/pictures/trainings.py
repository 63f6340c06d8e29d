"""The training scene's backdrops, one per training kind: the heroine at that training.

The scene draws the training's name big and black at 70 % of the height and the
result stamp at 55 %, the top bar over the top eighth and the message box over the
bottom third, so each picture keeps a pale, quiet band behind the name and puts her
between the stamp and the box (design units, 640 x 1136, y down: name 240-445, stamp
455-570, her 545-785, the box from 750 at 640 x 1136 and from 795 at 1080 x 1920).
"""
import math
import random

from registry import picture
from svg import *  # noqa: F401,F403
import svg
import poses
from backgrounds import cloud, BG_W, BG_H, PX_W, PX_H

NAME_Y = 341       # centre of the training's name
HER_FEET = 786     # where she sits or stands
HER_HEIGHT = 250   # her height in the picture when standing


def calm_band(d, colour=WHITE, opacity=0.7):
    """A soft glow behind the training's name, so the black letters read on any scene."""
    d.fill(f"M0,{NAME_Y - 170} H{BG_W} V{NAME_Y + 170} H0Z",
           d.radial([(0, colour, opacity), (0.6, colour, opacity * 0.55), (1, colour, 0)], 0.5, 0.5, 0.62))


def sky(d, top, bottom, y1=BG_H):
    d.fill(f"M0,0 H{BG_W} V{y1} H0Z", d.linear([(0, top), (1, bottom)]))


def sparkle(d, x, y, r, fill=WHITE, opacity=0.9):
    d.fill(svg.poly(star_points(x, y, r, r * 0.34, n=4, rot=0)), fill, opacity=opacity)


def leaf_clump(d, cx, cy, r, light, deep, seed):
    rnd = random.Random(seed)
    for i in range(7):
        a = 2 * math.pi * i / 7 + rnd.uniform(-0.3, 0.3)
        x, y = cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.45
        d.shape(blob_circle(x, y, r * rnd.uniform(0.45, 0.6), 0.08, seed + i, 9), d.linear([(0, light), (1, deep)]))
    d.shape(blob_circle(cx, cy, r * 0.6, 0.06, seed + 9, 9), d.linear([(0, light), (1, deep)]))
    d.shine(cx - r * 0.3, cy - r * 0.3, r * 0.22, r * 0.1, 0.45)


def seated_here(d, **kw):
    with poses.place(d, 320, HER_FEET, 236, top=60):
        poses.seated(d, **kw)


# ---- 0: Gyo, under a waterfall ---------------------------------------------------------

@picture("training_back_0.png", PX_W, PX_H)
def training_gyo():
    d = Doc(BG_W, BG_H, stroke=3)
    sky(d, "#cfeeff", "#eaf8ff")
    # mossy cliffs on both sides, the falls between them
    for s, seed in ((-1, 3), (1, 7)):
        x0 = 0 if s < 0 else BG_W
        pts = [(x0, 0), (x0 - s * 210, 0), (x0 - s * 190, 260), (x0 - s * 230, 520), (x0 - s * 196, 760),
               (x0 - s * 250, 900), (x0 - s * 240, BG_H), (x0, BG_H)]
        d.shape(smooth_closed(pts, 0.5), d.linear([(0, "#b9c9b0"), (1, "#8fa78a")], 0, 0, 1, 0))
        rnd = random.Random(seed)
        for i in range(6):  # rocks and moss patches on the cliff face
            x = x0 - s * rnd.uniform(40, 170)
            y = 180 + i * 130 + rnd.uniform(-20, 20)
            d.shape(blob_circle(x, y, rnd.uniform(24, 40), 0.12, seed + i, 8), "#a7b8a0", width=2.5)
            d.fill(blob_circle(x - 6, y - 10, 14, 0.1, seed + i, 8), "#c6e0b0", opacity=0.8)
        leaf_clump(d, x0 - s * 60, 150, 90, "#b5e08f", "#6fbf6a", seed)
    falls = d.linear([(0, "#ffffff"), (0.5, "#d6f0ff"), (1, "#ffffff")], 0, 0, 1, 0)
    d.shape("M190,0 H450 C452,300 462,600 480,800 H160 C178,600 188,300 190,0Z", falls)
    rnd = random.Random(11)
    for i in range(16):  # falling streaks
        x = 205 + i * 15.5
        d.line([(x, rnd.uniform(0, 60)), (x + rnd.uniform(-3, 3), 380 + rnd.uniform(0, 120)),
                (x + (x - 320) * 0.12, 760)], width=3, stroke="#8fd0ff", opacity=0.55)
    # the rope across the top of the falls, with its paper streamers
    d.path("M150,206 C260,246 380,246 490,206", stroke="#c9a26a", width=14)
    d.path("M150,206 C260,246 380,246 490,206", stroke="#8f6a3a", width=2.5, extra='stroke-dasharray="10 8"')
    for x in (230, 320, 410):
        y = 229 if x == 320 else 224
        d.shape(f"M{x},{y} L{x + 12},{y + 16} L{x},{y + 30} L{x + 12},{y + 46} L{x},{y + 60}", "none", width=3)
        d.path(f"M{x},{y} L{x + 12},{y + 16} L{x},{y + 30} L{x + 12},{y + 46} L{x},{y + 60}", stroke=WHITE,
               width=7)
    calm_band(d, opacity=0.5)
    # the pool, her rock and the spray
    d.shape("M-10,760 C120,730 520,730 650,760 V1146 H-10Z", d.linear([(0, "#8fd0ff"), (1, "#4a9ee0")]))
    for y in (800, 860, 930):
        d.line([(60, y), (200, y - 8), (330, y + 4), (460, y - 6), (590, y)], width=3, stroke=WHITE, opacity=0.6)
    d.shape(smooth_closed([(190, 790), (230, 740), (410, 740), (450, 790), (400, 812), (240, 812)], 0.6),
            d.linear([(0, "#c9bcb2"), (1, "#9a8a80")]))
    seated_here(d, arms="gassho", eyes="closed")
    # water pouring over her head and the spray around her
    d.fill("M262,470 C270,520 278,560 290,600 H350 C362,560 370,520 378,470Z", WHITE, opacity=0.35)
    for i, x in enumerate((282, 300, 320, 340, 358)):
        d.line([(x, 470), (x + (x - 320) * 0.5, 560)], width=4, stroke=WHITE, opacity=0.7)
    for x, y, r in ((200, 730, 22), (440, 728, 24), (170, 760, 16), (470, 756, 18), (236, 700, 12), (404, 700, 12)):
        d.shape(blob_circle(x, y, r, 0.2, int(x), 8), WHITE, width=2.5, opacity=0.95)
    for x, y in ((150, 640), (492, 620), (120, 560), (520, 540)):
        sparkle(d, x, y, 12)
    return d


# ---- 1: Study, at her desk ----------------------------------------------------------------

@picture("training_back_1.png", PX_W, PX_H)
def training_study():
    d = Doc(BG_W, BG_H, stroke=3)
    sky(d, "#fff3da", "#ffe6c8")
    for row in range(0, 24):  # the wallpaper's soft stripes
        d.fill(f"M{row * 56},0 h22 V{BG_H} h-22Z", "#ffffff", opacity=0.35)
    # the whiteboard behind her name: the flight worked out in faint marker
    d.rrect(70, 190, 500, 330, 14, "#fdfdfb", width=3)
    d.rrect(70, 190, 500, 330, 14, "none", width=8, stroke="#c9c2cc")
    with d.group(opacity=0.32):
        d.path("M110,480 C200,230 380,230 520,300", stroke=BLUE_DEEP, width=5, extra='stroke-dasharray="14 10"')
        d.shape(svg.poly([(520, 300), (498, 286), (502, 310)]), BLUE_DEEP, width=0, stroke=None)
        d.text(150, 250, "h = v²/2g", 30, fill=RED, weight=700)
        d.text(470, 470, "MAX!", 34, fill=RED, weight=900)
        d.circle(110, 480, 10, GOLD, width=3)
        d.line([(100, 500), (540, 500)], width=3, stroke=INK_SOFT)
    d.rrect(150, 522, 340, 12, 5, "#c9c2cc", width=2.5)   # the marker tray
    for x, c in ((200, RED), (240, BLUE_DEEP), (280, GREEN_DEEP)):
        d.rrect(x, 512, 30, 12, 5, c, width=2)
    # shelves of books down both sides
    for x0 in (-20, 560):
        d.rrect(x0, 150, 100, 640, 8, d.linear([(0, "#e8c39e"), (1, "#c98e62")]), width=3)
        for i in range(5):
            y = 200 + i * 118
            rnd = random.Random(x0 + i)
            x = x0 + 10
            while x < x0 + 90:
                w = rnd.choice((12, 14, 16, 18))
                c = rnd.choice(("#ff9b9b", "#8fc7ff", "#7ed99a", "#ffd24d", "#d8c8ff", "#ffb36b"))
                h = rnd.uniform(64, 86)
                d.rrect(x, y + 90 - h, w, h, 3, c, width=2)
                x += w + 2
            d.rrect(x0, y + 90, 100, 12, 3, "#b07a4e", width=2.5)
    calm_band(d, opacity=0.45)
    # the desk and what is on it
    her = (320, 852, 336)
    with poses.place(d, *her, top=60):
        poses.at_desk(d)
    d.shape("M-10,700 H650 V1146 H-10Z", d.linear([(0, "#e8c39e"), (1, "#c98e62")]))
    d.rrect(-10, 690, 660, 26, 8, "#f3d3b0", width=3)
    d.rrect(262, 676, 116, 28, 4, "#fffef6", width=2.5)  # her notebook under her hands
    for y in (684, 692):
        d.line([(272, y), (368, y)], width=2, stroke=GREY_DEEP, smooth=False)
    with poses.place(d, *her, top=60):
        poses.at_desk_hands(d)
    with d.group(transform="rotate(-30 360 690)"):  # the pencil in her right hand
        d.rrect(354, 630, 11, 62, 4, LEMON, width=2.5)
        d.shape("M354,692 L365,692 L359.5,706Z", PEACH, width=2.5)
    # books piled at her left, the lamp and a flask at her right
    for i, (c, w) in enumerate((("#8fc7ff", 130), (GREEN, 116), ("#ff9b9b", 124))):
        y = 690 - (i + 1) * 26
        d.rrect(110 - w / 2 + i * 4, y, w, 26, 5, c)
        d.rrect(120 - w / 2 + i * 4, y + 7, w - 22, 6, 2, WHITE, width=0, stroke=None, opacity=0.5)
    d.shape("M536,690 L556,690 L548,610 Z", GREY, width=3)
    d.shape("M500,560 C520,520 590,520 610,560 Z", d.linear([(0, "#fff1a0"), (1, GOLD)]))
    d.fill("M510,560 L600,560 L640,700 L470,700Z", "#fff6c0", opacity=0.4)
    d.ellipse(546, 692, 30, 8, GREY_DEEP)
    d.rrect(40, 606, 18, 40, 4, "#e8f6ff", width=3)                    # a flask bubbling away
    d.circle(49, 664, 27, d.linear([(0, "#e8f6ff"), (0.45, "#e8f6ff"), (0.46, "#7ed99a"), (1, "#3fb86a")]))
    d.rrect(36, 600, 26, 9, 3, "#e8f6ff", width=2.5)
    d.shine(40, 652, 6, 10, 0.8, rot=20)
    for x, y, r in ((56, 586, 6), (44, 570, 4.5), (58, 556, 3.5)):
        d.circle(x, y, r, WHITE, width=2, opacity=0.85)
    return d


# ---- 2: Mount, climbing ---------------------------------------------------------------------

def _pine(d, x, y, s):
    d.rrect(x - 7 * s, y - 20 * s, 14 * s, 30 * s, 4 * s, BROWN)
    for i, (w, h) in enumerate(((46, 50), (36, 44), (26, 38))):
        top = y - 20 * s - i * 30 * s
        d.shape(svg.poly([(x - w * s, top), (x, top - h * s * 1.4), (x + w * s, top)]),
                d.linear([(0, "#7ed99a"), (1, "#3fb86a")]))


@picture("training_back_2.png", PX_W, PX_H)
def training_mount():
    d = Doc(BG_W, BG_H, stroke=3)
    sky(d, "#a8d8ff", "#eaf7ff", 800)
    d.circle(540, 190, 36, d.radial([(0, "#fff8c0"), (1, GOLD)]), width=3)
    for cx, cy, w, h, seed in ((120, 190, 160, 46, 2), (420, 250, 120, 36, 5)):
        cloud(d, cx, cy, w, h, seed=seed, width=2.5)
    # far ranges, pale behind her name; the summit and its flag above it
    d.shape("M-10,520 L90,380 L170,450 L250,330 L320,200 L400,330 L470,290 L560,400 L650,350 V800 H-10Z",
            d.linear([(0, "#d6c8f4"), (1, "#b8d0f0")]))
    d.shape("M320,200 L352,252 L338,246 L326,262 L312,248 L300,256 L290,246Z", WHITE, width=2.5)
    d.shape("M250,330 L268,356 L254,352 L244,362 L236,352Z", WHITE, width=2.5)
    d.line([(320, 200), (320, 150)], width=3, smooth=False)
    d.shape("M320,150 L350,160 L320,170Z", RED, width=2.5)
    calm_band(d, opacity=0.45)
    # near hills, the trail she climbs and a few pines
    d.shape("M-10,610 C140,560 300,620 420,580 C520,548 600,570 650,560 V1146 H-10Z",
            d.linear([(0, "#c8ecae"), (1, "#8fcf7e")]))
    d.shape("M380,1146 C360,960 280,880 330,800 C370,740 460,700 520,600 L548,606 C500,700 410,760 380,820 "
            "C350,880 430,980 470,1146Z", d.linear([(0, "#f3dcb8"), (1, "#e0bf8e")]))
    for x, y, s in ((60, 700, 1.2), (130, 660, 0.9), (560, 700, 1.1), (600, 650, 0.8), (40, 600, 0.7)):
        _pine(d, x, y, s)
    for x, y in ((150, 760), (200, 800), (110, 820), (540, 790), (500, 840)):
        d.fill(blob_circle(x, y, 9, 0.2, int(x), 7), WHITE, opacity=0.8)
        d.fill(blob_circle(x, y, 4, 0.1, int(y), 6), GOLD)

    def backpack(dd):
        dd.rrect(196, 380, 208, 230, 40, d.linear([(0, "#ffb36b"), (1, "#f08a3c")]))
        dd.rrect(214, 560, 172, 40, 14, "#ffd8b8")

    def stick_and_straps(dd):
        for s in (-1, 1):
            dd.line([(300 + s * 70, 360), (300 + s * 64, 470), (300 + s * 58, 540)], width=18, stroke="#f08a3c")
        dd.line([(500, 420), (476, 880)], width=14, stroke=BROWN_DEEP)
        dd.line([(500, 420), (476, 880)], width=6, stroke=BROWN)

    with poses.place(d, 320, HER_FEET, HER_HEIGHT, top=60):
        poses.standing_step(d, arms="stick", props_back=backpack, props_front=stick_and_straps)
    return d


# ---- 3: Zen, on a cushion in the temple hall -------------------------------------------------

@picture("training_back_3.png", PX_W, PX_H)
def training_zen():
    d = Doc(BG_W, BG_H, stroke=3)
    sky(d, "#f5efe4", "#ece2d2")
    # paper screens along the back wall
    for x0 in range(0, BG_W, 160):
        d.rrect(x0 + 6, 150, 148, 600, 4, "#fffdf6", width=3)
        for i in range(1, 4):
            d.line([(x0 + 6 + i * 37, 150), (x0 + 6 + i * 37, 750)], width=2, stroke="#c9a981", smooth=False)
        for j in range(1, 8):
            d.line([(x0 + 6, 150 + j * 75), (x0 + 154, 150 + j * 75)], width=2, stroke="#c9a981", smooth=False)
    d.rrect(-10, 130, 660, 26, 4, "#a87a50", width=3)                  # the lintel
    for x in (10, 630):
        d.rrect(x - 20, 130, 40, 650, 6, d.linear([(0, "#c98e62"), (1, "#8f5e3e")], 0, 0, 1, 0))
    calm_band(d, colour="#fffdf6", opacity=0.6)
    # one brush circle, faint, around her name
    d.path("M410,250 C470,300 470,390 410,430 C340,475 230,460 185,390 C150,330 190,250 260,232 "
           "C300,222 340,226 372,236", stroke="#4a3540", width=22, opacity=0.12)
    # tatami and her cushion
    d.shape("M-10,740 H650 V1146 H-10Z", d.linear([(0, "#dfe6b0"), (1, "#c2cc86")]))
    for y in (740, 930):
        d.rrect(-10, y, 660, 14, 2, "#4a5a3a", width=0, stroke=None, opacity=0.7)
    d.line([(320, 754), (320, 930)], width=3, stroke="#8f9a5e", smooth=False)
    d.ellipse(320, 782, 150, 34, d.linear([(0, "#a88be8"), (1, "#7458c2")]))
    d.ellipse(320, 772, 120, 18, "#c2a8f0", width=0, stroke=None)
    seated_here(d, arms="lap", eyes="closed")
    # incense beside her, smoke curling up
    d.rrect(496, 740, 54, 34, 10, "#948a98", width=3)
    d.ellipse(523, 740, 27, 7, "#c9c2cc", width=2.5)
    for x in (515, 523, 531):
        d.line([(x, 740), (x, 712)], width=3, stroke=BROWN_DEEP, smooth=False)
    d.path("M523,708 C510,680 540,660 524,630 C510,604 536,584 526,556", stroke=GREY_DEEP, width=3, opacity=0.5)
    d.path("M515,706 C500,686 518,664 506,640", stroke=GREY_DEEP, width=2.5, opacity=0.4)
    return d


# ---- 4: Book, under a tree ------------------------------------------------------------------

@picture("training_back_4.png", PX_W, PX_H)
def training_book():
    d = Doc(BG_W, BG_H, stroke=3)
    sky(d, "#d9f2ff", "#fff9e6", 760)
    cloud(d, 150, 300, 150, 44, seed=4, width=2.5)
    # the tree: its trunk at the right, its crown over the top
    d.shape("M520,1146 C530,900 560,760 540,560 C530,470 560,380 600,300 L660,300 V1146Z",
            d.linear([(0, "#c98e62"), (1, "#8f5e3e")], 0, 0, 1, 0))
    d.line([(560, 700), (580, 820)], width=3, stroke=BROWN_DEEP, opacity=0.6)
    d.path("M548,420 C500,380 440,370 400,330", stroke="#8f5e3e", width=16)
    for x, y, r, seed in ((620, 170, 150, 1), (420, 150, 130, 2), (220, 140, 120, 3), (40, 170, 120, 4),
                          (560, 300, 100, 5)):
        leaf_clump(d, x, y, r, "#b5e08f", "#6fbf6a", seed)
    for x, y in ((300, 250), (130, 260), (470, 260)):
        d.circle(x, y, 10, "#ff9b9b", width=2.5)
    calm_band(d, opacity=0.55)
    # the grass she sits on, flowers, a stack of books
    d.shape("M-10,680 C150,650 460,650 650,690 V1146 H-10Z", d.linear([(0, "#c8ecae"), (1, "#8fcf7e")]))
    rnd = random.Random(8)
    for i in range(24):
        x, y = rnd.uniform(0, 640), rnd.uniform(700, 1100)
        d.line([(x, y), (x - 4, y - 14)], width=3, stroke="#6fbf6a")
        d.line([(x + 6, y), (x + 10, y - 12)], width=3, stroke="#6fbf6a")
    for x, y, c in ((90, 740, "#ff9fb0"), (140, 790, WHITE), (520, 760, "#fff1a0"), (70, 810, LAVENDER)):
        for a in range(5):
            ang = math.radians(a * 72)
            d.fill(blob_circle(x + math.cos(ang) * 8, y + math.sin(ang) * 8, 6, 0, 1, 8), c)
        d.circle(x, y, 4, GOLD, width=1.5)
    for i, (c, w) in enumerate((("#ff9b9b", 90), ("#8fc7ff", 80), ("#d8c8ff", 86))):
        y = 770 - (i + 1) * 20
        d.rrect(150 - w / 2 + i * 3, y, w, 20, 4, c)

    def book(dd):
        dd.shape("M300,604 L172,582 L176,478 L300,500Z", d.linear([(0, WHITE), (1, "#f3ece4")]))
        dd.shape("M300,604 L428,582 L424,478 L300,500Z", d.linear([(0, WHITE), (1, "#f3ece4")]))
        for i in range(3):
            dd.line([(196, 506 + i * 22), (284, 520 + i * 22)], width=4, stroke=GREY, smooth=False)
            dd.line([(316, 520 + i * 22), (404, 506 + i * 22)], width=4, stroke=GREY, smooth=False)
        dd.shape("M176,584 L300,608 L424,584 L424,598 L300,622 L176,598Z", "#ff9b9b")

    seated_here(d, arms="book", props=book)
    for x, y, a in ((110, 420, 20), (500, 480, -30), (80, 560, 50), (460, 380, 10)):  # falling leaves
        with d.group(transform=f"rotate({a} {x} {y})"):
            d.shape(f"M{x},{y - 12} C{x + 10},{y - 4} {x + 10},{y + 6} {x},{y + 12} C{x - 10},{y + 6} "
                    f"{x - 10},{y - 4} {x},{y - 12}Z", "#9edb8c", width=2)
    return d


# ---- 5: Walk, along the park path ------------------------------------------------------------

@picture("training_back_5.png", PX_W, PX_H)
def training_walk():
    d = Doc(BG_W, BG_H, stroke=3)
    sky(d, "#bfe6ff", "#f2fbff", 640)
    d.circle(530, 200, 40, d.radial([(0, "#fff8c0"), (1, GOLD)]), width=3)
    for cx, cy, w, h, seed in ((140, 200, 170, 48, 6), (360, 270, 110, 32, 9)):
        cloud(d, cx, cy, w, h, seed=seed, width=2.5)
    # far hills and round trees on both sides
    d.shape("M-10,560 C120,500 240,520 330,540 C430,560 540,500 650,520 V1146 H-10Z",
            d.linear([(0, "#d6f2c4"), (1, "#b6e3a0")]))
    for x, y, r, seed in ((40, 480, 80, 11), (140, 520, 60, 12), (600, 470, 84, 13), (500, 520, 56, 14)):
        d.rrect(x - 8, y, 16, 90, 6, BROWN)
        leaf_clump(d, x, y, r, "#b5e08f", "#6fbf6a", seed)
    calm_band(d, opacity=0.5)
    # the path coming towards us, lined with flowers; a bench and a lamp
    d.shape("M290,560 C300,620 200,700 150,1146 H500 C450,720 340,620 350,560Z",
            d.linear([(0, "#f7e6c8"), (1, "#e8cc9e")]))
    for y in range(600, 1146, 60):
        t = (y - 560) / 586
        d.line([(320 - 26 - t * 150, y), (320 - 16 - t * 120, y + 10)], width=2.5, stroke="#c9a981",
               opacity=0.6)
    rnd = random.Random(5)
    for i in range(14):
        s = -1 if i % 2 else 1
        t = i / 13
        x = 320 + s * (60 + t * 200) + rnd.uniform(-10, 10)
        y = 600 + t * 300
        c = ("#ff9fb0", "#fff1a0", WHITE, LAVENDER)[i % 4]
        for a in range(5):
            ang = math.radians(a * 72)
            d.fill(blob_circle(x + math.cos(ang) * 7, y + math.sin(ang) * 7, 5.5, 0, 1, 8), c)
        d.circle(x, y, 3.5, GOLD, width=1.5)
    d.rrect(470, 640, 110, 18, 6, "#c98e62", width=3)
    d.rrect(470, 614, 110, 14, 6, "#e8c39e", width=3)
    for x in (484, 566):
        d.rrect(x - 4, 656, 8, 30, 3, "#8f5e3e", width=2.5)
    d.rrect(96, 470, 10, 210, 4, "#7a5f6a", width=2.5)
    d.shape("M80,470 L122,470 L114,440 L88,440Z", LEMON, width=2.5)
    with poses.place(d, 320, HER_FEET, HER_HEIGHT, top=60):
        poses.standing_step(d)
    for x, y in ((190, 600), (460, 560)):  # butterflies
        for s in (-1, 1):
            d.ellipse(x + s * 9, y, 9, 12, "#ffc1d0", width=2, rot=s * 20)
        d.line([(x, y - 8), (x, y + 8)], width=3, smooth=False)
    return d
