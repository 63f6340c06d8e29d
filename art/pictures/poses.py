"""The heroine in poses the skeletons do not have, for illustrations: sitting cross-legged,
at a desk, walking. Drawn on the character canvas (600 x 880, y down, her everyday
outfit on the athletic body), so `place` shows her at any size in a picture.
"""
from svg import *  # noqa: F401,F403
import svg
from figure import tube, mitten, hero_head, hero_hair_back, hero_lids
from characters import BODIES, OUTFITS, draw_torso

B = BODIES[1]
O = OUTFITS[0]
SHIRT = (O["shirt"][0], O["shirt"][1])
SH_L = (300 - B["sh_x"], B["sh_y"])
SH_R = (300 + B["sh_x"], B["sh_y"])


class place:
    """`with place(d, x, y, height, top=...)`: draws canvas units so that the canvas
    rows `top`..880 span `height` picture units, centred on x, bottom at y. The outline
    width is kept at `ink` picture units."""

    def __init__(self, d, x, y, height, top=0, ink=3.0):
        self.d, self.k = d, height / (880 - top)
        self.t = f"translate({fmt(x)} {fmt(y)}) scale({fmt(self.k)}) translate(-300 -880)"
        self.ink = ink

    def __enter__(self):
        self.saved = self.d.stroke
        self.d.stroke = self.ink / self.k
        self.g = self.d.group(transform=self.t)
        self.g.__enter__()
        return self.d

    def __exit__(self, *exc):
        self.g.__exit__(*exc)
        self.d.stroke = self.saved
        return False


def head(d, eyes="open", glasses=False, mood="smile"):
    hx, hy = B["head"]
    hero_hair_back(d, hx, hy)
    hero_head(d, hx, hy, mood="calm" if eyes == "closed" else mood)
    if eyes == "closed":
        hero_lids(d, hx, hy)
        d.shape(f"M{hx - 12},{hy + 70} Q{hx},{hy + 80} {hx + 12},{hy + 70}", "none", width=d.stroke * 0.8)
    if glasses:
        for s in (-1, 1):
            d.circle(hx + s * 44, hy + 22, 34, WHITE, width=d.stroke * 0.9, opacity=None)
        d.line([(hx - 10, hy + 16), (hx + 10, hy + 16)], width=d.stroke * 0.9, smooth=False)
        # the lenses are clear: the eyes drawn again over their white
        for s in (-1, 1):
            ex, ey = hx + s * 44, hy + 22
            d.ellipse(ex, ey, 19, 26, d.linear([(0, "#6a4a78"), (1, "#2e2038")]), width=3.5)
            d.ellipse(ex + 6, ey - 9, 7, 9, WHITE, width=0, stroke=None)
            d.shine(ex - 14, ey - 14, 9, 5, 0.6)


def torso(d):
    draw_torso(B, O)(d)


def arm(d, side, pts, widths=(46, 42, 36), hand_angle=0, hand=True, sleeve=True):
    """One arm through shoulder, elbow and hand points; the T-shirt sleeve over the top."""
    d.shape(tube(pts, list(widths)), d.linear([(0, SKIN), (1, SKIN_SHADE)], 0, 0, 1, 0))
    if hand:
        hx, hy = pts[-1]
        mitten(d, hx, hy, B["hand"], SKIN, side=side, angle=hand_angle)
    if sleeve:
        (sx, sy), (ex, ey) = pts[0], pts[1]
        mx, my = sx + (ex - sx) * 0.38, sy + (ey - sy) * 0.38
        w0 = widths[0] + 22
        d.shape(tube([(sx, sy - 10), ((sx + mx) / 2, (sy + my) / 2), (mx, my)], [w0, w0, w0 - 4], cap=False),
                d.linear([(0, SHIRT[0]), (1, SHIRT[1])]))


def shorts(d, top, bottom, half):
    pts = [(300 - half + 8, top), (300 + half - 8, top), (300 + half + 10, bottom - 10), (300 + half, bottom),
           (300 - half, bottom), (300 - half - 10, bottom - 10)]
    d.shape(smooth_closed(pts, 0.6), d.linear([(0, O["shorts"][0]), (1, O["shorts"][1])]))


def sneaker(d, x, y, w, flip=1, lift=0):
    d.shape(smooth_closed([(x - w, y), (x - w, y - 26), (x - w * 0.5, y - 44 - lift), (x + w * 0.4, y - 40 - lift),
                           (x + w + flip * 6, y - 20), (x + w + flip * 8, y)], 0.7),
            d.linear([(0, O["shoe"][0]), (1, O["shoe"][1])]))
    d.rrect(x - w - 4, y - 10, w * 2 + 14, 14, 7, WHITE, width=d.stroke * 0.7)


