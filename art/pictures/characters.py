"""The skeletons: the heroine (2 outfits x 4 body types), the shopkeeper, the gym owner.

Each character is described compactly: its part drawings on a 600 x 880 canvas (twice
its 300 x 440 box in game units, y down, feet on the bottom edge), a pivot for every
part in canvas coordinates, a parent and a z-order, and a looping idle timeline.
The build renders each part alone, trims it to res/parts/<name>.png, and writes the
node tree with positions and anchors worked out from the pivots.
"""
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor
from xml.sax.saxutils import quoteattr

from svg import *  # noqa: F401,F403
import svg
from figure import tube, mirror_pts, mitten, hero_head, hero_hair_back, hero_lids, hero_band

CANVAS_W, CANVAS_H = 600, 880
BOX_W, BOX_H = 300, 440
STROKE = 7


class Part:
    def __init__(self, name, draw, pivot, parent="rig", z=0, shared=False):
        self.name, self.draw, self.pivot, self.parent, self.z = name, draw, pivot, parent, z
        self.image = f"parts/{name}.png"
        self.box = None  # (x, y, w, h) on the canvas once rendered


# ---- the heroine's bodies ----------------------------------------------------------
# Canvas units. Body types: 0 soft and round, 1 athletic, 2 muscular, 3 gorilla.

BODIES = {
    0: dict(head=(300, 240), neck=356, sh_y=396, sh_x=94, chest=122, belly=162, waist_y=604, waist=132,
            hip=128, shorts=(580, 692), leg_top=652, leg_x=54, legw=(96, 70), ankle=838,
            arm=[(0, 0), (26, 76), (50, 150), (62, 188)], armw=[66, 64, 58, 56], hand=31, muscle=0),
    1: dict(head=(300, 206), neck=322, sh_y=362, sh_x=92, chest=100, belly=80, waist_y=560, waist=74,
            hip=94, shorts=(538, 652), leg_top=620, leg_x=44, legw=(66, 46), ankle=836,
            arm=[(0, 0), (14, 90), (28, 180), (34, 226)], armw=[46, 42, 36, 34], hand=26, muscle=0),
    2: dict(head=(300, 180), neck=296, sh_y=346, sh_x=126, chest=152, belly=98, waist_y=560, waist=84,
            hip=102, shorts=(538, 654), leg_top=620, leg_x=52, legw=(96, 58), ankle=836,
            arm=[(0, 0), (24, 90), (44, 176), (52, 232)], armw=[88, 84, 54, 68, 50], hand=33, muscle=1),
    3: dict(head=(300, 146), neck=262, sh_y=330, sh_x=172, chest=204, belly=170, waist_y=604, waist=132,
            hip=140, shorts=(580, 700), leg_top=664, leg_x=70, legw=(128, 92), ankle=838,
            arm=[(0, 0), (16, 120), (36, 240), (46, 330)], armw=[142, 134, 100, 128, 92], hand=50, muscle=2),
}

OUTFITS = {
    0: dict(shirt=("#ffd0da", "#ff9fb4"), sleeve=True, shorts=("#b8d4ff", "#7ea6e8"), sock=WHITE,
            shoe=("#ff9a8a", CORAL), sole=WHITE, band=False, logo="star"),
    1: dict(shirt=("#ff8f8f", "#e8505c"), sleeve=False, shorts=("#7e9cf0", "#4a6fd0"), sock=WHITE,
            shoe=(WHITE, "#e6e0ea"), sole=GOLD, band=True, logo="bib"),
}


def _arm_center(b, side):
    sx = 300 + side * b["sh_x"]
    return [(sx + side * dx, b["sh_y"] + dy) for dx, dy in b["arm"]]


def _arm_widths(b, n):
    w = b["armw"]
    if len(w) == n:
        return w
    # muscular arms list an elbow dip: spread the profile over the centre line
    return [w[min(len(w) - 1, round(i * (len(w) - 1) / (n - 1)))] for i in range(n)]


