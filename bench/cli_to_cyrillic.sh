#!/usr/bin/env bash
# velmora-convert --to-cyrillic: how fast (whole process, processor time, on about 20 MB of
# Latin text from real Bulgarian, and past loading: less the time on empty
# input), how long loading the word list takes (the whole process on empty
# input), its peak memory, the first conversion after start and the memory
# once it has converted (bench/to_cyrillic_start.py), and how many words come
# back exactly (bench/latin_accuracy.py, on text kept aside;
# bench/message_accuracy.py, on the held-out half of bench/messages). The other
# direction and cat on the same text, side by side.
#   bench/cli_to_cyrillic.sh [path/to/velmora-convert] [size in bytes] [other velmora-convert]
# With another velmora-convert (another build, such as the one before a
# change), both are measured in the same run, taking turns, each figure the
# best of three; the ratio is the first's figure to the other's, and their
# outputs are compared.
# Needs GNU time (Debian package "time") and fortunes-bg.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
convert="${1:-$root/build/bench/cli/velmora-convert}"
size="${2:-20000000}"
programs=("$convert")
if [[ -n "${3:-}" ]]; then
    programs+=("$3")
fi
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
# one core spends, whatever else the machine runs; to the millisecond) and
# peak memory in KB (GNU time's, of a process started from a small one),
# output to /dev/null.
seconds() {
    python3 -c '
import os, sys
devnull = os.open(os.devnull, os.O_WRONLY)
pid = os.posix_spawn("/usr/bin/time", ["/usr/bin/time", "-f", "%M", "-o", sys.argv[1]] + sys.argv[2:],
                     os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1),
                                               (os.POSIX_SPAWN_DUP2, devnull, 2)])
_, _, usage = os.wait4(pid, 0)
with open(sys.argv[1]) as f:
    print(f"{usage.ru_utime + usage.ru_stime:.3f} {f.read().split()[-1]}")' "$work/time" "$@"
}

rate() { # bytes seconds
    awk -v b="$1" -v s="$2" 'BEGIN { if (s < 0.005) s = 0.005; printf "%.1f MB/s", b / s / 1e6 }'
}

# measure_all <key> <command...> with {} for the program: the fastest of three
# runs, the programs taking turns; sets best_s[<key><program index>] and best_kb.
declare -A best_s best_kb
measure_all() {
    local key="$1"
    shift
    local i run s kb
    for ((run = 0; run < 3; ++run)); do
        for i in "${!programs[@]}"; do
            local args=()
            for a in "$@"; do args+=("${a//\{\}/${programs[i]}}"); done
            read -r s kb < <(seconds "${args[@]}")
            if [[ -z "${best_s[$key$i]:-}" ]] || awk -v a="$s" -v b="${best_s[$key$i]}" 'BEGIN { exit !(a < b) }'; then
                best_s[$key$i]=$s
                best_kb[$key$i]=$kb
            fi
        done
    done
}

row() { # label key [bytes]: a row with each program's figures, and the ratio
    local label="$1" key="$2" bytes="${3:-}"
    local line i figures=""
    line=$(printf "%-52s" "$label")
    for i in "${!programs[@]}"; do
        local s="${best_s[$key$i]}" kb="${best_kb[$key$i]}"
        local shown="$s s"
        if [[ -n $bytes ]]; then
            shown="$s s $(rate "$bytes" "$s")"
            # Past loading: less the whole process on empty input.
            local past
            past=$(awk -v s="$s" -v e="${best_s[empty$i]}" 'BEGIN { printf "%.2f", s - e }')
            shown="$shown, past loading $(rate "$bytes" "$past")"
        fi
        line+=$(printf " | %-44s %7s KB" "$shown" "$kb")
        figures+=" $s"
    done
    if ((${#programs[@]} == 2)); then
        line+=$(awk -v f="$figures" 'BEGIN { split(f, v, " "); if (v[2] > 0) printf " | %.2fx", v[1] / v[2]; else printf " | -" }')
    fi
    echo "$line"
}

echo "CPU seconds (user + system), best of three; peak memory$(
    ((${#programs[@]} == 2)) && echo "; the ratio is ${programs[0]} to ${programs[1]}")"
measure_all empty "{}" --to-cyrillic /dev/null
for input in official chat every-form; do
    measure_all "$input" "{}" --to-cyrillic "$work/$input.txt"
done
measure_all cyrillic "{}" "$work/cyrillic.txt"
measure_all latinEmpty "{}" /dev/null
for input in official chat every-form; do
    bytes=$(stat -c %s "$work/$input.txt")
    row "--to-cyrillic, $input Latin ($bytes bytes)" "$input" "$bytes"
done
bytes=$(stat -c %s "$work/cyrillic.txt")
row "--to-cyrillic on empty input (loading the list)" empty
row "Cyrillic to Latin, the same text ($bytes bytes)" cyrillic
row "Cyrillic to Latin on empty input" latinEmpty
read -r s kb < <(seconds cat "$work/official.txt")
printf "%-52s | %s s %s KB\n" "cat of the official Latin text" "$s" "$kb"

if ((${#programs[@]} == 2)); then
    for input in official chat every-form; do
        for i in 0 1; do
            "${programs[i]}" --to-cyrillic "$work/$input.txt" >"$work/$input.$i" 2>/dev/null || true
        done
        if cmp -s "$work/$input.0" "$work/$input.1"; then
            echo "--to-cyrillic of the $input text: the same output"
        else
            echo "--to-cyrillic of the $input text: THE OUTPUTS DIFFER"
        fi
    done
fi

echo
echo "The first conversion after start, and memory once converted:"
python3 "$root/bench/to_cyrillic_start.py" "${programs[@]}"

echo
for program in "${programs[@]}"; do
    echo "Words that come back exactly (held-out text), $program:"
    python3 "$root/bench/latin_accuracy.py" "$program"
    echo "Words and messages that come back exactly (everyday messages, held-out half), $program:"
    python3 "$root/bench/message_accuracy.py" "$program"
done
