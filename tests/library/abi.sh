#!/usr/bin/env bash
# The library's ABI against the baseline committed with the release
# (library/abi/, made by scripts/abi-baseline): a change that breaks programs
# built against libvelmora.so.1 fails with abidiff's report. Functions added
# since are no break, and are not reported; nor is what the suppressions
# file beside the baseline (libvelmora.abignore) says no program can see.
# Usage: abi.sh <baseline.abi.gz> <library>
set -euo pipefail
baseline="$1" library="$2"
suppressions="$(dirname "$baseline")/libvelmora.abignore"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
gzip -dc "$baseline" >"$tmp/baseline.abi"
if ! abidiff --no-added-syms --suppressions "$suppressions" "$tmp/baseline.abi" "$library"; then
    echo "FAIL: $library breaks the ABI of the baseline $baseline (report above)"
    exit 1
fi
echo "OK: the ABI of $(basename "$library") is the baseline's, or adds to it"
