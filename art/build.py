#!/usr/bin/env python3
"""Builds every picture, skeleton and bitmap font of res/ from the sources in art/.

    python3 art/build.py [--only NAME_SUBSTRING] [--no-png]

Pictures: each registered drawing is written as art/svg/<name>.svg and rendered to
res/<name>.png with rsvg-convert. Skeletons and their part pictures: art/pictures/
characters.py. Bitmap fonts: art/tools/fntgen.cpp (built into build/assets/).
"""
import argparse
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ART = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(ART)
RES = os.path.join(ROOT, "res")
SVG = os.path.join(ART, "svg")
WORK = os.path.join(ROOT, "build", "assets")
sys.path.insert(0, os.path.join(ART, "lib"))
sys.path.insert(0, os.path.join(ART, "pictures"))

from registry import PICTURES  # noqa: E402
import ui, backgrounds, scenes_extra, howto, trainings, screens  # noqa: E402,F401  (they register pictures)
import characters, fonts, checks  # noqa: E402


def run(cmd):
    subprocess.run(cmd, check=True)


def optimise(png):
    if shutil.which("optipng"):
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", png], check=True)


def render(name, fn, px_w, px_h, make_png):
    doc = fn()
    svg_path = os.path.join(SVG, name.replace(".png", ".svg"))
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(doc.svg())
    if not make_png:
        return
    out = os.path.join(RES, name)
    run(["rsvg-convert", "-w", str(px_w or int(doc.w)), "-h", str(px_h or int(doc.h)), "-o", out, svg_path])
    optimise(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", default="")
    ap.add_argument("--no-png", action="store_true")
    ap.add_argument("--skip", default="", help="comma list of: pictures,characters,fonts")
    args = ap.parse_args()
    skip = set(filter(None, args.skip.split(",")))
    os.makedirs(SVG, exist_ok=True)
    os.makedirs(WORK, exist_ok=True)

    if "pictures" not in skip:
        todo = [(n, *v) for n, v in sorted(PICTURES.items()) if args.only in n]
        with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
            for f in [pool.submit(render, n, fn, w, h, not args.no_png) for n, fn, w, h in todo]:
                f.result()
        print(f"assets: {len(todo)} pictures")
    if "characters" not in skip:
        characters.build(ROOT, WORK, only=args.only, optimise=optimise)
    if "fonts" not in skip and not args.only:
        fonts.build(ROOT, WORK, optimise=optimise)
    if not args.only:
        checks.run_all(ROOT, PICTURES)


if __name__ == "__main__":
    main()
