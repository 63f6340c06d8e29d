"""Small SVG writer for Zwoop's pictures: the palette, outlined soft shapes and text.

Every picture is built from these helpers so that the whole game shares one look:
pastel fills, one dark plum outline colour, round joins, and slightly wobbly curves
(closed splines through a few points) that read as hand-drawn.
"""
import math
import random
from xml.sax.saxutils import escape

# ---- palette (docs/STYLE.md) ---------------------------------------------------
INK = "#4a3540"        # every outline
INK_SOFT = "#7a5f6a"   # inner detail lines
PAPER = "#fff8ee"      # cream panels
WHITE = "#ffffff"
PINK = "#ffc1c1"       # the top bar's pink
PINK_DEEP = "#ff8fa3"
ROSE = "#ff6f86"
CORAL = "#ff7b6b"
RED = "#f0505a"
PEACH = "#ffd8b8"
ORANGE = "#ffb36b"
LEMON = "#fff1a0"
GOLD = "#ffd24d"
GOLD_DEEP = "#f0a818"
MINT = "#bff0d8"
GREEN = "#7ed99a"
GREEN_DEEP = "#3fb86a"
SKY = "#a8d8ff"
BLUE = "#6fb3f2"
BLUE_DEEP = "#4a86d6"
LAVENDER = "#d8c8ff"
PURPLE = "#a88be8"
PURPLE_DEEP = "#7458c2"
BROWN_LIGHT = "#e8c39e"
BROWN = "#c98e62"
BROWN_DEEP = "#8f5e3e"
GREY_LIGHT = "#eeeaf0"
GREY = "#c9c2cc"
GREY_DEEP = "#948a98"
SKIN = "#ffe2cc"
SKIN_SHADE = "#f7c6a8"
BLUSH = "#ff9fae"
HAIR = "#d98a5a"
HAIR_SHADE = "#b86a42"

FONT_TITLE = "'M PLUS 1', 'Noto Sans CJK JP', sans-serif"


