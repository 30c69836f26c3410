#!/usr/bin/env bash
# Builds the Debian package from the build and checks what it holds and what it depends on:
# check_deb.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1) \
    || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/zuva-reader_*.deb)
contents=$(dpkg-deb -c "$deb")
fail=0
for f in ./usr/bin/zuva-reader ./usr/bin/zvd ./usr/share/applications/zuva-reader.desktop \
    ./usr/share/mime/packages/zuva-document.xml ./usr/share/icons/hicolor/scalable/apps/zuva-reader.svg \
    ./usr/share/icons/hicolor/256x256/apps/zuva-reader.png ./usr/share/zuva/Editerr.tmp \
    ./usr/share/zuva/zuva_html/zuva_reader.htm ./usr/share/zuva/samples/library.json \
    ./usr/share/man/man1/zvd.1; do
    grep -q " $f\$" <<<"$contents" || { echo "not in the package: $f"; fail=1; }
done
# Files belong to root, as dpkg installs them.
if grep -v ' root/root ' <<<"$contents" | grep -q .; then
    echo "files not owned by root:"; grep -v ' root/root ' <<<"$contents"; fail=1
fi
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libsqlite3-0 zlib1g fonts-noto-cjk xdg-utils; do
    grep -q "$lib" <<<"$depends" || { echo "Depends lacks $lib: $depends"; fail=1; }
done
exit $fail
