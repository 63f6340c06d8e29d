"""Pictures that dress screens drawn mostly in code: the status screen's board, panels
and heading ribbons, the energy bar's frame, the glow behind the gym's PUSH!, and the
night street behind the story of a later life."""
import math
import random

from registry import picture
from svg import *  # noqa: F401,F403
import svg
from backgrounds import BG_W, BG_H, PX_W, PX_H


# ---- the status screen -------------------------------------------------------------------

@picture("status_back.png", PX_W, PX_H)
def status_back():
    """A dark plum board (the screen's own near-black, warmed) with faint chalk doodles
    in the margins; the white titles, numbers and bars lie on it."""
    d = Doc(BG_W, BG_H, stroke=3)
    d.fill(f"M0,0 H{BG_W} V{BG_H} H0Z", d.linear([(0, "#2e2634"), (0.5, "#241e2a"), (1, "#1c1820")]))
    d.fill(f"M0,0 H{BG_W} V{BG_H} H0Z", d.radial([(0, "#5a4a6a", 0.45), (1, "#5a4a6a", 0)], 0.5, 0.18, 0.6))
    rnd = random.Random(4)
    for i in range(90):  # a scatter of faint dots and tiny stars
        x, y = rnd.uniform(0, BG_W), rnd.uniform(140, BG_H)
        if rnd.random() < 0.25:
            d.fill(svg.poly(star_points(x, y, 5, 2)), "#fff1a0", opacity=rnd.uniform(0.08, 0.18))
        else:
            d.fill(blob_circle(x, y, rnd.uniform(1.2, 2.4), 0, 1, 8), WHITE, opacity=rnd.uniform(0.05, 0.12))
    chalk = dict(stroke="#fff8ee", width=3, opacity=0.13)
    # doodles where the screen has room: by the Back button and in the corners
    d.path(heart_path(560, 1000, 22), **chalk)
    d.path(svg.poly(star_points(470, 1030, 20, 8)), **chalk)
    d.path("M520,1060 h70 M530,1048 v24 M580,1048 v24", **chalk)  # a dumbbell
    d.path(rrect_path(512, 1044, 16, 32, 5), **chalk)
    d.path(rrect_path(582, 1044, 16, 32, 5), **chalk)
    d.path("M300,1080 C330,1040 380,1040 400,1075", stroke="#fff8ee", width=3, opacity=0.1)
    for x, y in ((30, 160), (610, 170)):
        d.path(svg.poly(star_points(x, y, 12, 5)), **chalk)
    return d


@picture("status_panel.png", 180, 180)
def status_panel():
    """Nine-slice panel behind a section: a faintly lighter well with a pink line, in
    the pop-ups' manner; corners and edges in the outer 10 %, the centre flat. The
    screen lays it wider than itself (its round corners off the edges), so it is
    opaque, the board's dark behind the corners, and draws without blending."""
    d = Doc(180, 180, stroke=3)
    d.fill("M0,0 H180 V180 H0Z", "#241e2a")
    d.rrect(2, 2, 176, 176, 14, "#3b3244", width=3, stroke="#14101a")
    d.rrect(8, 8, 164, 164, 9, "#352d3d", width=2, stroke=PINK_DEEP)
    d.fill("M18,18 H162 V162 H18Z", "#352d3d")
    for x, y in ((8, 8), (172, 8), (8, 172), (172, 172)):
        d.circle(x, y, 3, PINK, width=1.4, stroke="#14101a")
    return d


@picture("status_ribbon.png", 180, 180)
def status_ribbon():
    """Nine-slice heading ribbon for a white title: rose with a plum outline, a lighter
    top edge and a deeper bottom edge."""
    d = Doc(180, 180, stroke=4)
    d.rrect(2.5, 2.5, 175, 175, 16, "#e8607c", width=4)
    d.fill("M14,6 H166 V16 H14Z", "#f28aa0")
    d.fill("M14,164 H166 V174 H14Z", "#c9485f")
    d.fill("M18,18 H162 V162 H18Z", "#e8607c")
    return d


# ---- the energy bar ---------------------------------------------------------------------------

@picture("energy_frame.png", 120, 120)
def energy_frame():
    """Nine-slice frame laid over the energy bar: a plum outline with round corners whose
    outside is the top bar's white panel, the middle clear so track and fill show."""
    d = Doc(120, 120, stroke=0)
    inner = rrect_path(4, 4, 112, 112, 7)
    d.fill(f"M0,0 H120 V120 H0Z {inner}", "#fffafa", extra='fill-rule="evenodd"')
    d.path(inner, stroke=INK, width=3.5)
    return d


# ---- the gym's PUSH! ------------------------------------------------------------------------------

