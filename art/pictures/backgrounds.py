"""Full-screen backgrounds (640 x 1136 design, drawn at 1080 x 1917), the launch stage
and the three cloud layers of the jump."""
import math
import random

from registry import picture
from svg import *  # noqa: F401,F403
import svg
import props
from figure import hero_head

BG_W, BG_H = 640, 1136
PX_W, PX_H = 1080, 1917


def cloud(d, cx, cy, w, h, fill=WHITE, seed=0, ink=INK, width=None, shade=True, opacity=None):
    """A puffy cloud: a row of overlapping circles, outlined as one shape."""
    rnd = random.Random(seed)
    n = max(3, int(w / h * 2))
    circles = []
    for i in range(n):
        t = i / (n - 1)
        x = cx - w / 2 + w * t
        r = h * (0.42 + 0.38 * math.sin(math.pi * t)) * rnd.uniform(0.85, 1.1)
        circles.append((x, cy - r * 0.35, r))
    circles.append((cx, cy + h * 0.12, h * 0.5))
    base = f"M{fmt(cx - w / 2)},{fmt(cy + h * 0.1)} H{fmt(cx + w / 2)} V{fmt(cy + h * 0.42)} H{fmt(cx - w / 2)}Z"
    wdt = d.stroke if width is None else width
    with d.group(opacity=opacity):
        for x, y, r in circles:
            d.path(blob_circle(x, y, r, 0, 1, 12), stroke=ink, width=wdt * 2)
        d.path(svg.rrect_path(cx - w / 2, cy - h * 0.05, w, h * 0.47, h * 0.23), stroke=ink, width=wdt * 2)
        for x, y, r in circles:
            d.fill(blob_circle(x, y, r, 0, 1, 12), fill)
        d.fill(svg.rrect_path(cx - w / 2, cy - h * 0.05, w, h * 0.47, h * 0.23), fill)
        if shade:
            d.fill(svg.rrect_path(cx - w / 2 + h * 0.1, cy + h * 0.16, w - h * 0.2, h * 0.2, h * 0.1), SKY,
                   opacity=0.45)
        del base


def floor_planks(d, y0, y1, light, dark, gap=58):
    d.shape(f"M-10,{y0} H650 V{y1 + 10} H-10Z", d.linear([(0, light), (1, dark)]))
    for i, x in enumerate(range(-40, 700, gap)):
        d.line([(x, y0), (x - (x - 320) * 0.35, y1)], width=2.5, stroke=INK_SOFT, opacity=0.45, smooth=False)


def window(d, x, y, w, h, night=False):
    d.rrect(x - 8, y - 8, w + 16, h + 16, 14, "#fff4e0")
    sky = d.linear([(0, "#263a78"), (1, "#6a5aa8")]) if night else d.linear([(0, "#bfe6ff"), (1, "#e6f6ff")])
    d.rrect(x, y, w, h, 8, sky, width=3)
    with d.group(clip=d.clip(svg.rrect_path(x, y, w, h, 8))):
        if night:
            d.shape(f"M{x + w * 0.7},{y + h * 0.18} a{w * 0.14},{w * 0.14} 0 1 0 {w * 0.1},{w * 0.22} "
                    f"a{w * 0.11},{w * 0.11} 0 1 1 -{w * 0.1},-{w * 0.22}Z", LEMON, width=2.5)
            for i in range(9):
                sx, sy = x + (i * 37) % w, y + (i * 53) % h
                d.fill(svg.poly(star_points(sx, sy, 5, 2)), "#fff8c0")
        else:
            cloud(d, x + w * 0.35, y + h * 0.35, w * 0.45, h * 0.2, seed=3, width=2)
            d.shape(f"M{x - 10},{y + h} Q{x + w * 0.3},{y + h * 0.7} {x + w * 0.6},{y + h * 0.85} "
                    f"T{x + w + 10},{y + h * 0.75} V{y + h + 10}Z", "#b8e8a0", width=2.5)
    d.line([(x + w / 2, y), (x + w / 2, y + h)], width=6, stroke="#fff4e0", smooth=False)
    d.line([(x, y + h / 2), (x + w, y + h / 2)], width=6, stroke="#fff4e0", smooth=False)
    d.rrect(x - 8, y - 8, w + 16, h + 16, 14, "none", width=3)
    d.shape(f"M{x - 26},{y - 18} H{x + w * 0.34} C{x + w * 0.3},{y + h * 0.4} {x + w * 0.1},{y + h * 0.8} "
            f"{x - 20},{y + h + 20}Z", PINK_DEEP, width=3)
    d.shape(f"M{x + w + 26},{y - 18} H{x + w * 0.66} C{x + w * 0.7},{y + h * 0.4} {x + w * 0.9},{y + h * 0.8} "
            f"{x + w + 20},{y + h + 20}Z", PINK_DEEP, width=3)
    d.rrect(x - 36, y - 28, w + 72, 16, 8, BROWN)