def crossed_legs(d):
    """Sitting cross-legged: knees out wide, shins crossed in front, soles showing."""
    skin = d.linear([(0, SKIN), (1, SKIN_SHADE)])
    for s in (-1, 1):  # thighs, out to the knees
        d.shape(tube([(300 + s * 50, 612), (300 + s * 130, 640), (300 + s * 196, 668)], [78, 70, 62]), skin)
    d.shape(tube([(300 - 196, 672), (300 - 90, 706), (300 + 60, 714)], [60, 54, 48]), skin)   # the back shin
    d.shape(tube([(300 + 196, 672), (300 + 90, 700), (300 - 52, 700)], [60, 54, 48]), skin)   # the front shin
    for x, y, s in ((372, 716, 1), (228, 700, -1)):  # soles turned up
        d.ellipse(x, y, 34, 22, d.linear([(0, O["shoe"][0]), (1, O["shoe"][1])]))
        d.ellipse(x + s * 4, y + 2, 24, 12, WHITE, width=d.stroke * 0.6)
    shorts(d, 560, 640, 118)


def seated(d, arms="lap", eyes="open", glasses=False, mood="smile", props=None):
    """Cross-legged on the floor; `arms`: lap (hands resting), gassho (palms together
    at the chest) or book (holding one open in front); `props` draws over the hands."""
    crossed_legs(d)
    torso(d)
    if arms == "gassho":
        for s in (-1, 1):
            arm(d, s, [(300 + s * B["sh_x"], B["sh_y"]), (300 + s * 132, 470), (300 + s * 24, 436)],
                hand=False)
    elif arms == "book":
        for s in (-1, 1):
            arm(d, s, [(300 + s * B["sh_x"], B["sh_y"]), (300 + s * 134, 470), (300 + s * 112, 540)],
                hand=False)
    if arms == "lap":
        for s in (-1, 1):
            arm(d, s, [(300 + s * B["sh_x"], B["sh_y"]), (300 + s * 126, 500), (300 + s * 34, 600)],
                hand_angle=-s * 70)
        d.ellipse(300, 606, 40, 20, SKIN)  # the hands resting one in the other
        d.line([(272, 604), (328, 604)], width=d.stroke * 0.5, stroke=INK_SOFT)
    elif arms == "gassho":
        d.shape(smooth_closed([(276, 460), (270, 400), (286, 344), (300, 330), (314, 344), (330, 400),
                               (324, 460), (300, 470)], 0.9), SKIN)
        d.line([(300, 340), (300, 462)], width=d.stroke * 0.6, stroke=INK_SOFT)
    head(d, eyes=eyes, glasses=glasses, mood=mood)
    if props:
        props(d)
    if arms == "book":
        for s in (-1, 1):
            mitten(d, 300 + s * 112, 540, B["hand"], SKIN, side=-s, angle=s * 20)


def standing_step(d, arms="swing", props_back=None, props_front=None):
    """Walking towards the viewer: the left leg planted, the right knee lifted."""
    skin = d.linear([(0, SKIN), (1, SKIN_SHADE)], 0, 0, 1, 0)
    if props_back:
        props_back(d)
    # planted leg
    d.shape(tube([(256, 620), (252, 730), (250, 826)], [66, 56, 46], cap=False), skin)
    d.shape(tube([(250, 802), (250, 832)], [52, 52], cap=False), WHITE)
    sneaker(d, 250, 876, 58, flip=-1)
    # stepping leg: shorter and higher, foot coming forward
    d.shape(tube([(344, 620), (352, 712), (346, 790)], [66, 58, 48], cap=False), skin)
    d.shape(tube([(346, 770), (346, 800)], [54, 54], cap=False), WHITE)
    sneaker(d, 348, 846, 60, flip=1, lift=6)
    shorts(d, 538, 652, B["hip"])
    if arms == "swing":
        arm(d, -1, [SH_L, (300 - 128, 470), (300 - 150, 560)], hand_angle=10)
    torso(d)
    if arms == "swing":
        arm(d, 1, [SH_R, (300 + 118, 460), (300 + 96, 536)], hand_angle=-30)
    elif arms == "stick":
        arm(d, -1, [SH_L, (300 - 128, 470), (300 - 150, 560)], hand_angle=10)
        arm(d, 1, [SH_R, (300 + 140, 450), (300 + 178, 520)], hand_angle=-20)
    head(d)
    if props_front:
        props_front(d)


def at_desk(d):
    """Sitting behind a desk, glasses on: the body, drawn before the desk hides her
    from the waist down."""
    torso(d)
    head(d, glasses=True)


def at_desk_hands(d):
    """Her arms over the desk's top edge (canvas row 520): one hand writing, the other
    holding the page; drawn after the desk."""
    arm(d, -1, [SH_L, (300 - 140, 470), (300 - 60, 520)], hand_angle=70)
    arm(d, 1, [SH_R, (300 + 140, 470), (300 + 90, 514)], hand_angle=-70)
