#!/usr/bin/env bash
# Checks that each folder of src/ includes only folders below it in the layer order, as
# docs/ARCHITECTURE.md draws it. Folders on one line are side by side and include none of each
# other. Prints every offending include and exits 1 when there is one.
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}

layers=(
    "common"
    "store"
    "rtf word"
    "settings"
    "session"
    "outline"
    "view attach library search output about help"
    "app"
)

declare -A level
for i in "${!layers[@]}"; do
    for folder in ${layers[$i]}; do
        level[$folder]=$i
    done
done

status=0
while IFS= read -r line; do
    file=${line%%:*}
    included=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"${line#*:}")
    folder=$(basename "$(dirname "$file")")
    [[ -n ${level[$folder]+x} ]] || { echo "$file: folder '$folder' has no layer"; status=1; continue; }
    [[ -n ${level[$included]+x} ]] || continue
    if [[ $folder != "$included" ]] && ((level[$included] >= level[$folder])); then
        echo "$file includes $included/, which is not below $folder/"
        status=1
    fi
done < <(grep -rHE '^#include "[a-z]+/' "$src" --include='*.h' --include='*.cpp')
exit $status