def draw_arm(b, o, side):
    def draw(d):
        c = _arm_center(b, side)
        pts = [c[0]]
        for (x0, y0), (x1, y1) in zip(c, c[1:]):
            pts += [((x0 * 2 + x1) / 3, (y0 * 2 + y1) / 3), ((x0 + x1 * 2) / 3, (y0 + y1 * 2) / 3), (x1, y1)]
        widths = _arm_widths(b, len(pts))
        d.shape(tube(pts, widths), d.linear([(0, SKIN), (1, SKIN_SHADE)], 0, 0, 1, 0))
        if b["muscle"]:
            bx, by = pts[2]
            d.line([(bx - side * widths[2] * 0.15, by - 16), (bx + side * widths[2] * 0.2, by + 8),
                    (bx - side * widths[2] * 0.1, by + 26)], width=4, stroke=SKIN_SHADE)
        hx, hy = c[-1]
        if not o["sleeve"]:
            # wristband
            wx, wy = pts[-2]
            d.shape(tube([(wx, wy - 10), (wx + side * 2, wy + 8)], [widths[-1] + 10] * 2, cap=False), GOLD)
        mitten(d, hx + side * 4, hy + b["hand"] * 0.5, b["hand"], SKIN, side=side, angle=-side * 8)
        if o["sleeve"]:
            sx, sy = c[0]
            w0 = widths[0] + 22
            d.shape(tube([(sx, sy - 8), (sx + side * 8, sy + 40), (sx + side * 12, sy + 70)], [w0, w0, w0 - 4],
                         cap=False), d.linear([(0, o["shirt"][0]), (1, o["shirt"][1])]))
            d.line([(sx - side * (w0 / 2 - 6), sy + 64), (sx + side * (w0 / 2 + 8), sy + 72)], width=4,
                   stroke=WHITE, opacity=0.7)
    return draw


def draw_torso(b, o):
    def draw(d):
        cx = 300
        top, wy = b["sh_y"] - 20, b["waist_y"] + 22
        ch, be, wa = b["chest"], b["belly"], b["waist"]
        # neck
        nw = 34 + b["muscle"] * 18
        d.shape(svg.rrect_path(cx - nw, b["neck"] - 40, nw * 2, top - b["neck"] + 70, 20), SKIN)
        if b["muscle"] == 2:  # a gorilla's trapezius: a mound from the neck to the shoulders
            d.shape(smooth_closed([(cx - ch * 0.86, top + 46), (cx - ch * 0.6, top - 8), (cx - nw - 6, b["neck"] + 4),
                                   (cx + nw + 6, b["neck"] + 4), (cx + ch * 0.6, top - 8), (cx + ch * 0.86, top + 46),
                                   (cx, top + 70)], 0.9), SKIN)
        mid = (top + wy) / 2
        drop = 26 + b["muscle"] * 10  # how far the shoulder line falls from the neck
        pts = [(cx - ch * 0.92, top + drop), (cx - ch, top + drop + 44), (cx - (ch + be) / 2, mid),
               (cx - be, mid + 50), (cx - wa, wy), (cx, wy + 8), (cx + wa, wy), (cx + be, mid + 50),
               (cx + (ch + be) / 2, mid), (cx + ch, top + drop + 44), (cx + ch * 0.92, top + drop),
               (cx + (nw + ch) / 2, top + drop * 0.3), (cx + nw, top - 6), (cx, top + 16), (cx - nw, top - 6),
               (cx - (nw + ch) / 2, top + drop * 0.3)]
        shirt = d.linear([(0, o["shirt"][0]), (1, o["shirt"][1])])
        d.shape(smooth_closed(pts, 0.8), shirt)
        if o["sleeve"]:
            d.path(f"M{cx - nw},{top - 4} Q{cx},{top + 34} {cx + nw},{top - 4}", stroke=INK, width=STROKE,
                   fill=SKIN)
        else:
            d.path(f"M{cx - nw - 6},{top - 2} Q{cx},{top + 40} {cx + nw + 6},{top - 2}", stroke=INK, width=STROKE,
                   fill=SKIN)
            for s in (-1, 1):  # white side stripes of the competition top
                d.line([(cx + s * (ch - 24), top + 40), (cx + s * ((ch + be) / 2 - 18), mid),
                        (cx + s * (wa + 6), wy - 14)], width=12, stroke=WHITE, opacity=0.95)
        fold = o["shirt"][1]
        if b["muscle"]:  # chest and belly lines show through the top
            for sd in (-1, 1):
                d.line([(cx + sd * ch * 0.12, top + drop + 70), (cx + sd * ch * 0.45, top + drop + 84),
                        (cx + sd * ch * 0.7, top + drop + 60)], width=4, stroke=INK_SOFT, opacity=0.45)
            if not o["sleeve"]:
                d.line([(cx - 30, wy - 64), (cx - 4, wy - 58)], width=4, stroke="#c8404c", opacity=0.6)
                d.line([(cx + 4, wy - 58), (cx + 30, wy - 64)], width=4, stroke="#c8404c", opacity=0.6)
        else:  # a soft fold at the waist
            d.line([(cx - wa * 0.7, wy - 26), (cx - wa * 0.2, wy - 18)], width=4, stroke=fold, opacity=0.8)
        ly = top + (wy - top) * 0.42
        if o["logo"] == "star":
            d.shape(svg.poly(star_points(cx, ly, 30 + b["muscle"] * 6, 13 + b["muscle"] * 3)), WHITE, width=5)
        else:
            bw = 58 + b["muscle"] * 8
            d.rrect(cx - bw, ly - 38, bw * 2, 76, 10, WHITE, width=5)
            d.text(cx, ly + 22, "Z", 62, fill=RED)
        d.line([(cx - ch + 30, top + 60), (cx - ch + 40, mid)], width=10, stroke=WHITE, opacity=0.35)
    return draw


