#!/usr/bin/env bash
# Start-up to a mapped main window: velmora against a bare Qt program with
# the same two text boxes (startup_bare), each timed by startup_probe from
# the process start to the window manager mapping its window, on a display
# of its own (Xvfb with openbox, as a desktop has a window manager). One
# run of each to warm the caches, then seven of each taking turns, so that
# a passing load touches both: each run's time and ratio, the medians, and
# the same for the processor time each had used when its window was mapped.
#   bench/startup.sh [velmora] [startup_bare] [runs]
# Needs Xvfb (Debian package "xvfb"), openbox and xprop ("x11-utils").
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
velmora="${1:-$root/build/bench/app/velmora}"
bare="${2:-$root/build/bench/bench/startup_bare}"
runs="${3:-7}"
probe="$(dirname "$bare")/startup_probe"

for need in "$velmora" "$bare" "$probe"; do
    [[ -x $need ]] || {
        echo "missing: $need (build with -DVELMORA_BUILD_BENCH=ON)" >&2
        exit 1
    }
done
for need in Xvfb openbox xprop; do
    command -v "$need" >/dev/null || {
        echo "missing: $need (Debian packages xvfb, openbox, x11-utils)" >&2
        exit 1
    }
done

work="$(mktemp -d)"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The display: Xvfb picks a free number and writes it once it accepts
# clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=("$!")
for ((wait = 0; wait < 100; ++wait)); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || {
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
}
DISPLAY=":$(tr -d '\n' <"$work/display")"
export DISPLAY
# The programs write their settings and sockets here, not into the user's.
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$HOME"

# The window manager, ready once it names itself on the root window.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=("$!")
for ((wait = 0; wait < 100; ++wait)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || {
    echo "openbox did not start:" >&2
    cat "$work/openbox.log" >&2
    exit 1
}

# Milliseconds to the mapped window, and of processor time used by then; the
# program's own messages are dropped.
startup() {
    local times
    times="$("$probe" "$@" 2>/dev/null)" || {
        echo "$1 mapped no window" >&2
        exit 1
    }
    echo "$times"
}

startup "$velmora" >/dev/null
startup "$bare" >/dev/null
ours=()
theirs=()
ours_cpu=()
theirs_cpu=()
ratios=()
echo "run  velmora ms  bare ms  ratio   (processor ms: velmora, bare)"
for ((run = 1; run <= runs; ++run)); do
    times="$(startup "$velmora")"
    read -r wall cpu <<<"$times"
    ours+=("$wall")
    ours_cpu+=("$cpu")
    times="$(startup "$bare")"
    read -r wall cpu <<<"$times"
    theirs+=("$wall")
    theirs_cpu+=("$cpu")
    ratios+=("$(awk -v o="${ours[-1]}" -v t="${theirs[-1]}" 'BEGIN { print o / t }')")
    awk -v r="$run" -v o="${ours[-1]}" -v t="${theirs[-1]}" -v q="${ratios[-1]}" \
        -v oc="${ours_cpu[-1]}" -v tc="${theirs_cpu[-1]}" \
        'BEGIN { printf "%3d  %10.1f  %7.1f  %5.2fx  (%.1f, %.1f)\n", r, o, t, q, oc, tc }'
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
awk -v o="$(median "${ours[@]}")" -v t="$(median "${theirs[@]}")" -v runs="$runs" \
    -v oc="$(median "${ours_cpu[@]}")" -v tc="$(median "${theirs_cpu[@]}")" \
    -v best="$(printf '%s\n' "${ratios[@]}" | sort -g | head -1)" \
    -v worst="$(printf '%s\n' "${ratios[@]}" | sort -g | tail -1)" 'BEGIN {
    printf "start-up to a mapped main window, medians of %d: velmora %.1f ms, bare Qt %.1f ms: %.2fx; runs %.2f-%.2fx (goal at most 1.2x in every run); processor time %.1f ms against %.1f ms: %.2fx\n", runs, o, t, o / t, best, worst, oc, tc, oc / tc
}'
