#!/usr/bin/env python3
"""Makes the gallery's sample assets in res/gallery/ (run from anywhere):

  gallery_font.fnt + gallery_font.png   a bitmap font (gold letters, dark outline)
  parts/*.png                           part pictures of the sample skeleton (from parts/*.svg)
  *.png from pictures/*.svg             the pictures the gallery pages show

Only the Python standard library and rsvg-convert (librsvg2-bin) are used.
"""
import os
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from pixelfont import GLYPHS  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "res", "gallery"))

SCALE = 4          # font pixels per pattern cell
OUTLINE = 2        # outline thickness, pixels
CELL_W = 5 * SCALE + 2 * OUTLINE
CELL_H = 7 * SCALE + 2 * OUTLINE
GAP = 2            # between glyphs in the page
LINE_HEIGHT = CELL_H + 6
YOFFSET = (LINE_HEIGHT - CELL_H) // 2
BASE = YOFFSET + CELL_H  # the baseline runs along the bottom of the cells
PAGE_W = 256


def write_png(path, width, height, rgba):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    rows = b"".join(b"\x00" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def glyph_pixels(pattern):
    """The glyph as a CELL_W x CELL_H grid of RGBA tuples: a vertical gold
    gradient inside a dark brown outline."""
    ink = [[False] * CELL_W for _ in range(CELL_H)]
    for r, row in enumerate(pattern):
        for c, ch in enumerate(row):
            if ch != "#":
                continue
            for y in range(SCALE):
                for x in range(SCALE):
                    ink[OUTLINE + r * SCALE + y][OUTLINE + c * SCALE + x] = True
    out = [[(0, 0, 0, 0)] * CELL_W for _ in range(CELL_H)]
    for y in range(CELL_H):
        for x in range(CELL_W):
            if ink[y][x]:
                t = (y - OUTLINE) / (7 * SCALE)
                out[y][x] = (255, int(240 - 90 * t), int(120 - 100 * t), 255)
                continue
            near = any(
                0 <= y + dy < CELL_H and 0 <= x + dx < CELL_W and ink[y + dy][x + dx]
                for dy in range(-OUTLINE, OUTLINE + 1)
                for dx in range(-OUTLINE, OUTLINE + 1)
            )
            if near:
                out[y][x] = (70, 35, 10, 255)
    return out


def make_font():
    chars = sorted(GLYPHS)
    per_row = PAGE_W // (CELL_W + GAP)
    rows = (len(chars) + per_row - 1) // per_row
    page_h = 1
    while page_h < rows * (CELL_H + GAP):
        page_h *= 2
    page = bytearray(PAGE_W * page_h * 4)
    lines = [
        'info face="Gallery Pixel" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=0 aa=1 '
        'padding=0,0,0,0 spacing=%d,%d' % (CELL_H, GAP, GAP),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (LINE_HEIGHT, BASE, PAGE_W, page_h),
        'page id=0 file="gallery_font.png"',
        "chars count=%d" % (len(chars) + 1),
        "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=%d page=0 chnl=15" % (CELL_W // 2),
    ]
    for i, ch in enumerate(chars):
        gx = (i % per_row) * (CELL_W + GAP)
        gy = (i // per_row) * (CELL_H + GAP)
        pix = glyph_pixels(GLYPHS[ch])
        for y in range(CELL_H):
            for x in range(CELL_W):
                o = ((gy + y) * PAGE_W + gx + x) * 4
                page[o:o + 4] = bytes(pix[y][x])
        lines.append(
            "char id=%d x=%d y=%d width=%d height=%d xoffset=0 yoffset=%d xadvance=%d page=0 chnl=15"
            % (ord(ch), gx, gy, CELL_W, CELL_H, YOFFSET, CELL_W - OUTLINE)
        )
    kern = [("A", "V", -4), ("V", "A", -4), ("L", "T", -4), ("T", "A", -3)]
    lines.append("kernings count=%d" % len(kern))
    for a, b, amount in kern:
        lines.append("kerning first=%d second=%d amount=%d" % (ord(a), ord(b), amount))
    write_png(os.path.join(OUT, "gallery_font.png"), PAGE_W, page_h, page)
    with open(os.path.join(OUT, "gallery_font.fnt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def render_svgs(src_dir, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name in sorted(os.listdir(src_dir)):
        if not name.endswith(".svg"):
            continue
        png = os.path.join(out_dir, name[:-4] + ".png")
        subprocess.run(["rsvg-convert", "-o", png, os.path.join(src_dir, name)], check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    make_font()
    render_svgs(os.path.join(HERE, "parts"), os.path.join(OUT, "parts"))
    render_svgs(os.path.join(HERE, "pictures"), OUT)


if __name__ == "__main__":
    main()