def draw_legs(b, o):
    def draw(d):
        cx = 300
        s0, s1 = b["shorts"]
        wt, wb = b["legw"]
        skin = d.linear([(0, SKIN), (1, SKIN_SHADE)], 0, 0, 1, 0)
        for s in (-1, 1):
            x0 = cx + s * b["leg_x"]
            x1 = cx + s * (b["leg_x"] + 2)
            d.shape(tube([(x0, b["leg_top"]), (x0 + s * 2, (b["leg_top"] + b["ankle"]) / 2), (x1, b["ankle"] - 10)],
                         [wt, (wt + wb) / 2 + 4, wb], cap=False), skin)
            if b["muscle"]:
                ky = (b["leg_top"] + b["ankle"]) / 2 + 10
                d.line([(x0 - 10, ky), (x0 + 10, ky + 8)], width=4, stroke=SKIN_SHADE)
            # sock and shoe
            d.shape(tube([(x1, b["ankle"] - 34), (x1, b["ankle"] - 4)], [wb + 6, wb + 6], cap=False), o["sock"])
            sw = wb * 0.62 + 30
            d.shape(smooth_closed([(x1 - sw, 876), (x1 - sw, 846), (x1 - sw * 0.6, b["ankle"] - 14),
                                   (x1 + sw * 0.3, b["ankle"] - 14), (x1 + sw + s * 8, 850), (x1 + sw + s * 10, 876)],
                                  0.7), d.linear([(0, o["shoe"][0]), (1, o["shoe"][1])]))
            d.rrect(x1 - sw - 4, 864, sw * 2 + 16 + s * 2, 14, 7, o["sole"], width=5)
        # shorts over the tops of the legs
        hw = b["hip"]
        pts = [(cx - hw + 8, s0), (cx + hw - 8, s0), (cx + hw + 6, s1 - 20), (cx + hw + 4, s1),
               (cx + 10, s1 - 10), (cx, s1 - 40), (cx - 10, s1 - 10), (cx - hw - 4, s1), (cx - hw - 6, s1 - 20)]
        d.shape(smooth_closed(pts, 0.6), d.linear([(0, o["shorts"][0]), (1, o["shorts"][1])]))
        if o["logo"] == "bib":
            for s in (-1, 1):
                d.line([(cx + s * (hw - 4), s0 + 20), (cx + s * (hw + 2), s1 - 12)], width=10, stroke=WHITE)
        else:
            d.line([(cx - 30, s0 + 16), (cx - 30, s0 + 50)], width=4, stroke=INK_SOFT)
    return draw


