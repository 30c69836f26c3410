#!/usr/bin/env bash
# Sets up, builds, makes the sample library and shows it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh"
build=${ZUVA_BUILD_DIR:-$here/build}
"$build/tools/zvd/zvd" sample "$build/sample.zvd"
if [ -x "$build/src/app/zuva-reader" ]; then
    exec "$build/src/app/zuva-reader" "$build/sample.zvd"
fi
"$build/tools/zvd/zvd" ls "$build/sample.zvd"