def fmt(v):
    """Numbers in SVG text: short, stable, no exponent."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def smooth_closed(points, tension=1.0):
    """A closed Catmull-Rom spline through the points, as path data."""
    n = len(points)
    d = [f"M{fmt(points[0][0])},{fmt(points[0][1])}"]
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        d.append(f"C{fmt(c1[0])},{fmt(c1[1])} {fmt(c2[0])},{fmt(c2[1])} {fmt(p2[0])},{fmt(p2[1])}")
    return " ".join(d) + "Z"


def smooth_open(points, tension=1.0):
    """An open Catmull-Rom spline through the points, as path data."""
    n = len(points)
    d = [f"M{fmt(points[0][0])},{fmt(points[0][1])}"]
    for i in range(n - 1):
        p0 = points[i - 1] if i > 0 else points[i]
        p1, p2 = points[i], points[i + 1]
        p3 = points[i + 2] if i + 2 < n else points[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        d.append(f"C{fmt(c1[0])},{fmt(c1[1])} {fmt(c2[0])},{fmt(c2[1])} {fmt(p2[0])},{fmt(p2[1])}")
    return " ".join(d)


def poly(points):
    return "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in points) + "Z"


def ellipse_points(cx, cy, rx, ry, n=12, wobble=0.0, seed=0, start=0.0):
    rnd = random.Random(seed)
    pts = []
    for i in range(n):
        a = start + 2 * math.pi * i / n
        k = 1 + (rnd.uniform(-wobble, wobble) if wobble else 0)
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return pts


def blob_circle(cx, cy, r, wobble=0.025, seed=1, n=10):
    return smooth_closed(ellipse_points(cx, cy, r, r, n, wobble, seed))


def rrect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{fmt(x + r)},{fmt(y)} H{fmt(x + w - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w)},{fmt(y + r)} "
            f"V{fmt(y + h - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w - r)},{fmt(y + h)} H{fmt(x + r)} "
            f"A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x)},{fmt(y + h - r)} V{fmt(y + r)} A{fmt(r)},{fmt(r)} 0 0 1 "
            f"{fmt(x + r)},{fmt(y)}Z")


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180 * i / n)
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


def heart_path(cx, cy, s):
    """A plump heart of width about 2 s, centred on (cx, cy)."""
    return (f"M{fmt(cx)},{fmt(cy + s * 0.95)} "
            f"C{fmt(cx - s * 0.35)},{fmt(cy + s * 0.7)} {fmt(cx - s * 1.05)},{fmt(cy + s * 0.25)} "
            f"{fmt(cx - s * 1.0)},{fmt(cy - s * 0.3)} "
            f"C{fmt(cx - s * 0.95)},{fmt(cy - s * 0.85)} {fmt(cx - s * 0.25)},{fmt(cy - s * 0.95)} "
            f"{fmt(cx)},{fmt(cy - s * 0.45)} "
            f"C{fmt(cx + s * 0.25)},{fmt(cy - s * 0.95)} {fmt(cx + s * 0.95)},{fmt(cy - s * 0.85)} "
            f"{fmt(cx + s * 1.0)},{fmt(cy - s * 0.3)} "
            f"C{fmt(cx + s * 1.05)},{fmt(cy + s * 0.25)} {fmt(cx + s * 0.35)},{fmt(cy + s * 0.7)} "
            f"{fmt(cx)},{fmt(cy + s * 0.95)}Z")


class Doc:
    """One SVG picture. Coordinates are the picture's own units (y down)."""

    def __init__(self, w, h, stroke=4.0):
        self.w, self.h = w, h
        self.stroke = stroke      # the outline width of this picture, in its units
        self.defs = []
        self.body = []
        self._ids = 0

    # ---- definitions -------------------------------------------------------
    def _id(self, prefix):
        self._ids += 1
        return f"{prefix}{self._ids}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        gid = self._id("g")
        s = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}"' +
                    (f' stop-opacity="{fmt(a)}"' if a is not None else "") + "/>"
                    for o, c, a in (st if len(st) == 3 else (st[0], st[1], None) for st in stops))
        self.defs.append(f'<linearGradient id="{gid}" x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" '
                         f'y2="{fmt(y2)}" gradientUnits="{units}">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox"):
        gid = self._id("r")
        s = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}"' +
                    (f' stop-opacity="{fmt(a)}"' if a is not None else "") + "/>"
                    for o, c, a in (st if len(st) == 3 else (st[0], st[1], None) for st in stops))
        f = (f' fx="{fmt(fx)}" fy="{fmt(fy)}"' if fx is not None else "")
        self.defs.append(f'<radialGradient id="{gid}" cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{f} '
                         f'gradientUnits="{units}">{s}</radialGradient>')
        return f"url(#{gid})"

    def blur(self, sd):
        fid = self._id("f")
        self.defs.append(f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
                         f'<feGaussianBlur stdDeviation="{fmt(sd)}"/></filter>')
        return f"url(#{fid})"

    def clip(self, d):
        cid = self._id("c")
        self.defs.append(f'<clipPath id="{cid}"><path d="{d}"/></clipPath>')
        return f"url(#{cid})"

    # ---- drawing -----------------------------------------------------------
    def raw(self, s):
        self.body.append(s)

    def path(self, d, fill="none", stroke=INK, width=None, opacity=None, extra=""):
        w = self.stroke if width is None else width
        attrs = [f'd="{d}"', f'fill="{fill}"']
        if stroke and w > 0:
            attrs += [f'stroke="{stroke}"', f'stroke-width="{fmt(w)}"', 'stroke-linejoin="round"',
                      'stroke-linecap="round"']
        if opacity is not None:
            attrs.append(f'opacity="{fmt(opacity)}"')
        if extra:
            attrs.append(extra)
        self.body.append(f"<path {' '.join(attrs)}/>")

    def shape(self, d, fill, width=None, stroke=INK, opacity=None, extra=""):
        """A filled, outlined shape (the usual way to draw anything)."""
        self.path(d, fill=fill, stroke=stroke, width=width, opacity=opacity, extra=extra)

    def fill(self, d, fill, opacity=None, extra=""):
        self.path(d, fill=fill, stroke=None, width=0, opacity=opacity, extra=extra)

    def line(self, pts, width=None, stroke=INK, opacity=None, smooth=True):
        d = smooth_open(pts) if smooth and len(pts) > 2 else "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)
        self.path(d, fill="none", stroke=stroke, width=width, opacity=opacity)

    def circle(self, cx, cy, r, fill, width=None, stroke=INK, opacity=None):
        self.shape(blob_circle(cx, cy, r, wobble=0.0, n=12), fill, width, stroke, opacity)

    def ellipse(self, cx, cy, rx, ry, fill, width=None, stroke=INK, opacity=None, rot=0):
        extra = f'transform="rotate({fmt(rot)} {fmt(cx)} {fmt(cy)})"' if rot else ""
        self.shape(smooth_closed(ellipse_points(cx, cy, rx, ry, 12)), fill, width, stroke, opacity, extra)

    def rrect(self, x, y, w, h, r, fill, width=None, stroke=INK, opacity=None):
        self.shape(rrect_path(x, y, w, h, r), fill, width, stroke, opacity)

    def shine(self, x, y, rx, ry, opacity=0.7, rot=-30):
        """The soft white gloss spot every rounded thing gets."""
        self.ellipse(x, y, rx, ry, WHITE, width=0, stroke=None, opacity=opacity, rot=rot)

    def text(self, x, y, s, size, fill=INK, weight=900, anchor="middle", stroke=None, stroke_w=0,
             family=FONT_TITLE, spacing=0, rotate=0, opacity=None, italic=False):
        """Text whose baseline sits at y. A stroke is painted under the fill."""
        attrs = [f'x="{fmt(x)}"', f'y="{fmt(y)}"', f'font-family="{family}"', f'font-size="{fmt(size)}"',
                 f'font-weight="{weight}"', f'text-anchor="{anchor}"', f'fill="{fill}"']
        if spacing:
            attrs.append(f'letter-spacing="{fmt(spacing)}"')
        if italic:
            attrs.append('font-style="italic"')
        if rotate:
            attrs.append(f'transform="rotate({fmt(rotate)} {fmt(x)} {fmt(y)})"')
        if opacity is not None:
            attrs.append(f'opacity="{fmt(opacity)}"')
        if stroke:
            attrs += [f'stroke="{stroke}"', f'stroke-width="{fmt(stroke_w)}"', 'stroke-linejoin="round"',
                      'paint-order="stroke"']
        self.body.append(f"<text {' '.join(attrs)}>{escape(s)}</text>")

    def group(self, transform=None, opacity=None, clip=None, filt=None):
        attrs = []
        if transform:
            attrs.append(f'transform="{transform}"')
        if opacity is not None:
            attrs.append(f'opacity="{fmt(opacity)}"')
        if clip:
            attrs.append(f'clip-path="{clip}"')
        if filt:
            attrs.append(f'filter="{filt}"')
        self.body.append(f"<g {' '.join(attrs)}>")
        return _GroupCloser(self)

    def svg(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(self.w)}" height="{fmt(self.h)}" '
                f'viewBox="0 0 {fmt(self.w)} {fmt(self.h)}">\n<defs>{"".join(self.defs)}</defs>\n'
                + "\n".join(self.body) + "\n</svg>\n")


class _GroupCloser:
    def __init__(self, doc):
        self.doc = doc

    def __enter__(self):
        return self.doc

    def __exit__(self, *exc):
        self.doc.body.append("</g>")
        return False
