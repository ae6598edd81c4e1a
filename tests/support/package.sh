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

# The programs of someone else's that are built against an installed
# libvelmora (tests/consumer/): cpp with find_package(Velmora), c with
# pkg-config.
consumers="$(cd "$(dirname "${BASH_SOURCE[0]}")/../consumer" && pwd)"

# build_cpp_consumer <build folder> <cmake options...>: tests/consumer/cpp
# configured with the options (which say where Velmora is) and built.
build_cpp_consumer() {
    local folder="$1"
    shift
    cmake -S "$consumers/cpp" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" \
        >"$folder.log" 2>&1 || fail "find_package(Velmora) fails: $(cat "$folder.log")"
    cmake --build "$folder" >>"$folder.log" 2>&1 ||
        fail "the C++ consumer does not build: $(cat "$folder.log")"
}

# build_c_consumer <program> <C compiler> <folder of velmora.pc> [flags...]:
# tests/consumer/c built as C99 with every warning an error, with the flags
# that pkg-config finds in that folder alone, and the flags given.
build_c_consumer() {
    local program="$1" compiler="$2" folder="$3" flags
    shift 3
    flags="$(PKG_CONFIG_PATH='' PKG_CONFIG_LIBDIR="$folder" pkg-config --cflags --libs velmora)" ||
        fail "pkg-config finds no velmora in $folder"
    # shellcheck disable=SC2086 # pkg-config's words are separate arguments
    "$compiler" -std=c99 -Wall -Wextra -pedantic -Werror -o "$program" "$consumers/c/main.c" $flags \
        "$@" >"$program.log" 2>&1 || fail "the C consumer does not build: $(cat "$program.log")"
}

# expect_output <expected> <command...>: the command succeeds and writes
# exactly the expected lines (Windows' CR LF line ends read as LF).
expect_output() {
    local expected="$1"
    shift
    local got
    got="$("$@" 2>&1 | tr -d '\r'; exit "${PIPESTATUS[0]}")" || fail "$* fails: $got"
    [[ $got == "$expected" ]] || fail "$* gives '$got', not '$expected'"
}
