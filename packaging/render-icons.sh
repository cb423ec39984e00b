#!/bin/sh
# Renders tembrix.svg into the PNG sizes of the hicolor icon theme (icons/NxN/tembrix.png).
# The PNGs are committed, so that building needs no SVG renderer: run this after changing
# the drawing. Needs rsvg-convert (Debian: librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "icons/${size}x${size}"
  rsvg-convert --width "$size" --height "$size" --output "icons/${size}x${size}/tembrix.png" tembrix.svg
done
