"""Interface pieces: frames, tabs, icons, arrows, switches, the gauge and the ring."""
import math

from registry import picture
from svg import *  # noqa: F401,F403  (palette and helpers)
import svg
import props


# ---- frames --------------------------------------------------------------------

@picture("type_back.png", 1080, 506)
def type_back():
    """Message window: cream paper, plum outline, a pink inner line; the text label
    covers the middle 92.5 % x 90 %, so every decoration stays in the outer rim."""
    d = Doc(640, 300, stroke=5)
    d.rrect(4, 4, 632, 292, 26, d.linear([(0, "#fffdf8"), (1, PAPER)]), width=5)
    d.rrect(11, 11, 618, 278, 20, "none", width=2.5, stroke=PINK_DEEP)
    for x, y in ((20, 20), (620, 20), (20, 280), (620, 280)):
        d.circle(x, y, 3.2, PINK_DEEP, width=0, stroke=None)
    return d


@picture("alert_back.png", 180, 180)
def alert_back():
    """Nine-slice frame: corners and edges live in the outer 10 %, the centre is flat."""
    d = Doc(180, 180, stroke=4)
    d.rrect(2.5, 2.5, 175, 175, 14, PINK, width=4)
    d.rrect(13, 13, 154, 154, 3, PAPER, width=2.5)
    for x, y in ((9.5, 9.5), (170.5, 9.5), (9.5, 170.5), (170.5, 170.5)):  # studs in the fixed corners
        d.circle(x, y, 3.6, WHITE, width=1.8)
    return d


@picture("label_back.png", 160, 160)
def label_back():
    """Nine-slice read-out box for the white height numbers over the sky."""
    d = Doc(160, 160, stroke=4)
    d.rrect(2.5, 2.5, 155, 155, 12, "#5b4a8a", width=4, stroke=WHITE)
    d.rrect(9, 9, 142, 142, 5, "#4a3c78", width=0, stroke=None)
    return d


@picture("selectFrame.png", 240, 240)
def select_frame():
    """White ring laid over the chosen icon; the scenes tint it pink and red."""
    d = Doc(240, 240, stroke=0)
    d.fill(rrect_path(4, 4, 232, 232, 40) + " " + rrect_path(22, 22, 196, 196, 28), WHITE,
           extra='fill-rule="evenodd"')
    d.path(rrect_path(4, 4, 232, 232, 40), stroke="#e8e0e8", width=3)
    for x, y in ((20, 20), (220, 20), (20, 220), (220, 220)):
        d.fill(svg.poly(star_points(x, y, 16, 6)), WHITE)
    return d


@picture("out.png", 240, 240)
def out_stamp():
    d = Doc(240, 240, stroke=0)
    with d.group(transform="rotate(-18 120 120)", opacity=0.92):
        d.fill(blob_circle(120, 120, 104, wobble=0.01, seed=3, n=16), "none")
        d.path(blob_circle(120, 120, 102, wobble=0.012, seed=3, n=16), stroke=RED, width=10)
        d.path(blob_circle(120, 120, 84, wobble=0.012, seed=4, n=16), stroke=RED, width=4)
        d.fill(rrect_path(6, 92, 228, 58, 8), RED)
        d.text(120, 136, "SOLD OUT", 40, fill=WHITE, spacing=1)
        d.text(120, 80, "売切", 38, fill=RED)
        d.text(120, 194, "★ ★ ★", 26, fill=RED)
    return d


# ---- top bar icons --------------------------------------------------------------

@picture("sun.png", 128, 128)
def sun():
    d = Doc(128, 128, stroke=4)
    for i in range(10):
        a = math.radians(i * 36)
        cx, cy = 64 + math.cos(a) * 48, 64 + math.sin(a) * 48
        pts = [(64 + math.cos(a - 0.2) * 36, 64 + math.sin(a - 0.2) * 36),
               (cx + math.cos(a) * 10, cy + math.sin(a) * 10),
               (64 + math.cos(a + 0.2) * 36, 64 + math.sin(a + 0.2) * 36)]
        d.shape(svg.poly(pts), ORANGE, width=3.5)
    d.shape(blob_circle(64, 64, 38, 0.02, 5, 12), d.radial([(0, "#fff7b8"), (1, GOLD)], fx=0.4, fy=0.35))
    props.cute_face(d, 64, 68, 1.0)
    return d


