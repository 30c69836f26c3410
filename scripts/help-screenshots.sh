#!/usr/bin/env bash
# Makes the pictures of the help books again from the program itself, without a display:
# builds zvd and the grabbing tool, builds the sample library, grabs every window into
# help/images/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUVA_BUILD_DIR:-$root/build}
cmake --build "$build" --target zvd help-screenshots --parallel "${ZUVA_JOBS:-1}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/zvd/zvd" sample "$work/sample.zvd" >/dev/null
QT_QPA_PLATFORM=offscreen "$build/tools/screenshots/help-screenshots" "$work/sample.zvd" \
    "$root/help/images"
