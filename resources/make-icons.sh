#!/usr/bin/env bash
# Redraws the committed PNG icons, the Windows ICO and the window icon's raw
# pixels from velmora.svg. They are committed so that building needs no SVG
# renderer (Windows included); run this after changing the SVG and commit the
# results.
# shellcheck source=scripts/lib/common.sh
source "$(dirname "$0")/../scripts/lib/common.sh"

ensure_packages librsvg2-bin icoutils
cd "$VELMORA_ROOT/resources" || exit
mkdir -p icons
for size in 16 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" velmora.svg --output "icons/velmora-$size.png"
done
# 256 px is stored as PNG inside the ICO (the "raw" entry), as Windows expects.
icotool --create --output velmora.ico icons/velmora-{16,24,32,48,64}.png --raw icons/velmora-256.png
# The window icon as the program carries it: the 256 px drawing as raw pixels,
# which it shows without decoding a PNG at start-up.
python3 png-to-rgba.py icons/velmora-256.png icons/velmora-256.rgba