@picture("medal.png", 128, 128)
def medal():
    d = Doc(128, 128, stroke=4)
    props.coin(d, 64, 64, 56)
    return d


@picture("heart.png", 128, 128)
def heart():
    d = Doc(128, 128, stroke=4.5)
    d.shape(heart_path(64, 62, 54), d.linear([(0, "#ffb3c4"), (1, ROSE)]))
    d.shine(42, 40, 14, 8, 0.8)
    d.circle(30, 56, 3.5, WHITE, width=0, stroke=None, opacity=0.8)
    return d


@picture("camera.png", 128, 128)
def camera():
    d = Doc(128, 128, stroke=4.5)
    d.rrect(30, 22, 34, 22, 6, GREY)
    d.rrect(10, 34, 108, 78, 16, d.linear([(0, SKY), (1, BLUE)]))
    d.circle(64, 74, 27, WHITE)
    d.circle(64, 74, 18, d.radial([(0, "#8a7bd0"), (1, "#3c3070")], fx=0.35, fy=0.35), width=3.5)
    d.shine(57, 66, 6, 4, 0.9)
    d.circle(97, 50, 6, LEMON, width=3)
    return d


# ---- settings switch ------------------------------------------------------------

def _switch(on):
    d = Doc(220, 110, stroke=5)
    track = d.linear([(0, "#9ff0b8"), (1, GREEN_DEEP)]) if on else d.linear([(0, "#e6e0e8"), (1, GREY_DEEP)])
    d.rrect(5, 8, 210, 94, 47, track)
    d.rrect(14, 16, 192, 30, 15, WHITE, width=0, stroke=None, opacity=0.35)
    d.text(70 if on else 150, 70, "ON" if on else "OFF", 34, fill=WHITE, stroke=INK, stroke_w=6)
    kx = 163 if on else 57
    d.circle(kx, 55, 38, d.radial([(0, WHITE), (1, GREY_LIGHT)], fx=0.4, fy=0.35))
    d.shine(kx - 12, 42, 12, 7, 0.9)
    return d


@picture("switch_on.png", 220, 110)
def switch_on():
    return _switch(True)


@picture("switch_off.png", 220, 110)
def switch_off():
    return _switch(False)


# ---- training choice arrows -----------------------------------------------------

def _arrow(d, cx, base, top, half_w, fill):
    head = top + half_w * 1.2
    stem = half_w * 0.48
    pts = [(cx - stem, base), (cx - stem, head), (cx - half_w, head), (cx, top), (cx + half_w, head),
           (cx + stem, head), (cx + stem, base)]
    d.shape(svg.poly(pts), fill)
    d.fill(svg.poly([(cx - stem + 5, base - 6), (cx - stem + 5, head + 2), (cx - 4, head + 2),
                     (cx - 4, base - 6)]), WHITE, opacity=0.45)


@picture("arrow_none.png", 128, 128)
def arrow_none():
    d = Doc(128, 128, stroke=5)
    d.rrect(22, 54, 84, 22, 11, GREY)
    return d


@picture("arrow_small.png", 128, 128)
def arrow_small():
    d = Doc(128, 128, stroke=5)
    _arrow(d, 64, 112, 52, 30, d.linear([(0, "#c6f5d4"), (1, GREEN_DEEP)]))
    return d


@picture("arrow_big.png", 128, 128)
def arrow_big():
    d = Doc(128, 128, stroke=5)
    _arrow(d, 64, 120, 10, 42, d.linear([(0, LEMON), (1, ORANGE)]))
    return d


@picture("arrow_max.png", 128, 128)
def arrow_max():
    d = Doc(128, 128, stroke=5)
    _arrow(d, 44, 122, 30, 30, d.linear([(0, "#ffd0d0"), (1, RED)]))
    _arrow(d, 84, 122, 6, 34, d.linear([(0, "#ffd0d0"), (1, RED)]))
    d.shape(svg.poly(star_points(112, 22, 14, 6)), GOLD, width=3)
    return d


# ---- jump timing ----------------------------------------------------------------

