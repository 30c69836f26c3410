#!/bin/sh
# Times plain-text extraction of the generated 5 MB body against `unrtf --text` on the same file,
# and the memory the readers hold. Usage: bench/rtf/compare_unrtf.sh BUILD_DIR
# (ZUVA_BENCH_RTF_MB changes the size of the body.)
set -eu
bench="${1:?build directory}/bench/rtf/rtf_bench"
file="$(mktemp /tmp/rtf_bench.XXXXXX.rtf)"
trap 'rm -f "$file"' EXIT
"$bench" --write "$file"
size=$(stat -c %s "$file")
best_unrtf=""
# Processor time (user + system) of each run: the machine may be busy with other work.
for i in 1 2 3; do
    ms=$(/usr/bin/time -f '%U %S' unrtf --text "$file" 2>&1 >/dev/null | tail -n 1 \
        | awk '{ printf "%d", ($1 + $2) * 1000 }')
    if [ -z "$best_unrtf" ] || [ "$ms" -lt "$best_unrtf" ]; then best_unrtf=$ms; fi
done
text=$("$bench" --time text "$file")
document=$("$bench" --time document "$file")
peak_text=$("$bench" --peak text "$file")
peak_document=$("$bench" --peak document "$file")
echo "input: $size bytes"
echo "unrtf --text: $best_unrtf ms (best of 3)"
echo "plain text:   $text ms (best of 5)"
echo "document:     $document ms (best of 5)"
echo "peak memory, plain text: $peak_text bytes"
echo "peak memory, document:   $peak_document bytes"
awk -v s="$size" -v u="$best_unrtf" -v t="$text" -v d="$document" -v pt="$peak_text" -v pd="$peak_document" 'BEGIN {
    printf "speed-up over unrtf: %.1fx; plain text %.0f MB/s; document / plain text: %.1fx\n", u / t, s / 1e6 / (t / 1000), d / t
    printf "memory / input: plain text %.2fx, document %.2fx\n", pt / s, pd / s
}'
