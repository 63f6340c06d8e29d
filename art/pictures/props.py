"""Reusable drawn things: faces, coins, tab icons, training scenes and the items."""
import math

from svg import *  # noqa: F401,F403
import svg


def cute_face(d, cx, cy, s, blush=True, mouth="smile", eyes="open"):
    """The little face that suns, cats and stamps wear (not the heroine's)."""
    if eyes == "open":
        for ex in (-13, 13):
            d.ellipse(cx + ex * s, cy - 4 * s, 4.2 * s, 5.4 * s, INK, width=0, stroke=None)
            d.circle(cx + ex * s + 1.4 * s, cy - 6 * s, 1.6 * s, WHITE, width=0, stroke=None)
    else:
        for ex in (-13, 13):
            d.line([(cx + ex * s - 5 * s, cy - 4 * s), (cx + ex * s, cy - 1 * s), (cx + ex * s + 5 * s, cy - 4 * s)],
                   width=3 * s)
    if blush:
        for ex in (-22, 22):
            d.ellipse(cx + ex * s, cy + 4 * s, 6 * s, 3.6 * s, BLUSH, width=0, stroke=None, opacity=0.8)
    if mouth == "smile":
        d.line([(cx - 6 * s, cy + 4 * s), (cx, cy + 9 * s), (cx + 6 * s, cy + 4 * s)], width=3 * s)
    elif mouth == "open":
        d.shape(f"M{fmt(cx - 7 * s)},{fmt(cy + 3 * s)} Q{fmt(cx)},{fmt(cy + 16 * s)} {fmt(cx + 7 * s)},"
                f"{fmt(cy + 3 * s)}Z", "#e86a7a", width=2.5 * s)


def coin(d, cx, cy, r, star=True):
    d.circle(cx + r * 0.06, cy + r * 0.08, r, GOLD_DEEP)
    d.circle(cx, cy, r, d.radial([(0, "#fff5b8"), (0.7, GOLD), (1, "#f5b82e")], fx=0.35, fy=0.3))
    d.circle(cx, cy, r * 0.72, "none", width=max(2, r * 0.06), stroke="#d99a1a")
    if star:
        d.shape(svg.poly(star_points(cx, cy + r * 0.04, r * 0.46, r * 0.2)), "#fff4b0", width=max(2, r * 0.06),
                stroke="#d99a1a")
    d.shine(cx - r * 0.38, cy - r * 0.42, r * 0.2, r * 0.11, 0.85)


# ---- tab icons: drawn around (0, 0), about 130 units across ------------------------

def _tab_training(d):
    d.rrect(-50, -9, 100, 18, 8, GREY)
    for sx in (-1, 1):
        d.rrect(sx * 50 - 14, -38, 28, 76, 10, d.linear([(0, "#ff9b9b"), (1, RED)]))
        d.rrect(sx * 68 - 8, -26, 16, 52, 7, d.linear([(0, "#ffc0c0"), (1, CORAL)]))
    d.shine(-56, -24, 4, 9, 0.8, rot=0)
    d.shine(44, -24, 4, 9, 0.8, rot=0)


def _tab_random(d):
    with d.group(transform="rotate(-12) translate(-22 6)"):
        d.rrect(-36, -36, 72, 72, 16, WHITE)
        for x, y in ((-16, -16), (16, 16), (0, 0), (16, -16), (-16, 16)):
            d.circle(x, y, 7, RED if (x, y) == (0, 0) else INK, width=0, stroke=None)
    with d.group(transform="rotate(16) translate(38 -18)"):
        d.rrect(-28, -28, 56, 56, 13, LEMON)
        for x, y in ((-11, -11), (11, 11)):
            d.circle(x, y, 6, INK, width=0, stroke=None)
    d.text(52, 52, "?", 44, fill=WHITE, stroke=INK, stroke_w=7)


def _tab_sleep(d):
    d.shape("M-20,-58 A50,50 0 1 0 38,18 A40,40 0 1 1 -20,-58Z", d.linear([(0, "#fff7c0"), (1, GOLD)]))
    d.rrect(-64, 22, 88, 36, 18, WHITE)
    d.text(30, -22, "Z", 40, fill=WHITE, stroke=INK, stroke_w=7)
    d.text(56, -48, "z", 30, fill=WHITE, stroke=INK, stroke_w=6)


