#!/usr/bin/env bash
# Renders the reader's icon (data/icons/zuva-reader.svg) into the PNG sizes a desktop asks for.
# Run it after changing the SVG; the PNGs are kept in the tree so that a build needs no renderer.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
command -v rsvg-convert >/dev/null || { echo "needs rsvg-convert (apt install librsvg2-bin)" >&2; exit 1; }
for size in 16 24 32 48 64 128 256 512; do
    out="$here/data/icons/hicolor/${size}x${size}/apps"
    mkdir -p "$out"
    rsvg-convert -w "$size" -h "$size" "$here/data/icons/zuva-reader.svg" -o "$out/zuva-reader.png"
done
