#!/usr/bin/env bash
# Renders orvelan.svg into the PNG sizes the application and the desktop use, and into the Windows
# icon file. A developer's tool: the results are committed, so building needs none of this.
# Needs rsvg-convert (Debian: librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")"
sizes=(16 24 32 48 64 72 128)
for size in "${sizes[@]}"; do
    rsvg-convert --width "$size" --height "$size" orvelan.svg --output "orvelan-$size.png"
done
convert $(printf 'orvelan-%s.png ' "${sizes[@]}") orvelan.ico