def wallpaper(d, y1, base, dot, seed=1):
    d.fill(f"M0,0 H{BG_W} V{y1} H0Z", d.linear([(0, base), (1, "#fff8f0")]))
    for row in range(0, int(y1 / 48) + 1):
        for col in range(0, 15):
            x = col * 48 + (24 if row % 2 else 0)
            d.fill(blob_circle(x, row * 48 + 20, 5, 0, 1, 8), dot, opacity=0.55)
    d.rrect(-10, y1 - 26, BG_W + 20, 30, 4, "#fff4e6", width=3)


def poster(d, x, y, w, h):
    d.rrect(x, y, w, h, 6, "#fffef6", width=3)
    d.rrect(x + 10, y + 10, w - 20, h - 58, 4, d.linear([(0, "#8fd0ff"), (1, "#d6f0ff")]), width=2.5)
    cx = x + w / 2
    d.shape(svg.poly(star_points(cx, y + h * 0.4, w * 0.22, w * 0.1)), GOLD, width=3)
    for i in range(3):
        d.line([(cx - 30 + i * 30, y + h * 0.78 - 30), (cx - 30 + i * 30, y + h * 0.72 - 60)], width=3,
               stroke=WHITE)
    d.text(cx, y + h - 18, "ZWOOP!", w * 0.2, fill=RED, stroke=INK, stroke_w=3)
    for px in (x + 14, x + w - 14):
        d.circle(px, y + 10, 6, RED, width=2.5)


def plant(d, x, y, s=1.0):
    for a in (-50, -25, 0, 25, 50):
        with d.group(transform=f"rotate({a} {x} {y - 30 * s})"):
            d.shape(f"M{x},{y - 30 * s} C{x - 24 * s},{y - 80 * s} {x - 10 * s},{y - 120 * s} {x},{y - 130 * s} "
                    f"C{x + 10 * s},{y - 120 * s} {x + 24 * s},{y - 80 * s} {x},{y - 30 * s}Z", GREEN, width=3)
    d.shape(f"M{x - 36 * s},{y - 40 * s} H{x + 36 * s} L{x + 28 * s},{y + 20 * s} H{x - 28 * s}Z", ORANGE, width=3)
    d.rrect(x - 40 * s, y - 48 * s, 80 * s, 14 * s, 6 * s, "#ffc98a", width=3)


def rug(d, cx, cy, rx, ry, c1, c2):
    d.ellipse(cx, cy, rx, ry, c1, width=3)
    d.ellipse(cx, cy, rx * 0.78, ry * 0.74, "none", width=3, stroke=c2)
    d.ellipse(cx, cy, rx * 0.5, ry * 0.46, c2, width=0, stroke=None, opacity=0.6)


# ---- the heroine's room ------------------------------------------------------------

