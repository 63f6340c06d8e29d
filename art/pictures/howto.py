"""The six how-to pages, each a drawn explanation of one screen (Japanese, English).

All pages share one size (the panel keeps the first page's scale for every page)."""
from registry import picture
from svg import *  # noqa: F401,F403
import svg
import props
from figure import hero_head, hero_hair_back

W, H = 400, 300


def frame(d):
    d.rrect(3, 3, W - 6, H - 6, 22, d.linear([(0, "#fffaf0"), (1, "#ffeef2")]), width=4)


def place(d, draw, x, y, size, box=240):
    """Draws a 240-unit prop (item, icon scene) centred at (x, y), `size` across."""
    k = size / box
    with d.group(transform=f"translate({fmt(x - size / 2)} {fmt(y - size / 2)}) scale({fmt(k)})"):
        draw(d)


def tile(d, k, x, y, size):
    def draw(dd):
        dd.rrect(5, 5, 230, 230, 40, "#ffffff", width=6)
        with dd.group(clip=dd.clip(rrect_path(8, 8, 224, 224, 37))):
            props.TRAINING_SCENES[k](dd)
        dd.path(rrect_path(5, 5, 230, 230, 40), width=6)
    place(d, draw, x, y, size)


def tab(d, i, x, y, size):
    light, deep = [("#ffd1d1", "#ff9b9b"), ("#fff0a8", "#ffc94d"), ("#d9ccff", "#a98ee8"),
                   ("#c8f2dc", "#6fd39a"), ("#cfe8ff", "#7ab8f0")][i]

    def draw(dd):
        dd.rrect(6, 6, 228, 228, 44, dd.linear([(0, light), (1, deep)]), width=8)
        with dd.group(transform="translate(120 120) scale(1.2)"):
            props.TAB_ICONS[i](dd)
    place(d, draw, x, y, size)


def heroine_face(d, x, y, size):
    k = size / 280
    with d.group(transform=f"translate({fmt(x)} {fmt(y)}) scale({fmt(k)}) translate(-300 -200)"):
        hero_hair_back(d, 300, 200)
        hero_head(d, 300, 200)


def label(d, x, y, text, size=20, fill=INK, anchor="middle", stroke=WHITE, sw=5):
    d.text(x, y, text, size, fill=fill, anchor=anchor, stroke=stroke, stroke_w=sw)


def bubble(d, x, y, w, h, text, size, fill=WHITE, text_fill=INK):
    d.rrect(x - w / 2, y - h / 2, w, h, h / 2, fill, width=3)
    d.text(x, y + size * 0.36, text, size, fill=text_fill)


T = {
    0: {"jp": ["30日間 きたえて", "30日目に 大会！", "高さ = スコア"],
        "en": ["Train 30 days", "Day 30: jump!", "Height = score"]},
    1: {"jp": ["日にち", "お金", "体力", "5つのタブで 行動を選ぶ"],
        "en": ["Day", "Medals", "Energy", "Pick the day's action"]},
    2: {"jp": ["6種類の修行", "体力が低いと 失敗しやすい", "寝て回復！"],
        "en": ["Six trainings", "Low energy: more failures", "Sleep to recover!"]},
    3: {"jp": ["気分に任せる", "お店", "隠れジム", "パチンコ", "懸賞", "寝すぎ"],
        "en": ["Act on a whim", "Shop", "Secret gym", "Pachinko", "Prize draw", "Oversleep"]},
    4: {"jp": ["ブースター: この世代だけ", "転生しても ずっと残る！", "5・15・25日は 20%オフ"],
        "en": ["Boosters: this life only", "Kept through rebirth!", "Days 5, 15, 25: 20% off"]},
    5: {"jp": ["てっぺんで 止める！", "(体 + 心÷2) × ゲージ", "10日目は リハーサル"],
        "en": ["Stop it at the top!", "(Body + Heart/2) × gauge", "Day 10: rehearsal"]},
}


