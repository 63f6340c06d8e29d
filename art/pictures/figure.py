"""Drawing the people: limbs as tapered tubes, mitten hands, the heroine's head.

Characters are drawn on a canvas twice the size of their box in game units (the
skeleton shows them at half scale), y down, feet on the bottom edge.
"""
import math

from svg import *  # noqa: F401,F403
import svg


def tube(center, widths, cap=True):
    """Closed outline around a centre line with a width at each point (a limb)."""
    n = len(center)
    left, right = [], []
    for i, (x, y) in enumerate(center):
        xa, ya = center[max(0, i - 1)]
        xb, yb = center[min(n - 1, i + 1)]
        dx, dy = xb - xa, yb - ya
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln, dx / ln
        w = widths[i] / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    pts = left[:]
    if cap:
        (x, y), w = center[-1], widths[-1] / 2
        xa, ya = center[-2]
        dx, dy = x - xa, y - ya
        ln = math.hypot(dx, dy) or 1.0
        pts.append((x + dx / ln * w * 0.8, y + dy / ln * w * 0.8))
    pts += right[::-1]
    (x, y), w = center[0], widths[0] / 2
    xb, yb = center[1]
    dx, dy = x - xb, y - yb
    ln = math.hypot(dx, dy) or 1.0
    pts.append((x + dx / ln * w * 0.6, y + dy / ln * w * 0.6))
    return smooth_closed(pts)


def mirror_pts(pts, axis=300):
    return [(2 * axis - x, y) for x, y in pts]


def mitten(d, cx, cy, r, fill, side=1, angle=0):
    """A cartoon hand: a round mitten with a thumb towards the body (side = -1 or 1)."""
    with d.group(transform=f"rotate({fmt(angle)} {fmt(cx)} {fmt(cy)})"):
        d.shape(smooth_closed([(cx - r * side * 0.95, cy - r * 0.25), (cx - r * side * 1.35, cy + r * 0.1),
                               (cx - r * side * 1.1, cy + r * 0.5), (cx - r * side * 0.6, cy + r * 0.3)]), fill)
        d.shape(smooth_closed(ellipse_points(cx, cy + r * 0.1, r, r * 1.08, 10)), fill)
        d.line([(cx - r * side * 0.1, cy + r * 0.55), (cx + r * side * 0.2, cy + r * 0.95)], width=d.stroke * 0.55,
               stroke=INK_SOFT)


# ---- the heroine's head (the same in every skeleton) -------------------------------

HEAD_R = 118


def hero_hair_back(d, cx, cy):
    """The ponytail, behind the head, tied at the upper right."""
    hair = d.linear([(0, HAIR), (1, HAIR_SHADE)])
    d.shape(smooth_closed([(cx + 60, cy - 96), (cx + 150, cy - 120), (cx + 200, cy - 60), (cx + 196, cy + 30),
                           (cx + 170, cy + 110), (cx + 176, cy + 40), (cx + 150, cy - 30), (cx + 90, cy - 50)]),
            hair)
    d.line([(cx + 130, cy - 90), (cx + 172, cy - 40), (cx + 176, cy + 20)], width=4, stroke=HAIR_SHADE)


def hero_scrunchie(d, cx, cy):
    d.shape(blob_circle(cx + 92, cy - 84, 24, 0.12, 21, 8), PINK_DEEP)
    d.shine(cx + 86, cy - 92, 8, 5, 0.7)