def _tab_status(d):
    d.rrect(-60, -58, 120, 116, 14, WHITE)
    for i, (h, c) in enumerate(((50, "#6f8ff0"), (72, GREEN_DEEP), (92, "#ff6a3d"))):
        x = -44 + i * 32
        d.rrect(x, 46 - h, 24, h, 6, c, width=4)
    d.line([(-48, 46), (48, 46)], width=4)


def _tab_settings(d):
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 58 if i % 2 == 0 else 44
        pts.append((math.cos(a) * r, math.sin(a) * r))
    d.shape(svg.poly(pts), d.linear([(0, "#e8f4ff"), (1, "#9ec8ee")]))
    d.circle(0, 0, 20, "#7ab8f0")
    d.shine(-22, -26, 10, 6, 0.8)


TAB_ICONS = [_tab_training, _tab_random, _tab_sleep, _tab_status, _tab_settings]


# ---- training scenes: fill the 240 x 240 tile ------------------------------------

def _sky(d, top, bottom):
    d.fill("M0,0 H240 V240 H0Z", d.linear([(0, top), (1, bottom)]))


def _train_waterfall(d):
    _sky(d, "#d8f1ff", "#a6d9f7")
    d.shape("M-10,60 C40,40 70,70 80,40 L80,250 L-10,250Z", "#9fbf8a")
    d.shape("M250,50 C200,40 180,70 160,42 L160,250 L250,250Z", "#9fbf8a")
    d.shape("M78,20 H162 V250 H78Z", d.linear([(0, "#ffffff"), (1, "#8fd0ff")], 0, 0, 1, 0))
    for x in (92, 112, 132, 150):
        d.line([(x, 30), (x + 2, 120), (x - 2, 200)], width=4, stroke=WHITE, opacity=0.9)
    d.shape(blob_circle(120, 210, 58, 0.08, 7, 10), "#dff4ff")
    d.ellipse(120, 188, 36, 18, "#b7a59a")
    # a small meditating figure under the falls
    d.circle(120, 150, 18, SKIN)
    d.shape("M96,186 Q120,160 144,186Z", "#ffffff")
    d.line([(112, 150), (116, 151)], width=3)
    d.line([(124, 151), (128, 150)], width=3)


def _train_study(d):
    _sky(d, "#fff8dc", "#ffe3a0")
    d.shape("M30,150 L120,128 L210,150 L210,206 L120,186 L30,206Z", WHITE)
    d.line([(120, 128), (120, 186)], width=4)
    for i in range(3):
        d.line([(48, 160 + i * 12), (104, 148 + i * 12)], width=3, stroke=INK_SOFT)
        d.line([(136, 148 + i * 12), (192, 160 + i * 12)], width=3, stroke=INK_SOFT)
    d.circle(96, 86, 40, "#e8f6ff", width=6)
    d.shine(84, 72, 12, 7, 0.9)
    d.shape("M124,114 L170,160 L158,172 L112,126Z", BROWN)
    with d.group(transform="rotate(35 180 70)"):
        d.rrect(170, 20, 22, 96, 6, LEMON)
        d.shape("M170,116 L192,116 L181,138Z", PEACH)


def _train_mountain(d):
    _sky(d, "#e3f6ff", "#b8e4ff")
    d.circle(196, 50, 22, LEMON, width=4)
    d.shape("M-10,240 L60,120 L110,176 L160,80 L250,240Z", d.linear([(0, "#b5e08f"), (1, "#6fbf6a")]))
    d.shape("M160,80 L184,124 L170,118 L156,130 L142,118 L136,124Z", WHITE, width=4)
    d.line([(160, 80), (160, 30)], width=5)
    d.shape("M160,30 L196,40 L160,52Z", RED, width=4)
    d.line([(20, 220), (70, 190), (100, 205), (140, 170)], width=4, stroke=WHITE, opacity=0.8)


def _train_zen(d):
    _sky(d, "#f3ecff", "#d6c6ff")
    d.path(blob_circle(120, 108, 74, 0.05, 12, 14), stroke=INK, width=14, opacity=0.85)
    d.path("M170,52 C150,40 130,38 118,40", stroke="#f3ecff", width=18)
    d.ellipse(120, 196, 88, 26, "#ff9fb0")
    d.ellipse(120, 188, 70, 14, "#ffc1cc", width=0, stroke=None)
    for a in (-40, -15, 15, 40):
        with d.group(transform=f"rotate({a} 120 176)"):
            d.shape("M120,180 C104,160 108,138 120,124 C132,138 136,160 120,180Z", "#fff0f6", width=4)


