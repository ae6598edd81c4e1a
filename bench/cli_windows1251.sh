#!/usr/bin/env bash
# velmora-convert -e windows-1251 against ICU's uconv with the Bulgarian BGN
# transliterator, whole processes on the same 10 MB Windows-1251 text (words
# of Debian's hunspell-bg in lines of ten): seven runs of each, taking turns,
# the minimum and the median.
# uconv gets -c: the transliterator writes letters that Windows-1251 lacks
# (such as the breve of "ŭ"), and without it uconv stops at the first one.
#   bench/cli_windows1251.sh [path/to/velmora-convert] [size in bytes]
# Needs uconv (Debian package "icu-devtools") and hunspell-bg.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
convert="${1:-$root/build/bench/cli/velmora-convert}"
size="${2:-10000000}"
dictionary=/usr/share/hunspell/bg_BG.dic

for need in "$convert" "$(command -v uconv || true)"; do
    if [[ ! -x "$need" ]]; then
        echo "missing: ${need:-uconv} (velmora-convert build, or Debian package icu-devtools)" >&2
        exit 1
    fi
done
[[ -f $dictionary ]] || {
    echo "missing $dictionary: apt-get install hunspell-bg" >&2
    exit 1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The dictionary's words without their affix flags, shuffled the same way
# every time, ten to a line, repeated up to the size. The few words with a
# letter that Windows-1251 lacks (such as "ѝ") lose it.
tail -n +2 "$dictionary" | cut -d/ -f1 | tr -d '\r' |
    shuf --random-source=<(yes) | paste -d' ' - - - - - - - - - - >"$work/words.txt"
iconv -c -f UTF-8 -t CP1251 "$work/words.txt" >"$work/words-1251.txt" || true
set +o pipefail
while :; do cat "$work/words-1251.txt"; done | head -c "$size" >"$work/text.txt"
set -o pipefail
[[ $(stat -c %s "$work/text.txt") -eq $size ]] || {
    echo "could not make $size bytes of text" >&2
    exit 1
}
set -o pipefail

# Seven runs of each, taking turns, so that a passing load touches both:
# the minimum and the median wall time of each, in seconds.
runs=7
ours=()
theirs=()
# Timed by bash's own clock: starting a `date` process for each reading
# would add its own start-up to the time measured.
seconds() {
    local start end
    start="$EPOCHREALTIME"
    "$@" >/dev/null
    end="$EPOCHREALTIME"
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }'
}
for ((run = 0; run < runs; ++run)); do
    ours+=("$(seconds "$convert" -e windows-1251 "$work/text.txt")")
    theirs+=("$(seconds uconv -c -f cp1251 -t cp1251 -x Bulgarian-Latin/BGN "$work/text.txt")")
done
# min and median of the numbers given
summary() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[1], v[int((NR + 1) / 2)] }'; }
read -r ours_min ours_median < <(summary "${ours[@]}")
read -r theirs_min theirs_median < <(summary "${theirs[@]}")
echo "input: $((size / 1000000)) MB of Windows-1251 Bulgarian text; $runs runs each, taking turns"
awk -v om="$ours_min" -v od="$ours_median" -v tm="$theirs_min" -v td="$theirs_median" -v s="$size" 'BEGIN {
    printf "%-52s min %7.3f s, median %7.3f s (%.1f MB/s)\n", "velmora-convert -e windows-1251", om, od, s / od / 1e6
    printf "%-52s min %7.3f s, median %7.3f s (%.1f MB/s)\n", "uconv -c -f cp1251 -t cp1251 -x Bulgarian-Latin/BGN", tm, td, s / td / 1e6
    printf "velmora-convert is %.0fx faster by the minimum, %.0fx by the median (goal: at least 40x)\n", tm / om, td / od
}'
