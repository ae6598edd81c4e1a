#!/usr/bin/env bash
# velmora-convert --to-cyrillic on bytes that are no text: processor time and
# peak memory on a small and a ten times larger input (64 and 640 MiB by
# default) of 0x80 bytes (no blank, no character start), of random bytes, and
# of one "word" of letters without a blank. The bytes come through a pipe, as
# they are made, so that nothing but the program is measured. Time must grow
# no faster than the input (the ratio at most 12 for ten times the bytes) and
# memory must stay bounded (at most 32 MB); each row says whether it does.
# With another velmora-convert (the one before a change) it is measured too,
# on the small input alone: the larger one may take it far too long.
#   bench/cli_to_cyrillic_any_bytes.sh [velmora-convert] [small MiB] [other velmora-convert]
# Needs GNU time (Debian package "time").
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
convert="${1:-$root/build/bench/cli/velmora-convert}"
small="${2:-64}"
other="${3:-}"
large=$((small * 10))
limit_kb=$((32 * 1024))

if [[ ! -x /usr/bin/time ]]; then
    echo "GNU time is missing: apt-get install time" >&2
    exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# bytes <kind> <MiB>: the input, on standard output.
bytes() {
    case "$1" in
    x80) head -c "$2M" /dev/zero | tr '\0' '\200' ;;
    random) head -c "$2M" /dev/urandom ;;
    letters) head -c "$2M" /dev/zero | tr '\0' 'a' ;;
    esac
}

# measure <program> <kind> <MiB>: "seconds KB" (user and system time, peak
# resident memory) of the program alone.
measure() {
    bytes "$2" "$3" | /usr/bin/time -f "%U %S %M" -o "$work/time" "$1" --to-cyrillic \
        >/dev/null 2>"$work/err" || true
    awk '{ printf "%.2f %d\n", $1 + $2, $3 }' "$work/time"
}

printf "%-8s %14s %14s %7s %s\n" input "${small} MiB" "${large} MiB" ratio verdict
for kind in x80 random letters; do
    read -r s1 kb1 < <(measure "$convert" "$kind" "$small")
    read -r s2 kb2 < <(measure "$convert" "$kind" "$large")
    ratio=$(awk -v a="$s1" -v b="$s2" 'BEGIN { if (a < 0.01) a = 0.01; printf "%.1f", b / a }')
    verdict=$(awk -v r="$ratio" -v k1="$kb1" -v k2="$kb2" -v l="$limit_kb" \
        'BEGIN { print (r <= 12 && k1 <= l && k2 <= l) ? "linear, bounded" : "NOT linear or bounded" }')
    printf "%-8s %6ss %5d MB %6ss %5d MB %7s %s\n" "$kind" "$s1" $((kb1 / 1024)) "$s2" $((kb2 / 1024)) \
        "$ratio" "$verdict"
    if [[ -n "$other" ]]; then
        read -r s0 kb0 < <(measure "$other" "$kind" "$small")
        printf "%-8s %6ss %5d MB   (the other velmora-convert)\n" "" "$s0" $((kb0 / 1024))
    fi
done
