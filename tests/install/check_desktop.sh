#!/usr/bin/env bash
# Validates the desktop entry and the MIME type the way a desktop reads them:
# check_desktop.sh DATA_DIR
set -euo pipefail
data=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
out=$(desktop-file-validate "$data/zuva-reader.desktop" 2>&1) || fail=1
[ -z "$out" ] || { echo "$out"; fail=1; }
grep -qx 'MimeType=application/x-zuva-document;' "$data/zuva-reader.desktop" \
    || { echo "the entry does not open the document type"; fail=1; }
xmllint --noout "$data/zuva-document.xml" || fail=1
mkdir -p "$work/mime/packages"
cp "$data/zuva-document.xml" "$work/mime/packages/"
out=$(XDG_DATA_DIRS="$work:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" update-mime-database "$work/mime" 2>&1) || fail=1
[ -z "$out" ] || { echo "$out"; fail=1; }
grep -q '^application/x-zuva-document:\*\.zvd$' "$work/mime/globs" \
    || { echo "no glob for *.zvd"; fail=1; }
exit $fail
