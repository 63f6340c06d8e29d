#!/usr/bin/env python3
"""The browser build's fonts: subsets of the game's fonts holding every character
the game shows (the list tools/gametexts prints), so the page downloads a few
hundred kilobytes instead of twenty megabytes.

The body and title fonts keep the characters they have; the fallback (face 0 of
its collection) keeps those that either lacks, as labels fall back to it. A
character no font has fails the build, naming where the game shows it. ASCII
is always kept: numbers and names are put together at run time.

    font_subset.py --texts gametexts.txt --fonts fonts/ --out build/web/webfonts
"""
import argparse
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FONTS = [  # (packed name, source in fonts/, face, role)
    ("body.otf", "body.otf", 0, "main"),
    ("title.otf", "title.otf", 0, "main"),
    ("fallback.ttc", "fallback.ttc", 0, "fallback"),
]


def read_texts(path):
    chars = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.startswith("U+"):
                continue
            code, _, where = line.partition("\t")
            chars[int(code[2:], 16)] = where
    for cp in range(0x20, 0x7F):
        chars.setdefault(cp, "printable ASCII")
    return chars


def cmap_of(path, face):
    font = TTFont(path, fontNumber=face, lazy=True)
    return set(font.getBestCmap().keys())


def make_subset(src, face, codepoints, out):
    options = subset.Options()
    options.font_number = face
    options.layout_features = ["*"]  # kerning and vertical forms as the full font has them
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = True  # glyphs drawn as on the desktop
    font = subset.load_font(src, options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(codepoints))
    sub.subset(font)
    tmp = out + ".tmp"
    subset.save_font(font, tmp, options)
    os.replace(tmp, out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--texts", required=True)
    ap.add_argument("--fonts", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    chars = read_texts(args.texts)
    os.makedirs(args.out, exist_ok=True)
    wanted = set(chars)
    have = {}
    for name, src, face, _ in FONTS:
        path = os.path.join(args.fonts, src)
        if not os.path.exists(path):
            sys.exit(f"font_subset: {path} is missing: run scripts/fonts")
        have[name] = cmap_of(path, face)
    mains = [n for n, _, _, role in FONTS if role == "main"]
    lacking = {cp for cp in wanted if any(cp not in have[n] for n in mains)}
    missing = [cp for cp in sorted(lacking) if cp not in have["fallback.ttc"]]
    # Blanks and joiners need no glyph of their own.
    missing = [cp for cp in missing if cp not in (0x200B, 0x200C, 0x200D, 0x2060, 0xFEFF)]
    if missing:
        for cp in missing:
            print(f"font_subset: U+{cp:04X} '{chr(cp)}' is in no font; shown at {chars[cp]}", file=sys.stderr)
        sys.exit(1)
    total = 0
    for name, src, face, role in FONTS:
        keep = (wanted if role == "main" else lacking) & have[name]
        keep |= set(range(0x20, 0x7F)) & have[name]
        out = os.path.join(args.out, name)
        make_subset(os.path.join(args.fonts, src), face, keep, out)
        size = os.path.getsize(out)
        total += size
        print(f"font_subset: {name}: {len(keep)} characters, {size} bytes")
    print(f"font_subset: {len(wanted)} characters in {total} bytes")


if __name__ == "__main__":
    main()