@picture("gauge.png", 120, 720)
def gauge():
    """Stretched to the gauge's well and revealed from the bottom: cool at the
    bottom, hot at the top, with notches every tenth."""
    d = Doc(120, 720, stroke=0)
    d.fill(f"M0,0 H120 V720 H0Z", d.linear([(0, "#ff4a5a"), (0.18, "#ff9a3c"), (0.42, "#ffe14d"),
                                           (0.7, "#7ed99a"), (1, "#5ab0f0")]))
    d.fill("M0,0 H30 V720 H0Z", WHITE, opacity=0.35)
    d.fill("M92,0 H120 V720 H92Z", "#000000", opacity=0.08)
    for i in range(1, 10):
        y = 720 * i / 10
        d.path(f"M0,{y} H{60 if i % 5 else 120}", stroke=WHITE, width=5, opacity=0.85)
    d.fill(svg.poly(star_points(60, 34, 26, 11)), WHITE, opacity=0.9)
    return d


@picture("progress.png", 800, 800)
def progress():
    """The count-down ring, drawn clockwise from the top by the radial bar."""
    d = Doc(800, 800, stroke=0)
    d.path(blob_circle(400, 400, 360, 0, 1, 24), stroke=INK, width=74)
    ring = d.linear([(0, "#ffe066"), (0.5, "#ff8fa3"), (1, "#8fc7ff")], 0, 0, 1, 1)
    d.path(blob_circle(400, 400, 360, 0, 1, 24), stroke=ring, width=60)
    d.path(blob_circle(400, 400, 372, 0, 1, 24), stroke=WHITE, width=10, opacity=0.55)
    for i in range(12):
        a = math.radians(i * 30 - 90)
        d.circle(400 + math.cos(a) * 360, 400 + math.sin(a) * 360, 9, WHITE, width=0, stroke=None,
                 opacity=0.9)
    return d


# ---- home tabs -----------------------------------------------------------------

TAB_WORDS = [("修行", "Training"), ("ランダム", "Random"), ("寝る", "Sleep"), ("能力", "Status"),
             ("設定", "Settings")]
TAB_COLOURS = [("#ffd1d1", "#ff9b9b"), ("#fff0a8", "#ffc94d"), ("#d9ccff", "#a98ee8"),
               ("#c8f2dc", "#6fd39a"), ("#cfe8ff", "#7ab8f0")]


def _tab(i, japanese):
    d = Doc(240, 240, stroke=6)
    light, deep = TAB_COLOURS[i]
    d.rrect(6, 6, 228, 228, 44, d.linear([(0, light), (1, deep)]))
    d.rrect(18, 14, 204, 60, 30, WHITE, width=0, stroke=None, opacity=0.35)
    with d.group(transform="translate(120 92)"):
        props.TAB_ICONS[i](d)
    word = TAB_WORDS[i][0 if japanese else 1]
    size = 46 if japanese else (40 if len(word) <= 6 else 34)
    if japanese and len(word) > 2:
        size = 40
    d.text(120, 210, word, size, fill=WHITE, stroke=INK, stroke_w=9)
    return d


for _i in range(5):
    picture(f"tab_{_i}.png", 240, 240)(lambda i=_i: _tab(i, True))
    picture(f"tab_en_{_i}.png", 240, 240)(lambda i=_i: _tab(i, False))


# ---- training icons -------------------------------------------------------------

TRAINING_BACKS = [("#d6f0ff", "#8cc8f0"), ("#fff4c8", "#ffd77a"), ("#e0f5d0", "#9ed88a"),
                  ("#efe4ff", "#c2a8f0"), ("#ffe6d6", "#ffb98f"), ("#dff7ea", "#8fdcb0")]


def _training_icon(k):
    d = Doc(240, 240, stroke=5)
    light, deep = TRAINING_BACKS[k]
    d.rrect(5, 5, 230, 230, 40, d.linear([(0, light), (1, deep)]), width=6)
    with d.group(clip=d.clip(rrect_path(8, 8, 224, 224, 37))):
        props.TRAINING_SCENES[k](d)
    d.path(rrect_path(5, 5, 230, 230, 40), width=6)
    return d


for _k in range(6):
    picture(f"trainingIcon_{_k}.png", 240, 240)(lambda k=_k: _training_icon(k))


# ---- items ---------------------------------------------------------------------

def _item(k):
    d = Doc(240, 240, stroke=6)
    d.ellipse(120, 212, 78, 14, "#000000", width=0, stroke=None, opacity=0.12)
    props.ITEMS[k](d)
    return d


for _k in range(8):
    picture(f"item_{_k}.png", 240, 240)(lambda k=_k: _item(k))
