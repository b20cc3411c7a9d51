#!/usr/bin/env bash
# Renders the icon into the PNG sizes the application and the desktop use, and into the Windows
# icon file. Each size comes from the drawing whose grid it is a whole multiple of, so that every
# edge falls on a pixel boundary and no size is blurred by scaling: 16 from orvelan-16grid.svg,
# 24, 48 and 72 from orvelan-24grid.svg, 32, 64 and 128 from orvelan.svg.
# A developer's tool: the results are committed, so building needs none of this.
# Needs rsvg-convert (Debian: librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")"
declare -A source_of=(
    [16]=orvelan-16grid.svg
    [24]=orvelan-24grid.svg [48]=orvelan-24grid.svg [72]=orvelan-24grid.svg
    [32]=orvelan.svg [64]=orvelan.svg [128]=orvelan.svg
)
sizes=(16 24 32 48 64 72 128)
for size in "${sizes[@]}"; do
    rsvg-convert --width "$size" --height "$size" "${source_of[$size]}" --output "orvelan-$size.png"
    # 8 bits per channel with alpha, whatever the drawing's colours would let the encoder pick.
    convert "orvelan-$size.png" -define png:color-type=6 -define png:bit-depth=8 "PNG32:orvelan-$size.png"
done
convert $(printf 'orvelan-%s.png ' "${sizes[@]}") orvelan.ico
