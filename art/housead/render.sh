#!/usr/bin/env bash
# Renders the house-ad icons (our own made-up apps) into res/housead/.
set -euo pipefail
cd "$(dirname "$0")"
out=../../res/housead
mkdir -p "$out"
for svg in *.svg; do
  rsvg-convert -w 180 -h 180 -o "$out/${svg%.svg}.png" "$svg"
done
