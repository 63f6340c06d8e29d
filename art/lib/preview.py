"""Draws a skeleton file at a given frame into a PNG, the way the game places its
parts (position, anchor, scale, clockwise rotation, z-order, keyed timeline), so a
character can be looked at and checked without the game.

    python3 art/lib/preview.py res/Skeleton_0_1.csb out.png [frame ...]
"""
import base64
import math
import os
import subprocess
import sys
import xml.etree.ElementTree as ET


def mul(a, b):
    """Affine matrices as (a, b, c, d, e, f): x' = a x + c y + e, y' = b x + d y + f."""
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


class Node:
    def __init__(self, el, res_dir):
        g = lambda k, dflt: float(el.get(k, dflt))  # noqa: E731
        self.name = el.get("name")
        self.image = el.get("image")
        self.x, self.y = g("x", 0), g("y", 0)
        self.ax, self.ay = g("ax", 0.5), g("ay", 0.5)
        self.sx, self.sy = g("sx", 1), g("sy", 1)
        self.rot, self.z, self.opacity = g("rot", 0), int(el.get("z", 0)), g("opacity", 255)
        if self.image:
            self.path = os.path.join(res_dir, self.image)
            self.w, self.h = png_size(self.path)
        else:
            self.w, self.h = g("width", 0), g("height", 0)
        self.children = [Node(c, res_dir) for c in el.findall("node")]

    def local(self):
        r = math.radians(-self.rot)  # clockwise on screen, y up
        c, s = math.cos(r), math.sin(r)
        m = (c * self.sx, s * self.sx, -s * self.sy, c * self.sy, self.x, self.y)
        return mul(m, (1, 0, 0, 1, -self.ax * self.w, -self.ay * self.h))

    def walk(self, parent, out):
        m = mul(parent, self.local())
        kids = sorted(self.children, key=lambda n: n.z)
        for k in kids:
            if k.z < 0:
                k.walk(m, out)
        if self.image:
            out.append((self, m))
        for k in kids:
            if k.z >= 0:
                k.walk(m, out)


def apply_timeline(root_el, nodes, frame):
    tl = root_el.find("timeline")
    if tl is None:
        return
    for tr in tl.findall("track"):
        n = nodes[tr.get("node")]
        keys = [(int(k.get("frame")), k.attrib) for k in tr.findall("key")]
        for prop in ("x", "y", "sx", "sy", "rot", "opacity"):
            ks = [(f, float(a[prop])) for f, a in keys if prop in a]
            if not ks:
                continue
            if frame <= ks[0][0]:
                v = ks[0][1]
            elif frame >= ks[-1][0]:
                v = ks[-1][1]
            else:
                for (f0, v0), (f1, v1) in zip(ks, ks[1:]):
                    if f0 <= frame <= f1:
                        v = v0 + (v1 - v0) * (frame - f0) / (f1 - f0)
                        break
            setattr(n, {"rot": "rot"}.get(prop, prop), v)


def render(csb, out_png, frame=0, scale=1.0):
    res_dir = os.path.dirname(os.path.abspath(csb))
    tree = ET.parse(csb).getroot()
    root = Node(tree.find("node"), res_dir)
    nodes = {}

    def index(n):
        nodes[n.name] = n
        for k in n.children:
            index(k)
    index(root)
    apply_timeline(tree, nodes, frame)
    W, H = root.w, root.h
    placed = []
    # world: the root's box at the origin, then flip y for the picture
    root.x, root.y, root.ax, root.ay = 0, 0, 0, 0
    root.walk((1, 0, 0, 1, 0, 0), placed)
    body = []
    for n, m in placed:
        # picture pixels (y down) -> content (y up) -> world (y up) -> output (y down)
        img = (1, 0, 0, -1, 0, n.h)
        flip = (scale, 0, 0, -scale, 0, H * scale)
        a, b, c, d, e, f = mul(flip, mul(m, img))
        with open(n.path, "rb") as fh:
            data = base64.b64encode(fh.read()).decode()
        body.append(f'<image href="data:image/png;base64,{data}" width="{n.w}" height="{n.h}" opacity="{n.opacity / 255:.3f}" '
                    f'transform="matrix({a:.5f} {b:.5f} {c:.5f} {d:.5f} {e:.3f} {f:.3f})"/>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W * scale:g}" height="{H * scale:g}">'
           f'<rect width="100%" height="100%" fill="none" stroke="#ff00ff" stroke-width="1"/>'
           + "".join(body) + "</svg>")
    tmp = out_png + ".svg"
    with open(tmp, "w") as fh:
        fh.write(svg)
    subprocess.run(["rsvg-convert", "-o", out_png, tmp], check=True)
    os.remove(tmp)


if __name__ == "__main__":
    frames = [int(f) for f in sys.argv[3:]] or [0]
    for fr in frames:
        out = sys.argv[2] if len(frames) == 1 else sys.argv[2].replace(".png", f"_{fr}.png")
        render(sys.argv[1], out, fr)
