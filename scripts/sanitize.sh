#!/usr/bin/env bash
# Builds the core tests and zvd with AddressSanitizer and UndefinedBehaviorSanitizer (clang, into
# build-sanitize/ or $ZUVA_SANITIZE_DIR) and runs the core tests, the corpus replay among them.
# The same tree builds the fuzz targets (fuzz/CMakeLists.txt). Run it before every stop.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUVA_SANITIZE_DIR:-$here/build-sanitize}
jobs=${ZUVA_JOBS:-1}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$here" -B "$build" "${generator[@]}" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUVA_BUILD_FUZZ=ON -DZUVA_BUILD_BENCH=OFF
fi
nice cmake --build "$build" --parallel "$jobs" --target zuva_core_tests zvd

export QT_QPA_PLATFORM=offscreen
# Qt and the system libraries are not instrumented; their one-time allocations are not ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$build/tests/zuva_core_tests" --gtest_brief=1
