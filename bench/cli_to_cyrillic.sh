#!/usr/bin/env bash
# velmora-convert --to-cyrillic: how fast (whole process, processor time, on about 20 MB of
# Latin text from real Bulgarian), how long loading the word list takes (the
# whole process on empty input, the fastest of five runs), its peak memory,
# and how many words come back exactly (bench/latin_accuracy.py, on text
# kept aside). The other direction and cat on the same text, side by side.
#   bench/cli_to_cyrillic.sh [path/to/velmora-convert] [size in bytes]
# Needs GNU time (Debian package "time") and fortunes-bg.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
convert="${1:-$root/build/bench/cli/velmora-convert}"
size="${2:-20000000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Real Bulgarian prose (fortunes-bg, GPL-1 or later), repeated to the size.
cat /usr/share/games/fortunes/bg/*.u8 | grep -v '^%$' >"$work/sample.txt"
set +o pipefail
while :; do cat "$work/sample.txt"; done | head -c "$size" >"$work/cyrillic.txt"
set -o pipefail
"$convert" "$work/cyrillic.txt" >"$work/official.txt" 2>/dev/null || true
"$convert" -p "$root/profiles/shlyokavitsa.ini" "$work/cyrillic.txt" >"$work/chat.txt" 2>/dev/null || true
# The worst case for the speller: every word new (all the forms of Debian's
# Bulgarian list, in Latin, one a line).
"$convert" /usr/share/dict/bulgarian >"$work/every-form.txt" 2>/dev/null || true

# seconds <command...>: processor time of one run (user and system: what
# one core spends, whatever else the machine runs) and peak memory in KB,
# output to /dev/null.
seconds() {
    /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" >/dev/null 2>&1 || true
    awk '{ printf "%.2f %s\n", $1 + $2, $3 }' "$work/time"
}

rate() { # bytes seconds
    awk -v b="$1" -v s="$2" 'BEGIN { if (s < 0.005) s = 0.005; printf "%.1f MB/s", b / s / 1e6 }'
}

printf "%-52s %8s %12s %10s\n" "run" "CPU s" "rate" "peak KB"
for input in official chat every-form; do
    bytes=$(stat -c %s "$work/$input.txt")
    read -r s kb < <(seconds "$convert" --to-cyrillic "$work/$input.txt")
    printf "%-52s %8s %12s %10s\n" "--to-cyrillic, $input Latin ($bytes bytes)" "$s" "$(rate "$bytes" "$s")" "$kb"
done
bytes=$(stat -c %s "$work/cyrillic.txt")
read -r s kb < <(seconds "$convert" "$work/cyrillic.txt")
printf "%-52s %8s %12s %10s\n" "Cyrillic to Latin, the same text ($bytes bytes)" "$s" "$(rate "$bytes" "$s")" "$kb"
read -r s kb < <(seconds cat "$work/official.txt")
printf "%-52s %8s %12s %10s\n" "cat of the official Latin text" "$s" "" "$kb"

best=""
for _ in 1 2 3 4 5; do
    read -r s kb < <(seconds "$convert" --to-cyrillic /dev/null)
    if [[ -z $best ]] || awk -v a="$s" -v b="$best" 'BEGIN { exit !(a < b) }'; then
        best=$s
        best_kb=$kb
    fi
done
printf "%-52s %8s %12s %10s\n" "--to-cyrillic on empty input (loading the list)" "$best" "" "$best_kb"
read -r s kb < <(seconds "$convert" /dev/null)
printf "%-52s %8s %12s %10s\n" "Cyrillic to Latin on empty input" "$s" "" "$kb"

echo
echo "Words that come back exactly (held-out text):"
python3 "$root/bench/latin_accuracy.py" "$convert"
