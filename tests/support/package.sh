# shellcheck shell=bash
# Shared by the packaging checks (tests/package/): skipping when a tool is
# missing, a temporary folder that goes away on exit, failing with a message,
# and the checks that every package's programs pass.
set -euo pipefail

# CTest reports this exit status as "skipped" (SKIP_RETURN_CODE).
readonly SKIPPED=77

# require_tool <command> <Debian package>
require_tool() {
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "SKIP: $1 is not installed (Debian package $2; scripts/test installs it)"
        exit "$SKIPPED"
    fi
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tmp="$(mktemp -d "${TMPDIR:-/tmp}/velmora-package.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT

# check_converts <command...>: the packaged velmora-convert, run by the
# command, converts a word from standard input.
check_converts() {
    local converted
    converted="$(echo "България" | "$@" 2>"$tmp/convert.err" | tr -d '\r')"
    [[ $converted == Balgariya ]] ||
        fail "$* gives '$converted' for България: $(cat "$tmp/convert.err")"
}

# check_starts <seconds> <command...>: the packaged velmora takes no
# arguments and runs until its main window closes: it has started well if it
# is still running after the given time.
check_starts() {
    local seconds="$1"
    shift
    "$@" >"$tmp/velmora.log" 2>&1 &
    local pid=$!
    sleep "$seconds"
    if ! kill -0 "$pid" 2>/dev/null; then
        local status=0
        wait "$pid" || status=$?
        fail "$* ended at start (status $status): $(cat "$tmp/velmora.log")"
    fi
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
}