def _train_book(d):
    _sky(d, "#fff0e6", "#ffc9a8")
    for i, (c, w) in enumerate((("#8fc7ff", 150), (GREEN, 136), ("#ff9b9b", 158))):
        y = 188 - i * 34
        d.rrect(120 - w / 2, y - 30, w, 32, 6, c)
        d.rrect(120 - w / 2 + 10, y - 24, w - 20, 8, 3, WHITE, width=0, stroke=None, opacity=0.5)
    d.shape("M56,86 C80,72 108,74 120,84 C132,74 160,72 184,86 L184,104 C160,92 132,94 120,104 "
            "C108,94 80,92 56,104Z", WHITE)
    d.line([(120, 84), (120, 104)], width=3)
    d.shape(svg.poly(star_points(190, 44, 20, 8)), GOLD, width=4)


def _train_walk(d):
    _sky(d, "#e6fff2", "#b6efd0")
    d.shape("M-10,170 C60,150 180,190 250,160 L250,250 L-10,250Z", "#9edb8c")
    for i, (x, y) in enumerate(((40, 208), (72, 194), (104, 210), (136, 196))):
        d.ellipse(x, y, 9, 5, "#6fb36a", width=0, stroke=None, rot=-10)
    with d.group(transform="rotate(-8 130 120)"):
        d.shape("M70,130 C70,96 96,80 120,84 L150,90 C160,110 190,112 206,122 C220,130 218,152 200,154 "
                "L84,156 C74,156 70,146 70,130Z", d.linear([(0, "#ff9b9b"), (1, RED)]))
        d.rrect(66, 148, 146, 18, 9, WHITE)
        for x in (112, 128, 144):
            d.line([(x, 96), (x + 10, 112)], width=4, stroke=WHITE)
    d.circle(196, 50, 18, LEMON, width=4)


TRAINING_SCENES = [_train_waterfall, _train_study, _train_mountain, _train_zen, _train_book, _train_walk]


# ---- items: objects on a transparent 240 x 240 picture ---------------------------

def _item_headband(d):
    # a white hachimaki seen from the front, its knot and tails at the right
    d.shape("M22,104 C60,86 180,86 218,104 L214,146 C178,128 62,128 26,146Z", WHITE)
    d.line([(30, 118), (120, 104), (210, 118)], width=3, stroke=GREY)
    d.circle(84, 118, 16, RED, width=4)
    d.text(148, 131, "不屈", 30, fill=INK)
    d.shape("M204,118 C224,112 232,124 222,138 C212,148 198,140 204,118Z", WHITE)
    d.shape("M214,136 C226,160 220,186 200,206 L186,194 C200,176 202,158 198,140Z", WHITE)
    d.shape("M206,134 C196,158 176,174 150,184 L146,166 C168,160 184,148 194,130Z", WHITE)


def _item_scroll(d):
    with d.group(transform="rotate(-14 120 120)"):
        d.rrect(44, 70, 152, 100, 8, "#fff4d8")
        for i in range(4):
            d.line([(66, 92 + i * 20), (170, 92 + i * 20)], width=4, stroke=INK_SOFT)
        for x in (40, 200):
            d.rrect(x - 14, 56, 28, 128, 12, d.linear([(0, "#e8a070"), (1, BROWN_DEEP)], 0, 0, 1, 0))
            d.ellipse(x, 56, 14, 6, "#f0c090", width=4)
        d.shape("M112,166 L128,166 L134,214 L120,204 L106,214Z", RED, width=4)
        d.circle(120, 120, 22, RED, width=4)
        d.text(120, 131, "秘", 28, fill=WHITE)


def _item_dumbbell(d):
    grey = d.linear([(0, "#ffffff"), (0.45, "#c6cbd6"), (1, "#7d8596")])
    d.rrect(52, 108, 136, 24, 10, grey)
    for x in (28, 164):
        d.rrect(x, 64, 48, 112, 14, grey)
        d.rrect(x + 10, 76, 10, 88, 5, WHITE, width=0, stroke=None, opacity=0.7)
    d.shape(svg.poly(star_points(196, 44, 20, 8)), GOLD, width=4)


