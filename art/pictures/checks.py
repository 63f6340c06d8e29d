"""Checks run at the end of every asset build; any failure stops the build.

They look for the faults that would show in the game: a picture the code names but
res/ lacks, a skeleton whose parts or tracks do not resolve, a bitmap font missing a
glyph of its texts or pointing outside its page, a nine-slice picture whose stretched
middle is not flat, a launch stage whose platform is not where the jump scene puts
her feet, cloud layers that would show a seam when stacked.
"""
import os
import re
import subprocess
import xml.etree.ElementTree as ET

import fonts

# Every picture the scenes name, with the numbered series expanded.
REQUIRED = (
    ["room.png", "room_bed.png", "shop.png", "pachiya.png", "kaizou.png", "stage.png", "cloud_far.png",
     "cloud_middle.png", "cloud_near.png", "type_back.png", "alert_back.png", "label_back.png", "arrow_none.png",
     "arrow_small.png", "arrow_big.png", "arrow_max.png", "selectFrame.png", "out.png", "sun.png", "camera.png",
     "medal.png", "heart.png", "switch_on.png", "switch_off.png", "gauge.png", "progress.png", "tissue.png",
     "tissue_en.png", "status_back.png", "status_panel.png", "status_ribbon.png", "energy_frame.png",
     "push_burst.png", "story_later.png"]
    + [f"tab_{i}.png" for i in range(5)] + [f"tab_en_{i}.png" for i in range(5)]
    + [f"trainingIcon_{i}.png" for i in range(6)] + [f"item_{i}.png" for i in range(8)]
    + [f"training_back_{i}.png" for i in range(6)]
    + [f"howto_jp_{i}.png" for i in range(6)] + [f"howto_en_{i}.png" for i in range(6)]
    + [f"Skeleton_{o}_{b}.csb" for o in (0, 1) for b in range(4)]
    + ["Skeleton_shop.csb", "Skeleton_kaizo.csb", "Push_Gold.fnt", "Push_Red.fnt", "myfonts.fnt"]
)

# Written by the game at run time or drawn by other parts of the project.
NOT_OURS = {"screenshot.png"}


class CheckError(Exception):
    pass


def fail(msg):
    raise CheckError(msg)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path}: not a PNG")
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def rgba(path):
    """(width, height, bytes) of the picture as 8-bit RGBA."""
    w, h = png_size(path)
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    if len(raw) != w * h * 4:
        fail(f"{path}: unexpected pixel data")
    return w, h, raw


def px(img, x, y):
    w, _, raw = img
    i = (y * w + x) * 4
    return tuple(raw[i:i + 4])


# ---- the individual checks ---------------------------------------------------------

def check_required(res):
    missing = [n for n in REQUIRED if not os.path.isfile(os.path.join(res, n))]
    if missing:
        fail("missing in res/: " + ", ".join(missing))


def check_names_in_code(root, res):
    """Asset names written in the game's code must resolve (printf patterns expanded
    over the ranges the game uses)."""
    names = set()
    pat = re.compile(r'"((?:res/)?[A-Za-z0-9_%]+\.(?:png|csb|fnt))"')
    for folder in ("Classes",):
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for fn in files:
                if fn.endswith((".cpp", ".h")):
                    with open(os.path.join(dirpath, fn), encoding="utf-8", errors="replace") as f:
                        names.update(pat.findall(f.read()))
    present = set(os.listdir(res))
    unresolved = []
    for n in sorted(names):
        base = n[4:] if n.startswith("res/") else n
        if base in NOT_OURS:
            continue
        # a printf pattern ("item_%d.png") must match at least one file
        rx = re.compile("^" + re.escape(base).replace("%d", r"\d+") + "$")
        if not any(rx.match(f) for f in present):
            unresolved.append(n)
    if unresolved:
        fail("named in Classes/ but not in res/: " + ", ".join(unresolved))


def check_skeleton(res, name):
    path = os.path.join(res, name)
    doc = ET.parse(path).getroot()
    if doc.tag != "skeleton":
        fail(f"{name}: root element is not <skeleton>")
    root = doc.find("node")
    if root is None or float(root.get("width", 0)) <= 0 or float(root.get("height", 0)) <= 0:
        fail(f"{name}: no root node with a box")
    nodes = {}
    for n in root.iter("node"):
        nm = n.get("name")
        if not nm or nm in nodes:
            fail(f"{name}: node name {nm!r} missing or repeated")
        nodes[nm] = n
        img = n.get("image")
        if img and not os.path.isfile(os.path.join(res, img)):
            fail(f"{name}: part picture {img} missing")
    tl = doc.find("timeline")
    if tl is None or tl.get("loop", "true") != "true":
        fail(f"{name}: needs a looping timeline")
    last = int(tl.get("frames"))
    for tr in tl.findall("track"):
        if tr.get("node") not in nodes:
            fail(f"{name}: track for unknown node {tr.get('node')}")
        frames = [int(k.get("frame")) for k in tr.findall("key")]
        if frames != sorted(set(frames)) or frames[0] < 0 or frames[-1] > last:
            fail(f"{name}: keys of {tr.get('node')} out of order or range")
        # a loop must end where it starts, or the idle motion jumps each turn
        keys = tr.findall("key")
        for prop in ("x", "y", "sx", "sy", "rot", "opacity"):
            vals = [(int(k.get("frame")), k.get(prop)) for k in keys if k.get(prop) is not None]
            if vals and vals[0][0] == 0 and vals[-1][0] == last and float(vals[0][1]) != float(vals[-1][1]):
                fail(f"{name}: {tr.get('node')}.{prop} does not loop back")
    return {n.get("image") for n in nodes.values() if n.get("image")}


