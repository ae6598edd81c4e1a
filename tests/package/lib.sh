# shellcheck shell=bash
# Shared by the packaging checks: skipping when a tool is missing, a temporary
# folder that goes away on exit, and failing with a message.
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