def _item_dope(d):
    d.shape("M92,40 H148 V70 C176,82 184,104 184,126 V192 C184,204 176,210 164,210 H76 "
            "C64,210 56,204 56,192 V126 C56,104 64,82 92,70Z", d.linear([(0, "#a6ffcf"), (1, "#2fc27a")], 0, 0, 1, 0))
    d.rrect(86, 22, 68, 26, 8, "#ffd24d")
    d.rrect(60, 116, 120, 64, 10, WHITE)
    d.text(120, 136, "DOPE", 20, fill=INK, spacing=2)
    d.text(120, 176, "G", 46, fill=RED, stroke=INK, stroke_w=5)
    d.shine(78, 100, 8, 22, 0.7, rot=0)
    for x, y in ((204, 60), (34, 90)):
        d.fill(svg.poly(star_points(x, y, 14, 5)), GOLD)


def _item_incense(d):
    d.ellipse(120, 178, 74, 26, "#b9a3e8")
    d.shape("M46,178 C46,150 194,150 194,178 C194,204 46,204 46,178Z", d.linear([(0, "#d8c8ff"), (1, PURPLE)]))
    d.ellipse(120, 168, 60, 16, "#efe4d4", width=4)
    for x in (104, 120, 136):
        d.line([(x, 166), (x + 2, 112)], width=6, stroke=BROWN_DEEP)
        d.circle(x + 2, 110, 4, "#ff7b4d", width=0, stroke=None)
    d.line([(104, 100), (92, 76), (108, 56), (96, 30)], width=6, stroke=GREY_DEEP, opacity=0.6)
    d.line([(138, 100), (150, 74), (134, 52), (148, 24)], width=6, stroke=GREY_DEEP, opacity=0.6)


def _item_textbook(d):
    with d.group(transform="rotate(-8 120 120)"):
        d.rrect(56, 36, 134, 170, 12, "#fff8ee")
        d.rrect(48, 30, 134, 170, 12, d.linear([(0, "#a6d8ff"), (1, BLUE_DEEP)]))
        d.rrect(48, 30, 20, 170, 8, BLUE_DEEP)
        d.rrect(80, 56, 86, 40, 8, WHITE)
        d.text(123, 86, "教本", 26, fill=INK)
        d.shape("M100,170 C100,136 146,136 146,170Z", LEMON)
        d.line([(123, 120), (123, 154)], width=5)
        d.circle(123, 116, 8, LEMON, width=4)


def _item_protein(d):
    d.shape("M64,70 H176 V196 C176,208 168,214 156,214 H84 C72,214 64,208 64,196Z",
            d.linear([(0, "#ffffff"), (1, "#e8e0e8")], 0, 0, 1, 0))
    d.rrect(58, 40, 124, 38, 10, d.linear([(0, "#ff9b9b"), (1, RED)]))
    d.rrect(76, 104, 88, 76, 10, "#ff8a5c")
    d.text(120, 136, "特製", 24, fill=WHITE)
    d.text(120, 166, "PRO", 26, fill=WHITE, stroke=INK, stroke_w=5)
    d.shine(80, 96, 6, 16, 0.8, rot=0)


def _item_cat(d):
    d.ellipse(120, 170, 70, 44, WHITE)
    d.circle(120, 108, 58, WHITE)
    for sx in (-1, 1):
        d.shape(f"M{120 + sx * 56},{92} L{120 + sx * 50},{40} L{120 + sx * 18},{62}Z", WHITE)
        d.shape(f"M{120 + sx * 48},{80} L{120 + sx * 46},{54} L{120 + sx * 28},{66}Z", "#ffb3c0", width=0,
                stroke=None)
    d.shape("M178,118 C204,100 206,70 190,54 C182,60 180,70 186,76 C192,90 182,104 170,108Z", WHITE)
    d.circle(66, 96, 10, ORANGE, width=0, stroke=None)
    d.circle(150, 76, 9, INK_SOFT, width=0, stroke=None, opacity=0.6)
    cute_face(d, 120, 116, 1.5, mouth="smile", eyes="closed")
    d.rrect(80, 146, 80, 12, 6, RED, width=4)
    coin(d, 120, 180, 24, star=False)
    d.text(120, 188, "福", 22, fill="#c98a10")


ITEMS = [_item_headband, _item_scroll, _item_dumbbell, _item_dope, _item_incense, _item_textbook,
         _item_protein, _item_cat]