def heroine(outfit, body):
    b, o = BODIES[body], OUTFITS[outfit]
    hx, hy = b["head"]
    key = f"hero_{outfit}_{body}"
    parts = [
        Part(f"{key}_legs", draw_legs(b, o), (300, 880), "rig", 0),
        Part(f"{key}_torso", draw_torso(b, o), (300, b["waist_y"]), "rig", 1),
        Part(f"{key}_arm_l", draw_arm(b, o, -1), (300 - b["sh_x"], b["sh_y"]), f"{key}_torso", -1),
        Part(f"{key}_arm_r", draw_arm(b, o, 1), (300 + b["sh_x"], b["sh_y"]), f"{key}_torso", -1),
        Part("hero_head", lambda d: hero_head(d, 300, 200), (300, 330), f"{key}_torso", 1),
        Part("hero_ponytail", lambda d: hero_hair_back(d, 300, 200), (300 + 92, 200 - 84), "hero_head", -1),
        Part("hero_lids", lambda d: hero_lids(d, 300, 200), (300, 222), "hero_head", 1),
    ]
    # the shared head is drawn around (300, 200): move it onto this body's neck
    shift = (hx - 300, hy - 200)
    head_parts = {"hero_head", "hero_ponytail", "hero_lids", "hero_band"}
    if o["band"]:
        parts.append(Part("hero_band", lambda d: hero_band(d, 300, 200), (300, 140), "hero_head", 2))
    for p in parts:
        if p.name in head_parts:
            p.offset = shift
    bounce = {0: (1.035, 1.012), 1: (1.018, 1.0), 2: (1.02, 1.01), 3: (1.03, 1.02)}[body]
    arm_swing = {0: 3, 1: 4, 2: 6, 3: 4}[body]
    tracks = {
        f"{key}_torso": [(0, dict(sy=1, sx=1)), (45, dict(sy=bounce[0], sx=bounce[1])), (90, dict(sy=1, sx=1))],
        f"{key}_arm_l": [(0, dict(rot=0)), (45, dict(rot=arm_swing)), (90, dict(rot=0))],
        f"{key}_arm_r": [(0, dict(rot=0)), (45, dict(rot=-arm_swing)), (90, dict(rot=0))],
        "hero_head": [(0, dict(rot=-2)), (45, dict(rot=2.5)), (90, dict(rot=-2))],
        "hero_ponytail": [(0, dict(rot=-4)), (30, dict(rot=-4)), (70, dict(rot=6)), (90, dict(rot=-4))],
        "hero_lids": [(0, dict(opacity=0)), (62, dict(opacity=0)), (63, dict(opacity=255)), (67, dict(opacity=255)),
                      (68, dict(opacity=0)), (90, dict(opacity=0))],
    }
    if o["band"]:
        tracks["hero_band"] = [(0, dict(rot=0)), (45, dict(rot=-1.5)), (90, dict(rot=0))]
    return parts, tracks, 90


# ---- building ----------------------------------------------------------------------

def _render_part(root, work, part, optimise):
    d = Doc(CANVAS_W, CANVAS_H, stroke=STROKE)
    part.draw(d)
    svg_dir = os.path.join(root, "art", "svg", "parts")
    os.makedirs(svg_dir, exist_ok=True)
    svg_path = os.path.join(svg_dir, part.name + ".svg")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(d.svg())
    full = os.path.join(work, "parts", part.name + "_full.png")
    subprocess.run(["rsvg-convert", "-w", str(CANVAS_W), "-h", str(CANVAS_H), "-o", full, svg_path], check=True)
    info = subprocess.run(["convert", full, "-trim", "-format", "%w %h %X %Y", "info:"], check=True,
                          capture_output=True, text=True).stdout.split()
    w, h, x, y = int(info[0]), int(info[1]), int(info[2]), int(info[3])
    x0, y0 = max(0, x - 2), max(0, y - 2)
    x1, y1 = min(CANVAS_W, x + w + 2), min(CANVAS_H, y + h + 2)
    out = os.path.join(root, "res", part.image)
    subprocess.run(["convert", full, "-crop", f"{x1 - x0}x{y1 - y0}+{x0}+{y0}", "+repage", out], check=True)
    optimise(out)
    return (x0, y0, x1 - x0, y1 - y0)


