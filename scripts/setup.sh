#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run. Safe to run again.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-image-formats-plugins
    libsqlite3-dev sqlite3 zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-noto-cjk fonts-wqy-microhei
    qt6-translations-l10n xdg-utils poppler-utils
    clang
    libqt6multimedia6 pulseaudio pulseaudio-utils
    desktop-file-utils shared-mime-info libxml2-utils dpkg-dev file man-db
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