def parse_fnt(path):
    chars, common, page = {}, None, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            tag, _, rest = line.strip().partition(" ")
            fields = dict(re.findall(r'(\w+)=("[^"]*"|\S+)', rest))
            if tag == "common":
                common = {k: int(v) for k, v in fields.items()}
            elif tag == "page":
                page = fields["file"].strip('"')
            elif tag == "char":
                chars[int(fields["id"])] = {k: int(v) for k, v in fields.items()}
    return common, page, chars


def check_font(res, stem, texts):
    path = os.path.join(res, stem + ".fnt")
    common, page, chars = parse_fnt(path)
    if not common or not page:
        fail(f"{stem}.fnt: no common or page line")
    pw, ph = png_size(os.path.join(res, page))
    if (pw, ph) != (common["scaleW"], common["scaleH"]):
        fail(f"{stem}.fnt: page size {pw}x{ph} differs from scaleW/scaleH")
    for t in texts:
        for ch in t:
            if ord(ch) not in chars:
                fail(f"{stem}.fnt: no glyph for {ch!r} of {t!r}")
    for c in chars.values():
        if c["x"] < 0 or c["y"] < 0 or c["x"] + c["width"] > pw or c["y"] + c["height"] > ph:
            fail(f"{stem}.fnt: glyph {c['id']} lies outside its page")


def check_nine_slice(res, name):
    """The middle 80 % is stretched both ways, so it must be one flat colour; the edge
    strips are stretched along their length, so each of their lines must be flat."""
    img = rgba(os.path.join(res, name))
    w, h, _ = img
    x0, x1, y0, y1 = int(w * 0.1) + 1, int(w * 0.9) - 1, int(h * 0.1) + 1, int(h * 0.9) - 1
    ref = px(img, w // 2, h // 2)
    for y in range(y0, y1):
        for x in range(x0, x1):
            if px(img, x, y) != ref:
                fail(f"{name}: stretched middle is not flat at ({x}, {y})")
    for y in list(range(0, y0)) + list(range(y1, h)):
        row = {px(img, x, y) for x in range(x0, x1)}
        if len(row) > 1:
            fail(f"{name}: top or bottom edge changes along row {y}")
    for x in list(range(0, x0)) + list(range(x1, w)):
        col = {px(img, x, y) for y in range(y0, y1)}
        if len(col) > 1:
            fail(f"{name}: left or right edge changes along column {x}")


def check_stage(res):
    """The jump stands her at 174/1024 of the stage's height above its bottom edge."""
    img = rgba(os.path.join(res, "stage.png"))
    w, h, _ = img
    line = round(h * (1 - 174 / 1024))
    below = px(img, w // 2, line + 4)
    above = px(img, w // 2, line - round(h * 0.06))
    if below[3] != 255 or above[3] != 0:
        fail("stage.png: the launch platform is not at 174/1024 of the height")


def check_cloud_tiles(res):
    """Three copies stack without a seam: a cloud crossing one edge continues at the other."""
    for n in ("cloud_far.png", "cloud_middle.png", "cloud_near.png"):
        img = rgba(os.path.join(res, n))
        w, h, _ = img
        top = [px(img, x, 0)[3] for x in range(0, w, 4)]
        bottom = [px(img, x, h - 1)[3] for x in range(0, w, 4)]
        jumps = sum(1 for a, b in zip(top, bottom) if abs(a - b) > 96)
        if jumps > len(top) // 20:
            fail(f"{n}: top and bottom edges do not meet ({jumps} columns differ)")
        if not any(px(img, x, h // 2)[3] == 0 for x in range(0, w, 8)):
            fail(f"{n}: no sky between the clouds")


def check_no_orphan_parts(res, used):
    folder = os.path.join(res, "parts")
    orphans = sorted(f"parts/{f}" for f in os.listdir(folder) if f"parts/{f}" not in used)
    if orphans:
        fail("part pictures no skeleton uses: " + ", ".join(orphans))


def run_all(root, pictures):
    res = os.path.join(root, "res")
    check_required(res)
    check_names_in_code(root, res)
    used = set()
    for n in sorted(os.listdir(res)):
        if n.startswith("Skeleton_") and n.endswith(".csb"):
            used |= check_skeleton(res, n)
    check_no_orphan_parts(res, used)
    for stem, _, _, texts in fonts.FONTS:
        check_font(res, stem, texts)
    for n in ("alert_back.png", "label_back.png", "status_panel.png", "status_ribbon.png", "energy_frame.png"):
        check_nine_slice(res, n)
    check_stage(res)
    check_cloud_tiles(res)
    total = sum(os.path.getsize(os.path.join(dp, f)) for dp, _, fs in os.walk(res) for f in fs
                if f.endswith(".png") and "gallery" not in dp)
    print(f"assets: checks passed; pictures in res/ take {total / 1024 / 1024:.1f} MB")
