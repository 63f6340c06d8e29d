#!/usr/bin/env python3
"""The browser build's page, after the program is linked: copies the page's own
files (app/web) beside zwoop.js/.wasm/.data in the build folder, writes the
service worker with the list of files to keep offline and a version named by
their hash, precompresses what compresses (.gz and .br, which scripts/serve
sends to a browser that accepts them) and lists the files the site serves
(site-files.txt; nothing else in the build folder is served).

    site.py --build build/web --page app/web --version 0.1.0
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import sys

import brotli

PROGRAM = ["zwoop.js", "zwoop.wasm", "zwoop.data"]
PAGE = ["index.html", "boot.js", "manifest.webmanifest"]
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest", ".svg")


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def compress(path):
    """Writes path.gz and path.br beside it; returns their sizes."""
    with open(path, "rb") as f:
        data = f.read()
    key = hashlib.sha256(data).hexdigest()
    stamp = path + ".zkey"
    if os.path.exists(stamp) and open(stamp).read() == key and os.path.exists(path + ".br"):
        return os.path.getsize(path + ".gz"), os.path.getsize(path + ".br")
    write_if_changed(path + ".gz", gzip.compress(data, compresslevel=9, mtime=0))
    write_if_changed(path + ".br", brotli.compress(data, quality=11 if len(data) < 4 << 20 else 9))
    with open(stamp, "w") as f:
        f.write(key)
    return os.path.getsize(path + ".gz"), os.path.getsize(path + ".br")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--page", required=True)
    ap.add_argument("--version", required=True)
    args = ap.parse_args()
    out, page = args.build, args.page

    for name in PROGRAM:
        if not os.path.exists(os.path.join(out, name)):
            sys.exit(f"site: {name} is missing in {out}")
    for name in PAGE:
        with open(os.path.join(page, name), "rb") as f:
            write_if_changed(os.path.join(out, name), f.read())
    os.makedirs(os.path.join(out, "icons"), exist_ok=True)
    icons = sorted(os.listdir(os.path.join(page, "icons")))
    for name in icons:
        shutil.copyfile(os.path.join(page, "icons", name), os.path.join(out, "icons", name))
    files = PAGE + PROGRAM + ["icons/" + n for n in icons]

    digest = hashlib.sha256(args.version.encode())
    for name in files:
        with open(os.path.join(out, name), "rb") as f:
            digest.update(name.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    with open(os.path.join(page, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    write_if_changed(os.path.join(out, "sw.js"), worker.encode("utf-8"))
    files.append("sw.js")

    served = list(files)
    plain = gz = br = 0
    for name in files:
        path = os.path.join(out, name)
        size = os.path.getsize(path)
        plain += size
        if name.endswith(COMPRESSED):
            g, b = compress(path)
            served += [name + ".gz", name + ".br"]
            gz += g
            br += b
        else:
            gz += size
            br += size
    write_if_changed(os.path.join(out, "site-files.txt"), ("\n".join(sorted(served)) + "\n").encode())
    print(f"site: {len(files)} files, {plain} bytes; {gz} bytes with gzip, {br} bytes with brotli")


if __name__ == "__main__":
    main()
