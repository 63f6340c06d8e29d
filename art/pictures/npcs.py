"""The shopkeeper of "Shop 55" and the owner of the secret gym."""
from svg import *  # noqa: F401,F403
import svg
from figure import tube, mitten
from characters import Part

TAN = "#f2bf98"
TAN_SHADE = "#d99a72"


# ---- shopkeeper: a plump, cheerful auntie in an apron, waving ----------------------

def _shop_body(d):
    cx = 300
    # skirt and shoes
    for s in (-1, 1):
        d.shape(smooth_closed([(cx + s * 40, 846), (cx + s * 96, 846), (cx + s * 100, 878), (cx + s * 30, 878)]),
                BROWN)
    d.shape(smooth_closed([(cx - 150, 850), (cx - 128, 640), (cx + 128, 640), (cx + 150, 850), (cx, 862)], 0.7),
            d.linear([(0, LAVENDER), (1, PURPLE)]))
    # blouse
    d.shape(smooth_closed([(cx - 120, 410), (cx - 154, 520), (cx - 150, 660), (cx, 690), (cx + 150, 660),
                           (cx + 154, 520), (cx + 120, 410), (cx, 390)], 0.8), d.linear([(0, "#fff4b0"), (1, GOLD)]))
    # left arm resting on the apron
    d.shape(tube([(cx - 128, 430), (cx - 150, 540), (cx - 96, 610)], [64, 58, 50]), d.linear([(0, "#fff4b0"), (1, GOLD)]))
    # apron
    d.shape(smooth_closed([(cx - 96, 470), (cx + 96, 470), (cx + 118, 700), (cx + 110, 820), (cx, 836),
                           (cx - 110, 820), (cx - 118, 700)], 0.6), MINT)
    d.rrect(cx - 56, 640, 112, 70, 14, "#e6fff2", width=5)
    d.text(cx, 692, "55", 50, fill=GREEN_DEEP)
    mitten(d, cx - 86, 620, 30, SKIN, side=-1, angle=40)
    d.line([(cx - 96, 470), (cx - 60, 410)], width=10, stroke=GREEN_DEEP)
    d.line([(cx + 96, 470), (cx + 60, 410)], width=10, stroke=GREEN_DEEP)
    # neck
    d.shape(svg.rrect_path(cx - 34, 356, 68, 60, 20), SKIN)


def _shop_arm(d):
    cx = 300
    d.shape(tube([(cx + 130, 440), (cx + 190, 380), (cx + 210, 290)], [62, 56, 50]), d.linear([(0, "#fff4b0"), (1, GOLD)]))
    mitten(d, cx + 214, 252, 32, SKIN, side=1, angle=-170)


def _shop_head(d):
    cx, cy = 300, 270
    hair = d.linear([(0, "#e8dcff"), (1, "#b8a6e6")])
    d.shape(blob_circle(cx, cy - 130, 52, 0.08, 31, 9), hair)       # the bun
    d.shape(blob_circle(cx, cy - 10, 128, 0.06, 32, 14), hair)      # curls
    for s in (-1, 1):
        d.ellipse(cx + s * 104, cy + 28, 18, 24, SKIN)
    d.shape(smooth_closed([(cx - 104, cy), (cx - 92, cy + 70), (cx, cy + 112), (cx + 92, cy + 70), (cx + 104, cy),
                           (cx, cy - 60)]), SKIN)
    for i, x in enumerate(range(-96, 110, 32)):
        d.shape(blob_circle(cx + x, cy - 48 + (i % 2) * 8, 30, 0.1, 40 + i, 8), hair)
    for s in (-1, 1):  # happy closed eyes and round glasses
        ex, ey = cx + s * 44, cy + 24
        d.line([(ex - 18, ey + 4), (ex, ey - 10), (ex + 18, ey + 4)], width=6)
        d.path(blob_circle(ex, ey - 2, 32, 0, 1, 12), stroke=BROWN_DEEP, width=5)
        d.ellipse(cx + s * 74, cy + 60, 18, 10, BLUSH, width=0, stroke=None, opacity=0.8)
    d.line([(cx - 12, cy + 22), (cx + 12, cy + 22)], width=5, stroke=BROWN_DEEP)
    d.shape(f"M{cx - 30},{cy + 66} Q{cx},{cy + 104} {cx + 30},{cy + 66}Z", "#e8707e", width=5)


def shopkeeper():
    parts = [
        Part("shop_body", _shop_body, (300, 880), "rig", 0),
        Part("shop_arm", _shop_arm, (430, 440), "shop_body", -1),
        Part("shop_head", _shop_head, (300, 380), "shop_body", 1),
    ]
    tracks = {
        "shop_arm": [(0, dict(rot=0)), (10, dict(rot=-14)), (20, dict(rot=4)), (30, dict(rot=-14)),
                     (40, dict(rot=0)), (120, dict(rot=0))],
        "shop_head": [(0, dict(rot=0)), (30, dict(rot=-4)), (70, dict(rot=4)), (120, dict(rot=0))],
        "shop_body": [(0, dict(sy=1)), (60, dict(sy=1.015)), (120, dict(sy=1))],
    }
    return parts, tracks, 120


# ---- gym owner: a tanned strongman with a topknot and dark glasses, flexing --------

