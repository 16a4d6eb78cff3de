#!/usr/bin/env bash
# Renders the program's icon from its SVG into the PNG sizes a desktop looks
# for (hicolor theme) and into the window's own 32 px icon, and records which
# SVG they came from. Run it after every change to the SVG and commit the
# PNGs with it: the build then needs no SVG renderer.
#
#   bash tools/render-icons.sh   (needs rsvg-convert from librsvg2-bin and
#                                 convert from imagemagick)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
icons=$repo/packaging/icons
svg=$icons/org.fizika.calculator.svg
sizes=(16 22 24 32 48 64 128 256)

for tool in rsvg-convert:librsvg2-bin convert:imagemagick; do
  command -v "${tool%%:*}" >/dev/null || { echo "$0: ${tool%%:*} missing (apt-get install ${tool#*:})" >&2; exit 2; }
done

for size in "${sizes[@]}"; do
  dir=$icons/hicolor/${size}x${size}/apps
  mkdir -p "$dir"
  rsvg-convert --width "$size" --height "$size" --output "$dir/org.fizika.calculator.png" "$svg"
done
# The window's own icon is one opaque 32 px picture in 24-bit colour, on the
# grey of a classic window face.
rsvg-convert --width 32 --height 32 --background-color '#f0f0f0' "$svg" \
  | convert png:- -alpha off -strip -define png:exclude-chunks=date,time PNG24:"$repo/app/fizika.png"

# The icon test compares this with the SVG, so a changed drawing that was
# not rendered again is noticed.
(cd "$icons" && sha256sum org.fizika.calculator.svg >rendered-from.sha256)
echo "rendered ${sizes[*]} px and app/fizika.png from $svg"
