"""The championship flyer in its pocket-tissue pack (Japanese and English)."""
from registry import picture
from svg import *  # noqa: F401,F403
import svg
from figure import hero_head, hero_hair_back

FLYER_TEXT = {
    "jp": dict(title="ズウープ選手権", sub="参加者 大募集！", when="30日後 開催！", prize_head="優勝賞金",
               prize="最大100枚！", rule="いちばん高く飛んだ人が勝ち！"),
    "en": dict(title="ZWOOP CHAMPIONSHIP", sub="Entries wanted!", when="In 30 days!", prize_head="Prize money",
               prize="Up to 100 medals!", rule="Fly the highest and win!"),
}


def flyer_pack(lang):
    t = FLYER_TEXT[lang]
    d = Doc(600, 460, stroke=4)
    # the plastic pack with tissues peeking out of its slit
    d.rrect(10, 30, 580, 420, 40, d.linear([(0, "#ffffff"), (1, "#e8f0f8")]), width=5)
    d.shape("M150,52 C170,20 250,30 300,16 C350,30 430,20 450,52 C380,64 220,64 150,52Z", WHITE, width=4)
    d.path("M140,54 C220,70 380,70 460,54", stroke=GREY_DEEP, width=3)
    # the flyer card inside
    d.rrect(40, 70, 520, 360, 24, d.linear([(0, "#fff6d8"), (1, "#ffd8e0")]), width=4)
    d.rrect(40, 70, 520, 78, 24, RED, width=4)
    title_size = 52 if lang == "jp" else 40
    d.text(300, 128, t["title"], title_size, fill=WHITE, stroke=INK, stroke_w=7)
    # the launch: a pad, a rising girl, stars
    d.ellipse(150, 372, 80, 16, "#ffb830")
    for i, (x, y) in enumerate(((118, 316), (182, 300), (150, 262))):
        d.line([(x, y + 40), (x, y)], width=5, stroke=PINK_DEEP, opacity=0.8)
    with d.group(transform="translate(150 230) scale(0.42) translate(-300 -200)"):
        hero_hair_back(d, 300, 200)
        hero_head(d, 300, 200)
    for x, y in ((70, 190), (236, 200), (84, 300), (228, 320)):
        d.shape(svg.poly(star_points(x, y, 16, 7)), GOLD, width=3)
    # the words
    d.text(410, 196, t["sub"], 30 if lang == "jp" else 28, fill=INK)
    d.rrect(280, 214, 262, 120, 18, WHITE, width=4)
    d.text(411, 252, t["prize_head"], 28 if lang == "jp" else 24, fill=BROWN_DEEP)
    d.text(411, 306, t["prize"], 44 if lang == "jp" else 27, fill=RED, stroke=WHITE, stroke_w=4)
    d.text(411, 376, t["when"], 38 if lang == "jp" else 34, fill=BLUE_DEEP, stroke=WHITE, stroke_w=5)
    d.text(300, 416, t["rule"], 22, fill=INK_SOFT)
    d.shine(70, 80, 30, 10, 0.5, rot=-10)
    d.shine(540, 420, 20, 8, 0.4, rot=-10)
    return d


@picture("tissue.png", 900, 690)
def tissue():
    return flyer_pack("jp")


@picture("tissue_en.png", 900, 690)
def tissue_en():
    return flyer_pack("en")