def hero_head(d, cx, cy, mood="smile"):
    """Face, hair and features; (cx, cy) is the middle of the face."""
    hair = d.linear([(0, "#e89a66"), (1, HAIR_SHADE)])
    # hair mass behind the face
    d.shape(smooth_closed([(cx - 124, cy + 70), (cx - 132, cy - 30), (cx - 96, cy - 112), (cx, cy - 136),
                           (cx + 100, cy - 112), (cx + 134, cy - 30), (cx + 126, cy + 70), (cx, cy + 40)]), hair)
    hero_scrunchie(d, cx, cy)
    # ears and face
    for s in (-1, 1):
        d.ellipse(cx + s * 104, cy + 20, 18, 24, SKIN)
    d.shape(smooth_closed([(cx - 106, cy - 10), (cx - 96, cy + 64), (cx - 50, cy + 102), (cx, cy + 110),
                           (cx + 50, cy + 102), (cx + 96, cy + 64), (cx + 106, cy - 10), (cx + 70, cy - 80),
                           (cx, cy - 92), (cx - 70, cy - 80)]), SKIN)
    # bangs: soft locks over the forehead
    d.shape(smooth_closed([(cx - 118, cy + 40), (cx - 114, cy - 50), (cx - 70, cy - 110), (cx + 10, cy - 124),
                           (cx + 90, cy - 104), (cx + 122, cy - 40), (cx + 118, cy + 40), (cx + 98, cy - 12),
                           (cx + 74, cy - 40), (cx + 50, cy - 14), (cx + 24, cy - 46), (cx - 8, cy - 12),
                           (cx - 36, cy - 48), (cx - 66, cy - 14), (cx - 92, cy - 36), (cx - 104, cy - 4)], 0.9),
            hair)
    d.line([(cx - 40, cy - 96), (cx - 10, cy - 108), (cx + 30, cy - 104)], width=9, stroke=WHITE, opacity=0.35)
    # eyes
    for s in (-1, 1):
        ex, ey = cx + s * 44, cy + 22
        d.ellipse(ex, ey, 19, 26, d.linear([(0, "#6a4a78"), (1, "#2e2038")]), width=3.5)
        d.ellipse(ex + 6, ey - 9, 7, 9, WHITE, width=0, stroke=None)
        d.circle(ex - 6, ey + 10, 3.5, WHITE, width=0, stroke=None, opacity=0.9)
        d.line([(ex - 22 * s, ey - 30), (ex, ey - 36), (ex + 20 * s, ey - 30)], width=5)
        d.line([(ex - 18, ey - 52), (ex + 14 * s, ey - 56)], width=5, stroke=HAIR_SHADE)
        d.ellipse(cx + s * 74, cy + 58, 16, 9, BLUSH, width=0, stroke=None, opacity=0.75)
    if mood == "smile":
        d.shape(f"M{cx - 16},{cy + 66} Q{cx},{cy + 84} {cx + 16},{cy + 66} Q{cx},{cy + 72} {cx - 16},{cy + 66}Z",
                "#e8707e", width=4)


def hero_lids(d, cx, cy):
    """Closed eyes drawn over the open ones, for the blink."""
    for s in (-1, 1):
        ex, ey = cx + s * 44, cy + 22
        d.ellipse(ex, ey - 2, 24, 31, SKIN, width=0, stroke=None)
        d.line([(ex - 20, ey + 2), (ex, ey + 12), (ex + 20, ey + 2)], width=5)
        d.line([(ex + 16 * s, ey + 4), (ex + 26 * s, ey - 2)], width=4)


def hero_band(d, cx, cy):
    """The red competition headband with its tails at the back."""
    band = d.linear([(0, "#ff8f8f"), (1, RED)])
    d.shape(smooth_closed([(cx + 110, cy - 60), (cx + 170, cy - 40), (cx + 200, cy + 20), (cx + 176, cy - 20),
                           (cx + 140, cy - 30)]), band)
    d.shape(f"M{cx - 120},{cy - 52} C{cx - 60},{cy - 100} {cx + 60},{cy - 100} {cx + 122},{cy - 52} "
            f"L{cx + 118},{cy - 24} C{cx + 60},{cy - 70} {cx - 60},{cy - 70} {cx - 116},{cy - 24}Z", band)
    d.shape(svg.poly(star_points(cx, cy - 64, 16, 7)), WHITE, width=3)
