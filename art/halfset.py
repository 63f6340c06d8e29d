#!/usr/bin/env python3
"""Writes the half-size picture set, res/1x/, from the full-size pictures of res/.

    python3 art/halfset.py [--only NAME_SUBSTRING]

Every PNG under res/ (but res/1x/ itself) gets a copy of half its width and height
(rounded, at least 1) at the same path under res/1x/. The game draws a half picture
at its full picture's size, so the rectangles of skeletons and bitmap fonts, counted
in full-size pixels, keep working. Pictures are resampled with a Lanczos filter;
bitmap font pages with a 2x2 box, which keeps each glyph's texels from mixing with
its neighbours' (the glyphs are packed 2 pixels apart, closer than Lanczos reaches).
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "res")
HALF = os.path.join(RES, "1x")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    return struct.unpack(">II", head[16:24])


def font_pages():
    """Paths (relative to res/) of the pages every .fnt under res/ names."""
    pages = set()
    for folder, _, files in os.walk(RES):
        if folder.startswith(HALF):
            continue
        for name in files:
            if not name.endswith(".fnt"):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                for line in f:
                    if line.startswith("page ") and 'file="' in line:
                        page = line.split('file="', 1)[1].split('"', 1)[0]
                        pages.add(os.path.relpath(os.path.join(folder, page), RES))
    return pages


def halve(rel, box):
    src = os.path.join(RES, rel)
    out = os.path.join(HALF, rel)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    w, h = png_size(src)
    hw, hh = max(1, round(w / 2)), max(1, round(h / 2))
    subprocess.run(["convert", src, "-filter", "Box" if box else "Lanczos", "-resize", f"{hw}x{hh}!", out],
                   check=True)
    if shutil.which("optipng"):
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", out], check=True)
    got = png_size(out)
    if got != (hw, hh):
        raise RuntimeError(f"{out} is {got[0]}x{got[1]}, not {hw}x{hh}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", default="")
    args = ap.parse_args()
    pages = font_pages()
    todo = []
    for folder, dirs, files in os.walk(RES):
        if os.path.abspath(folder) == HALF:
            dirs.clear()
            continue
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), RES)
            if name.endswith(".png") and args.only in rel:
                todo.append(rel)
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for f in [pool.submit(halve, rel, rel in pages) for rel in sorted(todo)]:
            f.result()
    print(f"assets: {len(todo)} half-size pictures in res/1x/")
    return 0


if __name__ == "__main__":
    sys.exit(main())