@picture("push_burst.png", 600, 600)
def push_burst():
    """Rays and a glow behind the button on the black veil: the gym's neon purple and
    pink, bright at the centre, fading to the veil's black at the edge; a few sparkles.
    Opaque (black where the glow is gone), so it draws without blending."""
    d = Doc(900, 900, stroke=0)
    d.fill("M0,0 H900 V900 H0Z", "#000000")
    d.fill("M0,0 H900 V900 H0Z", d.radial([(0, "#ffd6f0", 0.9), (0.25, "#d080ff", 0.55), (0.6, "#7458c2", 0.2),
                                           (1, "#7458c2", 0)]))
    rays = []
    for i in range(16):
        a0 = math.radians(i * 22.5 - 4)
        a1 = math.radians(i * 22.5 + 4)
        rays.append(f"M450,450 L{fmt(450 + math.cos(a0) * 450)},{fmt(450 + math.sin(a0) * 450)} "
                    f"L{fmt(450 + math.cos(a1) * 450)},{fmt(450 + math.sin(a1) * 450)}Z")
    d.fill(" ".join(rays), d.radial([(0, "#ffffff", 0.55), (0.7, "#ff8fd8", 0.18), (1, "#ff8fd8", 0)]))
    rnd = random.Random(9)
    for i in range(14):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(160, 400)
        x, y = 450 + math.cos(a) * r, 450 + math.sin(a) * r
        s = rnd.uniform(8, 18)
        d.fill(svg.poly(star_points(x, y, s, s * 0.3, n=4, rot=0)), WHITE, opacity=rnd.uniform(0.5, 0.9))
    return d


# ---- the story of a later life -------------------------------------------------------------------

@picture("story_later.png", PX_W, PX_H)
def story_later():
    """Night outside the pachinko parlour, where her money went: mostly dark, so the
    story keeps its black, with the parlour's glow down the street, a moon, and a few
    of its silver balls by the kerb."""
    d = Doc(BG_W, BG_H, stroke=3)
    d.fill(f"M0,0 H{BG_W} V{BG_H} H0Z", d.linear([(0, "#0d0b16"), (0.55, "#17122a"), (1, "#0b0a10")]))
    rnd = random.Random(12)
    for i in range(40):
        x, y = rnd.uniform(0, BG_W), rnd.uniform(0, 520)
        d.fill(blob_circle(x, y, rnd.uniform(1, 2.2), 0, 1, 8), "#fff8e0", opacity=rnd.uniform(0.25, 0.7))
    d.shape("M150,170 a52,52 0 1 0 40,88 a42,42 0 1 1 -40,-88Z", d.linear([(0, "#fff4c0"), (1, "#ffd98a")]),
            width=3, stroke="#3a3040")
    # the street's buildings, dark against the sky
    x = -10
    while x < BG_W:
        w = rnd.uniform(70, 130)
        h = rnd.uniform(160, 300)
        d.shape(f"M{fmt(x)},{BG_H} V{fmt(760 - h)} H{fmt(x + w)} V{BG_H}Z", "#1d1830", width=3, stroke="#2c2440")
        for wy in range(int(790 - h), 740, 34):
            for wx in range(int(x + 12), int(x + w - 16), 26):
                if rnd.random() < 0.22:
                    d.fill(f"M{wx},{wy} h12 v16 h-12Z", "#ffd98a", opacity=0.35)
        x += w + 4
    # the parlour down the street: its glowing front and sign
    d.fill("M250,500 H640 V760 H250Z", d.radial([(0, "#ff5fb0", 0.45), (1, "#ff5fb0", 0)], 0.6, 0.6, 0.6))
    d.rrect(330, 560, 250, 200, 10, "#2a1e3a", width=3, stroke="#5a3a70")
    d.rrect(350, 580, 210, 46, 12, "#ff5fb0", width=3, stroke="#ffd0ea")
    for i in range(7):
        d.circle(372 + i * 28, 603, 7, "#fff1a0", width=0, stroke=None, opacity=0.9)
    d.rrect(360, 650, 190, 110, 6, d.linear([(0, "#ffd98a"), (1, "#ff9a5a")]), width=3, stroke="#5a3a70")
    for xx in (400, 455, 510):
        d.line([(xx, 650), (xx, 760)], width=3, stroke="#5a3a70", smooth=False)
    # pavement, kerb and a street lamp
    d.fill(f"M0,760 H{BG_W} V{BG_H} H0Z", d.linear([(0, "#241e34"), (1, "#100e16")]))
    d.fill(f"M0,760 H{BG_W} V774 H0Z", "#3a3050")
    d.rrect(60, 440, 12, 330, 4, "#3a3050", width=2.5, stroke="#4a3c60")
    d.shape("M46,440 H86 L78,414 H54Z", "#fff1a0", width=2.5, stroke="#4a3c60")
    d.fill("M30,444 L102,444 L200,780 L-60,780Z", "#fff1a0", opacity=0.08)
    for bx, by in ((120, 800), (150, 812), (480, 806), (520, 820), (300, 830)):
        d.circle(bx, by, 8, d.radial([(0, WHITE), (1, "#9a98b0")], fx=0.35, fy=0.3), width=2, stroke="#4a4860")
    return d
