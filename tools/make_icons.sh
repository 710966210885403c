#!/usr/bin/env bash
# Renders the program's icon, app/icons/kikaku.svg, to the PNG sizes of the hicolor theme:
# app/icons/16.png ... app/icons/512.png (192 and 512 are the web page's too). The PNGs are committed, so that no build needs an
# SVG renderer; run this after changing the SVG (tools/check_package.sh fails until then).
# Needs rsvg-convert (Debian package librsvg2-bin).
#
# Usage: tools/make_icons.sh [OUTPUT_DIR]   (default: app/icons)
set -euo pipefail

icons=$(dirname "$0")/../app/icons
out=${1:-$icons}
mkdir -p "$out"
for size in 16 22 24 32 48 64 128 192 256 512; do
  rsvg-convert --width "$size" --height "$size" --format png "$icons/kikaku.svg" >"$out/$size.png"
done
