#!/usr/bin/env bash
# The picture tool still grabs every window the help books show: ZVD GRABBER HELP_DIR.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" sample "$work/sample.zvd" >/dev/null
QT_QPA_PLATFORM=offscreen "$2" "$work/sample.zvd" "$work/images" >/dev/null
for picture in $(grep -oh 'images/[a-z-]*\.png' "$3"/*.html | sort -u); do
    [[ -s $work/$picture ]] || { echo "not grabbed: $picture"; exit 1; }
done