def page0(d, t):
    # calendar 1 -> 30
    d.rrect(24, 40, 150, 130, 12, WHITE, width=4)
    d.rrect(24, 40, 150, 32, 12, RED, width=4)
    for i in range(15):
        x, y = 38 + (i % 5) * 26, 84 + (i // 5) * 26
        d.rrect(x, y, 20, 20, 4, GREY_LIGHT if i < 14 else GOLD, width=2)
    d.text(99, 66, "1 → 30", 22, fill=WHITE)
    label(d, 99, 200, t[0], 20)
    label(d, 99, 232, t[1], 20, fill=RED)
    # the launch and the height
    d.ellipse(290, 268, 70, 14, "#ffb830")
    for x in (268, 290, 312):
        d.line([(x, 250), (x, 160)], width=5, stroke=PINK_DEEP, opacity=0.7)
    heroine_face(d, 290, 110, 110)
    d.line([(370, 270), (370, 40)], width=4)
    d.shape(svg.poly([(360, 52), (370, 30), (380, 52)]), INK, width=2)
    for y in range(60, 270, 40):
        d.line([(364, y), (376, y)], width=3, smooth=False)
    label(d, 290, 30, t[2], 20, fill=BLUE_DEEP)


def page1(d, t):
    # a little phone screen: top bar, room, tabs
    d.rrect(110, 14, 180, 252, 22, "#3a3040", width=4)
    d.rrect(120, 26, 160, 228, 12, "#99ccff", width=2)
    d.rrect(120, 26, 160, 46, 12, PINK, width=2)
    d.rrect(126, 32, 60, 14, 5, WHITE, width=1.5)
    d.rrect(214, 32, 60, 14, 5, WHITE, width=1.5)
    d.rrect(126, 52, 148, 14, 5, WHITE, width=1.5)
    d.rrect(142, 55, 100, 8, 3, GREEN_DEEP, width=0, stroke=None)
    d.circle(132, 39, 5, GOLD, width=1.5)
    d.circle(220, 39, 5, GOLD, width=1.5)
    d.fill(heart_path(132, 59, 5), ROSE)
    heroine_face(d, 200, 150, 70)
    for i in range(5):
        tab(d, i, 137 + i * 31.5, 232, 28)
    # call-outs
    label(d, 56, 46, t[0], 20)
    d.line([(80, 42), (126, 39)], width=3)
    label(d, 344, 36, t[1], 20)
    d.line([(320, 36), (274, 39)], width=3)
    label(d, 344, 76, t[2], 20, fill=ROSE)
    d.line([(322, 70), (274, 60)], width=3)
    label(d, 200, 288, t[3], 18, fill=BLUE_DEEP)


def page2(d, t):
    for k in range(6):
        tile(d, k, 50 + (k % 3) * 64, 44 + (k // 3) * 62, 56)
    label(d, 114, 162, t[0], 20)
    # energy bar low -> red warning
    d.fill(heart_path(30, 210, 14), ROSE)
    d.shape(heart_path(30, 210, 14), ROSE, width=3)
    d.rrect(52, 200, 160, 22, 8, GREY, width=3)
    d.rrect(54, 202, 36, 18, 7, GREEN_DEEP, width=0, stroke=None)
    label(d, 130, 254, t[1], 17, fill=RED)
    # sleep
    d.shape("M300,60 A52,52 0 1 0 356,128 A42,42 0 1 1 300,60Z", d.linear([(0, "#fff7c0"), (1, GOLD)]))
    d.text(356, 70, "Z", 30, fill=WHITE, stroke=INK, stroke_w=5)
    d.text(376, 48, "z", 22, fill=WHITE, stroke=INK, stroke_w=4)
    d.rrect(262, 150, 120, 22, 8, GREY, width=3)
    d.rrect(264, 152, 116, 18, 7, GREEN_DEEP, width=0, stroke=None)
    label(d, 322, 206, t[2], 20, fill=BLUE_DEEP)


def page3(d, t):
    cx, cy = 200, 150
    with d.group(transform=f"translate({cx} {cy - 6}) scale(0.75)"):
        props.TAB_ICONS[1](d)
    label(d, cx, cy + 62, t[0], 18)
    spots = [(70, 56, 7), (330, 56, 2), (60, 214, 3), (340, 214, 4), (200, 236, 5)]
    draws = [lambda dd: props.ITEMS[7](dd), lambda dd: props.ITEMS[2](dd), None, None, None]
    for i, (x, y, _) in enumerate(spots):
        d.line([(cx + (x - cx) * 0.3, cy + (y - cy) * 0.3), (cx + (x - cx) * 0.7, cy + (y - cy) * 0.7)], width=3,
               stroke=INK_SOFT)
    # shop, secret gym, pachinko, prize competition, oversleep
    place(d, props.ITEMS[3], 60, 44, 64)
    label(d, 60, 98, t[1], 18)
    place(d, props.ITEMS[2], 340, 44, 64)
    label(d, 340, 98, t[2], 18)
    d.circle(60, 200, 28, "#f0f8ff", width=3)
    d.circle(60, 200, 11, ROSE, width=2.5)
    d.text(60, 206, "7", 14, fill=WHITE)
    label(d, 60, 254, t[3], 18)
    d.rrect(316, 176, 50, 40, 6, WHITE, width=3)
    d.line([(322, 186), (360, 186)], width=2.5, stroke=INK_SOFT, smooth=False)
    d.line([(322, 198), (352, 198)], width=2.5, stroke=INK_SOFT, smooth=False)
    d.shape(svg.poly(star_points(356, 210, 9, 4)), GOLD, width=2)
    label(d, 340, 254, t[4], 18)
    d.shape("M188,222 A20,20 0 1 0 210,250 A16,16 0 1 1 188,222Z", GOLD)
    d.text(228, 234, "Zz", 16, fill=WHITE, stroke=INK, stroke_w=4)
    label(d, 200, 280, t[5], 17)
    del draws


def page4(d, t):
    for i, k in enumerate((4, 5, 6)):
        place(d, props.ITEMS[k], 80 + i * 80, 56, 70)
    label(d, 160, 112, t[0], 18)
    for i, k in enumerate((0, 1, 2)):
        place(d, props.ITEMS[k], 80 + i * 80, 160, 70)
    label(d, 160, 214, t[1], 18, fill=RED)
    d.rrect(40, 236, 320, 48, 20, LEMON, width=3)
    d.text(200, 268, t[2], 20, fill=RED)
    d.shape(svg.poly(star_points(352, 70, 26, 11)), GOLD, width=3)
    d.text(352, 78, "%", 22, fill=WHITE, stroke=INK, stroke_w=4)


def page5(d, t):
    # the gauge with its well, filled near the top
    d.rrect(40, 20, 70, 262, 16, WHITE, width=4)
    d.rrect(52, 32, 46, 238, 6, GREY, width=2)
    d.fill(svg.rrect_path(52, 48, 46, 222, 6), d.linear([(0, "#ff4a5a"), (0.3, "#ffe14d"), (1, "#5ab0f0")]))
    d.shape(svg.poly([(118, 48), (136, 38), (136, 58)]), RED, width=3)
    label(d, 242, 58, t[0], 22, fill=RED)
    d.rrect(128, 106, 260, 54, 16, WHITE, width=3)
    d.text(258, 142, t[1], 19, fill=INK)
    # launch picture
    d.ellipse(300, 270, 56, 12, "#ffb830")
    for x in (284, 300, 316):
        d.line([(x, 254), (x, 206)], width=4, stroke=PINK_DEEP, opacity=0.7)
    heroine_face(d, 300, 190, 62)
    label(d, 196, 228, t[2], 18, fill=BLUE_DEEP)


PAGES = [page0, page1, page2, page3, page4, page5]


def howto_page(i, lang):
    d = Doc(W, H, stroke=3)
    frame(d)
    PAGES[i](d, T[i][lang])
    return d


for _i in range(6):
    picture(f"howto_jp_{_i}.png", 800, 600)(lambda i=_i: howto_page(i, "jp"))
    picture(f"howto_en_{_i}.png", 800, 600)(lambda i=_i: howto_page(i, "en"))
