#!/usr/bin/env bash
# Peak memory (maximum resident set size) and time of velmora-convert on
# 100 MB of Bulgarian text, in the shapes that stress streaming: many short
# lines, CR LF lines, and one line without any line break; and the short
# lines in Windows-1251 with -e windows-1251. cat on the same
# file is the floor for reading and writing alone. -r reads its whole input
# by design and is shown for information.
#   bench/cli_memory.sh [path/to/velmora-convert] [size in bytes]
# Needs GNU time (Debian package "time").
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
convert="${1:-$root/build/bench/cli/velmora-convert}"
size="${2:-100000000}"
target_kb=$((30 * 1024))

if [[ ! -x "$convert" ]]; then
    echo "velmora-convert not found at $convert" >&2
    exit 1
fi
if [[ ! -x /usr/bin/time ]]; then
    echo "GNU time is missing: apt-get install time" >&2
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

sentence="България е държава в Югоизточна Европа. Джобът на ЖАБА е щастлив, а Юлия пише писмо до приятелите си в Щастливец."
# yes ends by SIGPIPE once head has enough: not a failure here.
set +o pipefail
yes "$sentence" | head -c "$size" >"$work/lines.txt"
yes "$sentence" | sed 's/$/\r/' | head -c "$size" >"$work/crlf.txt"
yes "$sentence" | tr '\n' ' ' | head -c "$size" >"$work/one-line.txt"
set -o pipefail
# (head may have cut the last character short: iconv says so and is done.)
iconv -c -f UTF-8 -t CP1251 "$work/lines.txt" >"$work/lines-1251.txt" 2>/dev/null || true

# measure <label> <command...>: peak RSS in KB and seconds, output to /dev/null.
measure() {
    local label="$1"
    shift
    /usr/bin/time -o "$work/time" -f "%M %e" "$@" >/dev/null
    local kb seconds
    read -r kb seconds <"$work/time"
    local verdict=""
    if [[ "$label" == velmora-convert* && "$label" != *" -r "* ]]; then
        if ((kb < target_kb)); then verdict="ok (< 30 MB)"; else verdict="OVER 30 MB TARGET"; fi
    fi
    local mbps
    mbps=$(awk -v s="$size" -v t="$seconds" 'BEGIN { if (t > 0) printf "%.0f", s / t / 1e6; else print "-" }')
    printf '%-40s %8.1f MB peak RSS %7.2f s %6s MB/s  %s\n' "$label" "$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }')" \
        "$seconds" "$mbps" "$verdict"
}

echo "input: $((size / 1000000)) MB of Bulgarian text; velmora-convert: $convert"
for shape in lines crlf one-line; do
    measure "cat $shape.txt" cat "$work/$shape.txt"
    measure "velmora-convert $shape.txt" "$convert" "$work/$shape.txt"
    measure "velmora-convert < $shape.txt (pipe)" sh -c 'cat "$1" | "$2"' sh "$work/$shape.txt" "$convert"
done
measure "velmora-convert -s lines.txt" "$convert" -s "$work/lines.txt"
measure "cat lines-1251.txt" cat "$work/lines-1251.txt"
measure "velmora-convert -e windows-1251 lines-1251.txt" "$convert" -e windows-1251 \
    "$work/lines-1251.txt"
measure "velmora-convert -r lines.txt (whole input)" "$convert" -r "$work/lines.txt"

# The worst table the growth limit accepts (core/table/TableGrowth.h): every letter
# becomes eight "ю" (0xFE in the Windows-1251 profile) and "ю" 2047 bytes, so
# each letter 16376 bytes. Its output is ~8000 times its input, so it gets
# 1/400 of the input, beside the built-in table on the same file.
{
    printf '[Mappings]\r\n'
    for n in $(seq 1 30); do
        for kind in Caps Small; do
            if [[ $n$kind == 29Small ]]; then
                printf 'Edit29Small=%s\r\n' "$(head -c 2047 /dev/zero | tr '\0' x)"
            else
                printf 'Edit%s%s=\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE\r\n' "$n" "$kind"
            fi
        done
    done
} >"$work/worst.ini"
head -c $((size / 400)) "$work/lines.txt" >"$work/small.txt"
size=$((size / 400))
measure "velmora-convert small.txt (built-in table)" "$convert" "$work/small.txt"
measure "velmora-convert -p worst.ini small.txt" "$convert" -p "$work/worst.ini" "$work/small.txt"
"$convert" -p "$work/worst.ini" "$work/small.txt" | wc -c | awk '{ printf "  (the worst table wrote %.0f MB)\n", $1 / 1e6 }'

# The time of the whole process against only reading the file (dd bs=64K),
# five runs each, taking turns: the medians.
median_seconds() {
    local times=()
    for ((run = 0; run < 5; ++run)); do
        local start end
        start="$EPOCHREALTIME" # bash's clock: no process started to read it
        "$@" >/dev/null 2>&1
        end="$EPOCHREALTIME"
        times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }')")
    done
    printf '%s\n' "${times[@]}" | sort -g | awk '{ v[NR] = $1 } END { printf "%.4f", v[3] }'
}
dd_time="$(median_seconds dd if="$work/lines.txt" of=/dev/null bs=64K)"
convert_time="$(median_seconds "$convert" "$work/lines.txt")"
awk -v d="$dd_time" -v c="$convert_time" 'BEGIN {
    printf "velmora-convert lines.txt %.3f s against dd bs=64K reading it %.3f s (medians of 5): %.2fx (goal: within 4x)\n", c, d, c / d
}'
