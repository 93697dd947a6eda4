#!/usr/bin/env bash
# Draws the about picture: a rounded badge on a magenta background (its bottom-left pixel, the transparent colour).
set -euo pipefail
out=${1:-resources/about.png}
convert -size 421x381 xc:'#FF00FF' +antialias \
  -fill '#1F3A5F' -stroke '#9DB7D5' -strokewidth 6 -draw 'roundrectangle 8,8 412,372 40,40' \
  -antialias -stroke none \
  -fill '#9DB7D5' -draw 'rectangle 60,80 100,104' -draw 'rectangle 120,128 160,152' -draw 'rectangle 120,176 160,200' \
  -draw 'rectangle 180,224 220,248' -draw 'rectangle 60,272 100,296' \
  -stroke '#9DB7D5' -strokewidth 3 -draw 'line 80,104 80,272' -draw 'line 80,140 120,140' -draw 'line 80,188 120,188' \
  -draw 'line 140,200 140,236' -draw 'line 140,236 180,236' \
  -stroke none -fill white -font DejaVu-Sans-Bold -pointsize 64 -annotate +200+150 'Vorn' \
  -fill '#D8E4F0' -font DejaVu-Sans -pointsize 17 -annotate +200+185 'Configuration editor' \
  -pointsize 15 -annotate +200+212 'text and binary forms' \
  -pointsize 13 -annotate +240+340 'Version 0.1' \
  -colors 256 PNG8:"$out"
