#!/bin/sh
# Renders the shipped PNG images from their SVG sources.
# Needs rsvg-convert (Debian package librsvg2-bin); only for editing the
# images, neither the build nor the program needs it.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
src="$root/assets/images/src"
out="$root/assets/images"

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "rsvg-convert not found: apt-get install librsvg2-bin" >&2
    exit 1
fi

# name width height
while read -r name width height; do
    rsvg-convert --width "$width" --height "$height" --format png \
        --output "$out/$name.png" "$src/$name.svg"
    echo "$out/$name.png (${width}x${height})"
done <<LIST
footprint_icon 256 256
logo_walker 222 447
LIST
