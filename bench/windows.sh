#!/usr/bin/env bash
# The conversion engine in the Windows build under Wine against the Linux
# build, on this machine, on the same text file, in one run: bench_engine_rate
# of each, with the built-in table and with the official rules on, under
# each kernel the processor runs. Prints both
# rates and the ratio Windows/Linux, and fails when the two builds' outputs
# differ (then they did not do the same work).
#   bench/windows.sh [Linux bench_engine_rate] [Windows bench_engine_rate.exe] [runs]
# scripts/bench builds both (build/bench and build/bench-windows).
source "$(dirname "$0")/../scripts/lib/common.sh"
source "$VELMORA_ROOT/scripts/lib/windows.sh"

linux="${1:-$VELMORA_ROOT/build/bench/bench/bench_engine_rate}"
windows="${2:-$VELMORA_ROOT/build/bench-windows/bench/bench_engine_rate.exe}"
runs="${3:-20}"
for need in "$linux" "$windows"; do
    [[ -f $need ]] || {
        echo "missing: $need (scripts/bench builds it)" >&2
        exit 1
    }
done
start_wine

# Beside the Linux build, made anew each time: 8 MiB unless VELMORA_BENCH_MIB says otherwise.
text="$(dirname "$linux")/engine-rate-text.txt"
"$linux" --make-text "$text"

linux_rates="$("$linux" "$text" "$runs")"
# The Windows program gets the file by its Wine name and writes CR LF.
windows_rates="$(wine "$windows" "Z:${text//\//\\}" "$runs" | tr -d '\r')"
echo "Linux:"
sed 's/^/  /' <<<"$linux_rates"
echo "Windows (MinGW-w64, static, under Wine):"
sed 's/^/  /' <<<"$windows_rates"

# Each line: <rules> <MB/s> MB/s (best of ...; output <n> bytes, hash <h>)
if [[ $(awk '{ print $1, $(NF - 3), $NF }' <<<"$linux_rates") != \
    $(awk '{ print $1, $(NF - 3), $NF }' <<<"$windows_rates") ]]; then
    echo "the Linux and the Windows build give different outputs" >&2
    exit 1
fi
echo "Windows / Linux (throughput; goal: at least 0.90 for every kernel):"
paste <(echo "$linux_rates") <(echo "$windows_rates") |
    awk -F'\t' '{ split($1, l, " "); split($2, w, " ");
                  printf "  %-16s %5.2f   (%.1f / %.1f MB/s)\n", l[1], w[2] / l[2], w[2], l[2] }'
