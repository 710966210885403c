#!/usr/bin/env bash
# Draws app/kikaku.png, the program's 64 x 64 icon: a landscape A-series sheet, halved
# again and again as the lesson halves it, in the lesson's colours. Needs ImageMagick.
# The PNG is committed; run this only to change the icon.
#
# Usage: tools/make_icon.sh [OUTPUT]   (default: app/kikaku.png beside this script's folder)
set -euo pipefail

out=${1:-$(dirname "$0")/../app/kikaku.png}

# The sheet is 60 x 42 pixels (close to the ratio 1 : 1.414), its border in the lesson's
# colour 5; each halving line (colour 3) halves the piece left by the one before.
convert -size 64x64 xc:none +antialias \
  -fill white -stroke '#AA00AA' -strokewidth 2 -draw 'rectangle 2,11 61,52' \
  -stroke '#00AAAA' -strokewidth 1 \
  -draw 'line 32,12 32,51' \
  -draw 'line 33,32 60,32' \
  -draw 'line 47,33 47,51' \
  -draw 'line 48,42 60,42' \
  -draw 'line 54,43 54,51' \
  -strip "png32:$out"