def _num(v):
    """Four decimals: anchors are fractions of parts up to 600 pixels wide."""
    s = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def _node_xml(part, parts_by_name, children, indent):
    x0, y0, w, h = part.box
    px, py = part.pivot
    ox, oy = getattr(part, "offset", (0, 0))
    px, py = px + ox, py + oy
    parent = parts_by_name.get(part.parent)
    if parent is None:  # the rig: content space is the whole canvas, origin bottom left
        lx, ly = px, CANVAS_H - py
    else:
        bx, by, bw, bh = parent.box
        lx, ly = px - bx, (by + bh) - py
    ax, ay = (px - x0) / w, ((y0 + h) - py) / h
    attrs = (f'name="{part.name}" image="{part.image}" x="{_num(lx)}" y="{_num(ly)}" ax="{_num(ax)}" '
             f'ay="{_num(ay)}" z="{part.z}"')
    kids = children.get(part.name, [])
    if not kids:
        return f"{indent}<node {attrs}/>"
    inner = "\n".join(_node_xml(k, parts_by_name, children, indent + "  ") for k in kids)
    return f"{indent}<node {attrs}>\n{inner}\n{indent}</node>"


def write_csb(path, parts, tracks, frames):
    by_name = {p.name: p for p in parts}
    children = {}
    for p in parts:
        children.setdefault(p.parent, []).append(p)
    rig_kids = "\n".join(_node_xml(p, by_name, children, "      ") for p in children["rig"])
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<skeleton version="1" fps="30">',
             f'  <node name="root" width="{BOX_W}" height="{BOX_H}">',
             f'    <node name="rig" width="{CANVAS_W}" height="{CANVAS_H}" x="{BOX_W / 2:g}" y="{BOX_H / 2:g}" '
             f'ax="0.5" ay="0.5" sx="0.5" sy="0.5">',
             rig_kids,
             '    </node>',
             '  </node>',
             f'  <timeline name="idle" frames="{frames}" loop="true">']
    for node, keys in tracks.items():
        if node not in by_name:
            raise ValueError(f"{path}: track for unknown node {node}")
        lines.append(f'    <track node={quoteattr(node)}>')
        for frame, props in keys:
            a = " ".join(f'{k}="{_num(v)}"' for k, v in props.items())
            lines.append(f'      <key frame="{frame}" {a}/>')
        lines.append('    </track>')
    lines += ['  </timeline>', '</skeleton>', '']
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def characters():
    """(file name, parts, tracks, frames) of every skeleton the game loads."""
    import npcs
    out = []
    for outfit in (0, 1):
        for body in range(4):
            out.append((f"Skeleton_{outfit}_{body}.csb", *heroine(outfit, body)))
    out.append(("Skeleton_shop.csb", *npcs.shopkeeper()))
    out.append(("Skeleton_kaizo.csb", *npcs.gym_owner()))
    return out


def build(root, work, only="", optimise=lambda p: None):
    os.makedirs(os.path.join(work, "parts"), exist_ok=True)
    parts_dir = os.path.join(root, "res", "parts")
    os.makedirs(parts_dir, exist_ok=True)
    if not only:  # a full build leaves no stale part pictures behind
        for f in os.listdir(parts_dir):
            if f.endswith(".png"):
                os.remove(os.path.join(parts_dir, f))
    chars = [c for c in characters() if only in c[0] or any(only in p.name for p in c[1])]
    unique = {}
    for _, parts, _, _ in chars:
        for p in parts:
            unique.setdefault(p.name, p)
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        boxes = dict(zip(unique, pool.map(lambda p: _render_part(root, work, p, optimise), unique.values())))
    for name, parts, tracks, frames in chars:
        for p in parts:
            # shared parts are drawn once; each body moves them by its offset
            bx, by, bw, bh = boxes[p.name]
            ox, oy = getattr(p, "offset", (0, 0))
            p.box = (bx + ox, by + oy, bw, bh)
        write_csb(os.path.join(root, "res", name), parts, tracks, frames)
    print(f"assets: {len(chars)} skeletons, {len(unique)} part pictures")
