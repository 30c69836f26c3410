#!/usr/bin/env bash
# Installs the build into a temporary prefix under DESTDIR and checks that the installed
# programs run and find their data there: check_install.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=/opt/zuva-check
DESTDIR="$work/dest" cmake --install "$build" --prefix "$prefix" >/dev/null
root="$work/dest$prefix"

fail=0
for f in bin/zuva-reader bin/zvd \
    share/applications/zuva-reader.desktop share/mime/packages/zuva-document.xml \
    share/icons/hicolor/scalable/apps/zuva-reader.svg \
    share/icons/hicolor/48x48/apps/zuva-reader.png share/icons/hicolor/256x256/apps/zuva-reader.png \
    share/zuva/zuva_html/zuva_reader.htm share/zuva/Editerr.tmp share/zuva/zuva-reader.png \
    share/zuva/samples/library.json share/man/man1/zvd.1 share/man/man1/zuva-reader.1; do
    [ -e "$root/$f" ] || { echo "not installed: $f"; fail=1; }
done
if [ -d "$(dirname "$0")/../../help" ] && [ ! -d "$root/share/zuva/help" ]; then
    echo "not installed: share/zuva/help"; fail=1
fi
# Nothing lands outside DESTDIR.
[ ! -e "$prefix" ] || { echo "installed outside DESTDIR: $prefix"; fail=1; }

# The installed programs run without the build tree and without a display.
unset ZUVA_DATA_DIR ZVD_SAMPLES
"$root/bin/zvd" --version | grep -qx 'zvd [0-9.]*' || { echo "zvd --version"; fail=1; }
"$root/bin/zuva-reader" --version | grep -qx 'zuva-reader [0-9.]*' \
    || { echo "zuva-reader --version"; fail=1; }
# zvd sample reads its sources from the installed data, even with the checkout out of reach.
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && "$root/bin/zvd" sample sample.zvd >/dev/null \
    && "$root/bin/zvd" ls sample.zvd | grep -q .) || { echo "installed zvd sample"; fail=1; }
ZVD_SAMPLES="$work/none" "$root/bin/zvd" sample "$work/x.zvd" >/dev/null 2>&1 \
    && { echo "zvd sample ignored ZVD_SAMPLES"; fail=1; }

# A desktop that reads the installed tree opens document files with the reader.
if command -v update-desktop-database >/dev/null && command -v xdg-mime >/dev/null; then
    update-desktop-database "$root/share/applications"
    handler=$(XDG_DATA_HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
        XDG_DATA_DIRS="$root/share" xdg-mime query default application/x-zuva-document)
    [ "$handler" = zuva-reader.desktop ] || { echo "default handler: '$handler'"; fail=1; }
fi

# The manual page renders without complaint.
if command -v man >/dev/null; then
    out=$(MANWIDTH=80 man -l "$root/share/man/man1/zvd.1" 2>&1 >/dev/null) || true
    [ -z "$out" ] || { echo "man zvd: $out"; fail=1; }
    MANWIDTH=80 man -l "$root/share/man/man1/zvd.1" 2>/dev/null | grep -q 'zvd sample' \
        || { echo "man zvd lacks the commands"; fail=1; }
fi
exit $fail