@picture("room.png", PX_W, PX_H)
def room():
    d = Doc(BG_W, BG_H, stroke=3)
    wallpaper(d, 700, "#ffe9ef", "#ffc1d0")
    floor_planks(d, 700, BG_H, "#f3d3b0", "#dcae84")
    window(d, 48, 210, 190, 190)
    # the poster hangs below the house-ad icons' corner (x 440 up, y 142 to 242)
    poster(d, 450, 262, 150, 196)
    # calendar with day marks
    d.rrect(290, 170, 70, 84, 6, WHITE, width=3)
    d.rrect(290, 170, 70, 22, 6, RED, width=3)
    for i in range(12):
        d.fill(svg.rrect_path(298 + (i % 4) * 14, 200 + (i // 4) * 16, 10, 10, 2), GREY, opacity=0.9)
    d.line([(302, 234), (310, 244), (320, 226)], width=3, stroke=RED)
    # low shelf with a little TV at the left, plant at the right
    d.rrect(14, 560, 170, 150, 12, "#ffd9a8", width=3)
    d.rrect(26, 640, 146, 56, 8, "#ffe9c8", width=2.5)
    d.rrect(36, 468, 120, 92, 12, "#cbbfe8", width=3)
    d.rrect(48, 480, 96, 64, 8, "#8fd0ff", width=2.5)
    d.shine(70, 495, 12, 6, 0.7)
    d.rrect(40, 652, 50, 36, 6, "#ff9fb0", width=2.5)
    d.rrect(100, 652, 60, 36, 6, "#9fd8b8", width=2.5)
    plant(d, 572, 700, 1.1)
    # rug where she stands, a cushion and a dumbbell on the floor
    rug(d, 320, 800, 230, 62, "#ffd0dc", "#ffb0c4")
    d.ellipse(108, 880, 56, 22, "#a8d8ff", width=3)
    d.ellipse(108, 872, 44, 14, "#cce8ff", width=0, stroke=None)
    d.rrect(490, 872, 90, 16, 8, GREY, width=3)
    d.rrect(480, 858, 22, 44, 8, CORAL, width=3)
    d.rrect(568, 858, 22, 44, 8, CORAL, width=3)
    # a soft light from the window
    d.fill(f"M48,400 L238,400 L330,1136 L-60,1136Z", WHITE, opacity=0.10)
    return d


@picture("room_bed.png", PX_W, PX_H)
def room_bed():
    """The room at bedtime, the heroine asleep; the scene darkens it, so it is bright."""
    d = Doc(BG_W, BG_H, stroke=3)
    wallpaper(d, 640, "#e6ddff", "#c8b8ff")
    floor_planks(d, 640, BG_H, "#f0d4b4", "#d8ac88")
    window(d, 60, 170, 170, 170, night=True)
    poster(d, 450, 180, 140, 180)
    # bed: headboard at the right, her head on the pillow just under the rising "Z"s
    d.rrect(30, 480, 480, 240, 26, "#ffe6c8", width=3)              # frame
    d.rrect(440, 390, 90, 330, 30, "#ffcf9a", width=3)              # headboard
    d.rrect(40, 570, 450, 56, 16, WHITE, width=3)                   # mattress
    d.rrect(318, 506, 150, 80, 36, WHITE, width=3)                  # pillow
    with d.group(transform="translate(165 437) rotate(78 150 200) scale(0.5)"):
        hero_head(d, 150, 200, mood="sleep")
        from figure import hero_lids
        hero_lids(d, 150, 200)
    d.shape("M36,556 C100,530 250,530 350,556 C370,590 370,626 350,646 L40,646 C26,616 26,578 36,556Z",
            d.linear([(0, "#ffc1d0"), (1, PINK_DEEP)]))               # blanket
    for x in (90, 160, 230, 300):
        d.fill(svg.poly(star_points(x, 598, 12, 5)), WHITE, opacity=0.8)
    d.rrect(10, 700, 540, 30, 6, "#d9b08a", width=3)
    # bedside lamp and clock
    d.rrect(550, 560, 70, 160, 10, "#ffd9a8", width=3)
    d.rrect(556, 480, 58, 80, 8, "#ffe9c8", width=3)
    d.shape("M548,480 L622,480 L606,420 L564,420Z", LEMON, width=3)
    d.circle(585, 640, 24, WHITE, width=3)
    d.line([(585, 640), (585, 624)], width=3, smooth=False)
    d.line([(585, 640), (597, 646)], width=3, smooth=False)
    rug(d, 320, 880, 240, 56, "#d8ccff", "#bca8f0")
    d.fill("M0,0 H640 V1136 H0Z", d.radial([(0, "#fff6c0", 0.35), (1, "#fff6c0", 0)], 0.9, 0.4, 0.5))
    return d


# ---- shop "55" ---------------------------------------------------------------------

def _shelf_goods(d, x, y, w, seed):
    rnd = random.Random(seed)
    gx = x + 10
    colours = [CORAL, GOLD, MINT, SKY, LAVENDER, PEACH, PINK, GREEN]
    while gx < x + w - 30:
        kind = rnd.randrange(4)
        c = rnd.choice(colours)
        if kind == 0:
            gw, gh = 30, rnd.randrange(50, 70)
            d.rrect(gx, y - gh, gw, gh, 6, c, width=2.5)
            d.rrect(gx + 6, y - gh + 14, gw - 12, 14, 3, WHITE, width=0, stroke=None, opacity=0.7)
        elif kind == 1:
            gw, gh = 40, 40
            d.circle(gx + 20, y - 20, 20, c, width=2.5)
            d.shine(gx + 12, y - 28, 5, 3, 0.8)
        elif kind == 2:
            gw, gh = 46, 56
            d.rrect(gx, y - gh, gw, gh, 4, c, width=2.5)
            d.line([(gx + 6, y - gh + 10), (gx + gw - 6, y - gh + 10)], width=2.5, stroke=WHITE)
        else:
            gw, gh = 26, 64
            d.shape(f"M{gx + 8},{y - gh} H{gx + 18} V{y - gh + 16} C{gx + 28},{y - gh + 24} {gx + 26},{y - 30} "
                    f"{gx + 26},{y} H{gx} C{gx},{y - 30} {gx - 2},{y - gh + 24} {gx + 8},{y - gh + 16}Z", c,
                    width=2.5)
        gx += gw + rnd.randrange(6, 14)


@picture("shop.png", PX_W, PX_H)
def shop():
    d = Doc(BG_W, BG_H, stroke=3)
    d.fill("M0,0 H640 V760 H0Z", d.linear([(0, "#e8fff2"), (1, "#fffbe8")]))
    for x in range(0, 660, 64):  # striped wall
        d.fill(f"M{x},0 H{x + 32} V760 H{x}Z", "#d8f7e6", opacity=0.8)
    floor_planks(d, 760, BG_H, "#ffe0b8", "#e8b888", gap=80)
    # awning and the shop's sign, kept below the strip the top bar covers
    for i in range(11):
        d.shape(f"M{i * 64 - 20},230 H{i * 64 + 44} V280 Q{i * 64 + 12},308 {i * 64 - 20},280Z",
                RED if i % 2 == 0 else WHITE, width=3)
    d.rrect(150, 112, 340, 110, 20, "#fff4d0", width=4)
    d.text(320, 182, "〜55雑貨〜", 54, fill=GREEN_DEEP, stroke=WHITE, stroke_w=6)
    d.text(320, 210, "~Shop 55~", 22, fill=BROWN_DEEP)
    # shelves
    for row, y in enumerate((400, 510, 620)):
        d.rrect(20, y, 600, 18, 6, "#e8b888", width=3)
        _shelf_goods(d, 24, y, 592, seed=10 + row)
    d.rrect(12, 310, 16, 460, 6, "#d8a878", width=3)
    d.rrect(612, 310, 16, 460, 6, "#d8a878", width=3)
    # counter at the right where the shopkeeper stands, a price board at the left
    d.rrect(360, 700, 300, 180, 16, "#ffcf9a", width=3)
    d.rrect(360, 700, 300, 30, 12, "#ffe2bc", width=3)
    d.rrect(380, 650, 70, 50, 8, GOLD, width=3)       # the till
    d.rrect(390, 660, 50, 18, 4, "#6a8a5a", width=2)
    d.rrect(30, 690, 170, 130, 10, "#5a6a5a", width=4)
    d.text(115, 740, "５のつく日", 26, fill=WHITE)
    d.text(115, 790, "割引き!", 36, fill=LEMON)
    props.coin(d, 560, 680, 20)
    return d


# ---- pachinko parlour "JANJAN" -----------------------------------------------------

def _pachinko_machine(d, x, y, w, h, seed, hue):
    rnd = random.Random(seed)
    d.rrect(x, y, w, h, 14, d.linear([(0, hue[0]), (1, hue[1])]), width=3)
    d.fill(blob_circle(x + w / 2, y + 4, 30, 0, 1, 10), hue[0], opacity=0.5)
    d.ellipse(x + w / 2, y + 2, 16, 10, LEMON, width=2.5)
    d.rrect(x + 10, y + 12, w - 20, 26, 8, LEMON, width=2.5)
    d.text(x + w / 2, y + 32, rnd.choice(["777", "JAN", "BIG", "★"]), 20, fill=RED)
    gx, gy, gr = x + w / 2, y + h * 0.45, w * 0.38
    d.circle(gx, gy, gr, "#f0f8ff", width=3)
    d.circle(gx, gy, gr * 0.34, d.linear([(0, "#ffb3c4"), (1, ROSE)]), width=2.5)
    d.text(gx, gy + 8, "7", gr * 0.5, fill=WHITE, stroke=INK, stroke_w=3)
    for row in range(-3, 4):  # rows of nails
        for col in range(-3, 4):
            nx, ny = gx + col * gr * 0.24 + (gr * 0.12 if row % 2 else 0), gy + row * gr * 0.24
            if (nx - gx) ** 2 + (ny - gy) ** 2 < (gr * 0.86) ** 2 and (nx - gx) ** 2 + (ny - gy) ** 2 > (gr * 0.42) ** 2:
                d.fill(blob_circle(nx, ny, 1.8, 0, 1, 6), INK_SOFT)
    for i in range(4):  # silver balls on their way down
        a = rnd.uniform(0, 2 * math.pi)
        rr = rnd.uniform(gr * 0.5, gr * 0.8)
        d.circle(gx + math.cos(a) * rr, gy + math.sin(a) * rr, 4.2, "#f4f6ff", width=1.5)
    d.shine(gx - gr * 0.45, gy - gr * 0.5, gr * 0.25, gr * 0.12, 0.8)
    d.rrect(x + 12, y + h - 64, w - 24, 40, 12, "#e0e4f0", width=3)     # ball tray
    for i in range(5):
        d.circle(x + 26 + i * 12, y + h - 50, 5, "#f4f6ff", width=1.5)
    d.circle(x + w - 26, y + h - 44, 10, "#ff8f8f", width=2.5)


@picture("pachiya.png", PX_W, PX_H)
def pachiya():
    d = Doc(BG_W, BG_H, stroke=3)
    d.fill("M0,0 H640 V1136 H0Z", d.linear([(0, "#3a2a6a"), (0.5, "#6a3a8a"), (1, "#8a4a7a")]))
    for i in range(14):  # ceiling lights
        d.circle(24 + i * 46, 30, 10, LEMON, width=2.5)
        d.fill(blob_circle(24 + i * 46, 30, 22, 0, 1, 10), LEMON, opacity=0.25)
    for k in range(3):  # strings of bulbs under the ceiling (shown whole only where no top bar is)
        x0, x1 = k * 214 - 4, k * 214 + 218
        pts = [(x0 + (x1 - x0) * t / 8, 58 + 40 * (1 - (2 * t / 8 - 1) ** 2)) for t in range(9)]
        d.line(pts, width=2.5, stroke=INK_SOFT)
        for i, (bx, by) in enumerate(pts[1:-1]):
            c = [PINK_DEEP, LEMON, SKY, MINT][(i + k) % 4]
            d.fill(blob_circle(bx, by + 8, 13, 0, 1, 10), c, opacity=0.3)
            d.circle(bx, by + 8, 6, c, width=2)
    # the logo, kept below the strip the top bar covers (the top 142 units)
    d.fill(svg.rrect_path(80, 146, 480, 128, 34), "#ff6fb0", opacity=0.8, extra=f'filter="{d.blur(14)}"')
    d.rrect(90, 154, 460, 112, 28, "#2a1a4a", width=5, stroke=GOLD)
    d.text(320, 224, "パーラーJANJAN", 54, fill="#ffef7a", stroke="#ff4a8a", stroke_w=8)
    d.text(320, 255, "PARLOR JANJAN", 20, fill=PINK)
    for x, c in ((58, PINK_DEEP), (582, SKY)):
        d.fill(svg.poly(star_points(x, 210, 32, 13)), c)
    hues = [("#ffb3c4", ROSE), ("#a8d8ff", BLUE), ("#fff1a0", GOLD_DEEP), ("#bff0d8", GREEN_DEEP),
            ("#d8c8ff", PURPLE)]
    for i in range(5):  # back row of machines
        _pachinko_machine(d, 8 + i * 126, 298, 118, 282, seed=i, hue=hues[i % 5])
    d.rrect(-10, 570, 660, 40, 6, "#c89a5a", width=3)
    d.fill("M0,610 H640 V1136 H0Z", d.linear([(0, "#c83a5a"), (1, "#8a2a4a")]))
    for r in range(8):  # carpet pattern
        for c in range(8):
            x, y = c * 86 + (43 if r % 2 else 0), 650 + r * 64
            d.fill(svg.poly([(x, y - 14), (x + 14, y), (x, y + 14), (x - 14, y)]), GOLD, opacity=0.35)
    for i, x in enumerate((70, 320, 570)):  # stools
        d.rrect(x - 40, 690, 80, 26, 12, RED, width=3)
        d.rrect(x - 8, 716, 16, 80, 4, GREY, width=3)
        d.ellipse(x, 800, 40, 10, GREY_DEEP, width=3)
    for i in range(22):  # spilled silver balls
        d.circle(30 + (i * 97) % 600, 860 + (i * 53) % 240, 7, "#eef0f8", width=2)
    d.fill("M0,0 H640 V1136 H0Z", d.radial([(0, "#ffffff", 0.18), (1, "#ffffff", 0)], 0.5, 0.3, 0.6))
    return d


# ---- secret gym --------------------------------------------------------------------

@picture("kaizou.png", PX_W, PX_H)
def kaizou():
    d = Doc(BG_W, BG_H, stroke=3)
    d.fill("M0,0 H640 V760 H0Z", d.linear([(0, "#4a3a6a"), (1, "#7a5a8a")]))
    for x in range(0, 660, 80):  # brick lines
        for y in range(0, 760, 40):
            d.path(f"M{x + (40 if (y // 40) % 2 else 0)},{y} h76 v36 h-76Z", stroke="#5a4a7a", width=2)
    d.fill("M0,760 H640 V1136 H0Z", d.linear([(0, "#5a5a6a"), (1, "#3a3a4a")]))
    for x in range(-40, 700, 90):
        d.line([(x, 760), (x - (x - 320) * 0.5, 1136)], width=3, stroke="#6a6a7a", smooth=False)
    # spotlight from above
    d.fill("M250,0 L390,0 L560,900 L80,900Z", "#fff6c0", opacity=0.14)
    # sign, kept below the strip the top bar covers (the top 142 units)
    d.fill(svg.rrect_path(180, 152, 280, 118, 22), "#ff6fb0", opacity=0.7, extra=f'filter="{d.blur(12)}"')
    d.rrect(190, 160, 260, 102, 16, "#2a2038", width=5, stroke="#ff6fb0")
    d.text(320, 236, "改造", 70, fill="#ff9fd0", stroke="#7a2a5a", stroke_w=6)
    d.text(320, 300, "〜改造の隠れジム〜", 26, fill=LEMON)
    # remodel capsule at the left with glowing tubes
    d.rrect(30, 330, 190, 440, 90, d.linear([(0, "#c8f4ff"), (1, "#6ac8e8")]), width=4)
    d.rrect(56, 368, 138, 362, 66, "#e8fcff", width=3, opacity=0.7)
    d.shine(80, 420, 14, 60, 0.6, rot=0)
    d.rrect(20, 760, 210, 50, 14, GREY_DEEP, width=4)
    glow = d.blur(6)
    for y in (360, 460, 560):
        d.path(svg.smooth_open([(220, y), (270, y + 30), (250, y + 90)]), stroke="#7fffb0", width=22, opacity=0.5,
               extra=f'filter="{glow}"')
        d.line([(220, y), (270, y + 30), (250, y + 90)], width=10, stroke="#b8ffd0", opacity=0.95)
    for bx, by, br in ((92, 640, 10), (150, 560, 7), (112, 480, 12), (160, 690, 6), (84, 400, 8), (140, 380, 5)):
        d.circle(bx, by, br, "#ffffff", width=2, stroke="#7ac8e0", opacity=0.8)
    for i in range(5):
        d.circle(60 + i * 32, 785, 8, [RED, GOLD, GREEN, SKY, PINK][i], width=2.5)
    # muscle posters
    for x, rot in ((400, -4), (520, 5)):
        with d.group(transform=f"rotate({rot} {x + 45} 395)"):
            d.rrect(x, 330, 90, 130, 6, "#fff8e8", width=3)
            d.circle(x + 45, 370, 16, "#f2bf98", width=2.5)
            d.shape(f"M{x + 15},{420} Q{x + 45},{390} {x + 75},{420} L{x + 70},{448} H{x + 20}Z", "#f2bf98",
                    width=2.5)
            d.text(x + 45, 456, "MUSCLE", 13, fill=RED)
    # barbell rack at the right
    d.rrect(380, 560, 240, 16, 6, GREY_DEEP, width=3)
    for x in (400, 600):
        d.rrect(x - 6, 560, 12, 210, 4, GREY_DEEP, width=3)
    d.rrect(360, 528, 280, 12, 6, "#d0d4e0", width=3)
    for x in (372, 398, 602, 628):
        d.rrect(x - 10, 500, 20, 68, 6, "#2e2838", width=3)
    for i, x in enumerate((420, 470, 520, 570)):
        d.rrect(x - 14, 700, 28, 60, 6, [CORAL, GOLD, SKY, GREEN][i], width=3)
    d.fill("M0,0 H640 V1136 H0Z", d.radial([(0, "#000000", 0), (1, "#000000", 0.35)], 0.5, 0.45, 0.75))
    return d


# ---- jump stage and clouds ---------------------------------------------------------

PLATFORM_Y = 1024 - 174   # the launch platform's top, 174/1024 of the height above the bottom


@picture("stage.png", 1600, 1280)
def stage():
    d = Doc(1280, 1024, stroke=5)
    # crowd stands at both sides
    rnd = random.Random(7)
    for side in (0, 1):
        x0 = 0 if side == 0 else 900
        d.shape(f"M{x0},{1024} V{760} H{x0 + 380} V1024Z", "#ffe0c8")
        for row in range(4):
            for i in range(9):
                x = x0 + 24 + i * 42 + (21 if row % 2 else 0)
                y = 790 + row * 56
                c = rnd.choice([PINK, SKY, LEMON, MINT, LAVENDER, PEACH])
                d.shape(f"M{x - 18},{y + 40} Q{x},{y - 4} {x + 18},{y + 40}Z", c, width=3.5)
                d.circle(x, y, 13, SKIN, width=3.5)
                if rnd.random() < 0.4:
                    d.line([(x + 14, y + 10), (x + 24, y - 22)], width=5)
                    d.circle(x + 24, y - 26, 7, SKIN, width=3)
    # the two towers and the banner
    for x in (250, 1030):
        d.rrect(x - 34, 170, 68, 860, 12, d.linear([(0, WHITE), (1, "#c8d0e8")], 0, 0, 1, 0))
        for y in range(220, 1000, 90):
            d.line([(x - 34, y), (x + 34, y + 70)], width=4, stroke=GREY_DEEP, smooth=False)
            d.line([(x + 34, y), (x - 34, y + 70)], width=4, stroke=GREY_DEEP, smooth=False)
        d.circle(x, 150, 40, LEMON)
        d.fill(blob_circle(x, 150, 70, 0, 1, 12), LEMON, opacity=0.3)
    d.shape("M200,96 Q640,40 1080,96 L1080,236 Q640,180 200,236Z", d.linear([(0, "#ff8f8f"), (1, RED)]))
    d.shape("M200,96 Q640,40 1080,96 L1080,120 Q640,64 200,120Z", "#ffd24d", width=0, stroke=None,
            opacity=0.9)
    d.text(640, 192, "ZWOOP CHAMPIONSHIP", 66, fill=WHITE, stroke=INK, stroke_w=9)
    # bunting between the towers
    for k, y in enumerate((300, 360)):
        pts = [(284, y), (640, y + 70), (996, y)]
        d.line(pts, width=4)
        for i in range(1, 12):
            t = i / 12
            x = 284 + (996 - 284) * t
            yy = y + 70 * (1 - (2 * t - 1) ** 2)
            d.shape(svg.poly([(x - 16, yy), (x + 16, yy), (x, yy + 34)]),
                    [RED, LEMON, SKY, MINT, PINK][(i + k) % 5], width=3)
    # the launch pad: a big spring drum, its top at the platform line
    cx = 640
    d.shape(f"M{cx - 230},{PLATFORM_Y + 40} L{cx - 260},{1024} H{cx + 260} L{cx + 230},{PLATFORM_Y + 40}Z",
            d.linear([(0, "#c8d0e8"), (1, "#8a94b8")], 0, 0, 1, 0))
    for y in range(PLATFORM_Y + 70, 1024, 36):
        d.line([(cx - 200, y), (cx + 200, y)], width=4, stroke=GREY_DEEP, opacity=0.5, smooth=False)
    d.ellipse(cx, PLATFORM_Y + 34, 250, 40, "#e0567a")
    d.ellipse(cx, PLATFORM_Y, 240, 40, d.linear([(0, "#ffe066"), (1, "#ffb830")]))
    d.ellipse(cx, PLATFORM_Y, 150, 22, "#fff4b0", width=4)
    d.shape(svg.poly(star_points(cx, PLATFORM_Y, 40, 16)), RED, width=4)
    for s in (-1, 1):
        d.shape(svg.poly([(cx + s * 300, 1024), (cx + s * 300, PLATFORM_Y + 60), (cx + s * 340, PLATFORM_Y + 20),
                          (cx + s * 340, 1024)]), "#ff9fb0")
    return d


def _cloud_tile(layer):
    """One cloud layer, 640 wide and 960 high; any cloud over the top or bottom edge
    is drawn again one height away, so three pictures stack without a seam."""
    W, H = 640, 960
    d = Doc(W, H, stroke=3)
    rnd = random.Random({"far": 11, "middle": 22, "near": 33}[layer])
    count, size, opacity, ink = {"far": (9, (90, 170), 0.55, "#9ec8ee"),
                                 "middle": (6, (160, 260), 0.8, "#a8c8e8"),
                                 "near": (4, (260, 420), 0.95, INK)}[layer]
    placed = []
    for i in range(count):
        w = rnd.uniform(*size)
        h = w * rnd.uniform(0.32, 0.42)
        x = rnd.uniform(-w * 0.2, W + w * 0.2)
        y = (i + rnd.uniform(0.1, 0.9)) * H / count
        placed.append((x, y, w, h, i))
    for x, y, w, h, i in placed:
        for dy in (-H, 0, H):
            cy = y + dy
            if cy + h < 0 or cy - h > H:
                continue
            cloud(d, x, cy, w, h, seed=i * 7 + len(layer), ink=ink, width=3 if layer == "near" else 2.4,
                  opacity=opacity, shade=layer != "far")
    return d


@picture("cloud_far.png", 1080, 1620)
def cloud_far():
    return _cloud_tile("far")


@picture("cloud_middle.png", 1080, 1620)
def cloud_middle():
    return _cloud_tile("middle")


@picture("cloud_near.png", 1080, 1620)
def cloud_near():
    return _cloud_tile("near")