def _gym_body(d):
    cx = 300
    for s in (-1, 1):  # wide trousers and sandals
        d.shape(tube([(cx + s * 56, 640), (cx + s * 70, 760), (cx + s * 74, 846)], [120, 112, 96], cap=False),
                d.linear([(0, WHITE), (1, GREY)], 0, 0, 1, 0))
        d.rrect(cx + s * 74 - 50, 846, 100, 30, 12, BROWN_DEEP)
        d.ellipse(cx + s * 74, 850, 40, 12, TAN, width=5)
    d.rrect(cx - 130, 600, 260, 46, 14, "#5a4a66")                    # belt
    d.rrect(cx - 26, 604, 52, 38, 8, GOLD, width=5)
    # chest in a black tank top
    d.shape(svg.rrect_path(cx - 46, 320, 92, 70, 24), TAN)
    d.shape(smooth_closed([(cx - 190, 400), (cx - 120, 350), (cx, 370), (cx + 120, 350), (cx + 190, 400),
                           (cx + 150, 520), (cx + 130, 610), (cx, 620), (cx - 130, 610), (cx - 150, 520)], 0.8), TAN)
    d.shape(smooth_closed([(cx - 120, 400), (cx - 70, 380), (cx, 430), (cx + 70, 380), (cx + 120, 400),
                           (cx + 124, 520), (cx + 122, 612), (cx, 622), (cx - 122, 612), (cx - 124, 520)], 0.8),
            d.linear([(0, "#5a5068"), (1, "#2e2838")]))
    d.circle(cx, 500, 44, WHITE, width=5)
    d.text(cx, 518, "改", 50, fill=INK)


def _gym_arm(side):
    def draw(d):
        cx = 300
        sx = cx + side * 150
        d.shape(tube([(sx, 400), (sx + side * 56, 400), (sx + side * 96, 364)], [110, 96, 84]), TAN)
        d.shape(tube([(sx + side * 92, 384), (sx + side * 90, 300), (sx + side * 80, 236)], [84, 92, 78]), TAN)
        d.shape(blob_circle(sx + side * 40, 378, 40, 0.05, 50, 8), TAN)      # biceps
        d.line([(sx + side * 16, 372), (sx + side * 46, 352)], width=5, stroke=TAN_SHADE)
        mitten(d, sx + side * 78, 210, 44, TAN, side=-side, angle=180)
    return draw


def _gym_head(d):
    cx, cy = 300, 240
    d.shape(smooth_closed([(cx - 14, cy - 120), (cx - 30, cy - 170), (cx, cy - 186), (cx + 30, cy - 170),
                           (cx + 14, cy - 120)]), "#3a3040")                 # topknot
    for s in (-1, 1):
        d.ellipse(cx + s * 100, cy + 10, 20, 26, TAN)
    d.shape(smooth_closed([(cx - 100, cy - 20), (cx - 96, cy + 70), (cx - 50, cy + 106), (cx + 50, cy + 106),
                           (cx + 96, cy + 70), (cx + 100, cy - 20), (cx + 60, cy - 110), (cx - 60, cy - 110)]), TAN)
    d.shine(cx - 40, cy - 80, 30, 14, 0.5)
    for s in (-1, 1):  # side hair
        d.shape(smooth_closed([(cx + s * 100, cy - 40), (cx + s * 106, cy + 10), (cx + s * 86, cy + 20),
                               (cx + s * 84, cy - 30)]), "#3a3040")
    d.rrect(cx - 96, cy - 8, 84, 44, 16, "#2e2838")                     # sunglasses
    d.rrect(cx + 12, cy - 8, 84, 44, 16, "#2e2838")
    d.line([(cx - 12, cy + 6), (cx + 12, cy + 6)], width=8)
    d.line([(cx - 80, cy + 4), (cx - 56, cy - 2)], width=6, stroke=WHITE, opacity=0.7)
    d.line([(cx + 28, cy + 4), (cx + 52, cy - 2)], width=6, stroke=WHITE, opacity=0.7)
    d.shape(f"M{cx - 70},{cy + 76} C{cx - 40},{cy + 46} {cx - 10},{cy + 52} {cx},{cy + 60} "
            f"C{cx + 10},{cy + 52} {cx + 40},{cy + 46} {cx + 70},{cy + 76} C{cx + 40},{cy + 70} {cx + 20},{cy + 74} "
            f"{cx},{cy + 70} C{cx - 20},{cy + 74} {cx - 40},{cy + 70} {cx - 70},{cy + 76}Z", "#3a3040")
    d.line([(cx - 20, cy + 90), (cx, cy + 96), (cx + 22, cy + 88)], width=6)


def gym_owner():
    parts = [
        Part("kaizo_body", _gym_body, (300, 880), "rig", 0),
        Part("kaizo_arm_l", _gym_arm(-1), (150, 400), "kaizo_body", 1),
        Part("kaizo_arm_r", _gym_arm(1), (450, 400), "kaizo_body", 1),
        Part("kaizo_head", _gym_head, (300, 350), "kaizo_body", 2),
    ]
    tracks = {
        "kaizo_arm_l": [(0, dict(rot=0)), (15, dict(rot=8)), (30, dict(rot=0)), (45, dict(rot=8)), (60, dict(rot=0)),
                        (90, dict(rot=0))],
        "kaizo_arm_r": [(0, dict(rot=0)), (15, dict(rot=-8)), (30, dict(rot=0)), (45, dict(rot=-8)),
                        (60, dict(rot=0)), (90, dict(rot=0))],
        "kaizo_head": [(0, dict(rot=0)), (20, dict(rot=3)), (60, dict(rot=-3)), (90, dict(rot=0))],
        "kaizo_body": [(0, dict(sy=1, sx=1)), (15, dict(sy=1.02, sx=1.01)), (30, dict(sy=1, sx=1)),
                       (45, dict(sy=1.02, sx=1.01)), (60, dict(sy=1, sx=1)), (90, dict(sy=1, sx=1))],
    }
    return parts, tracks, 90
