#!/usr/bin/env bash
# The portable zip: built by CPack, unpacked, and its programs run under Wine
# from the unpacked folder alone (no WINEPATH: every DLL must be inside).
# Usage: windows-zip.sh <build dir> <project version>
# shellcheck source=tests/support/package.sh
source "$(dirname "$0")/../support/package.sh"
# shellcheck source=tests/package/windows-lib.sh
source "$(dirname "$0")/windows-lib.sh"
require_tool unzip unzip
build="$1"
version="$2"
unset WINEPATH

zip="$(make_package ZIP "$build")"
[[ $(basename "$zip") == "Velmora-$version-win64.zip" ]] || fail "the zip is named $(basename "$zip")"
unzip -q "$zip" -d "$tmp/unpacked"
folder="$tmp/unpacked/Velmora-$version-win64"
[[ -d $folder ]] || fail "the zip does not unpack into one folder Velmora-$version-win64"
check_files "$folder"
head -c 3 "$folder/README.txt" | cmp -s - <(printf '\xEF\xBB\xBF') ||
    fail "README.txt does not start with a UTF-8 byte-order mark"

check_converts wine "$folder/velmora-convert.exe"
# On the windows platform plugin the package ships, with no display (Wine
# draws nowhere then).
DISPLAY='' check_starts 4 wine "$folder/velmora.exe"
echo "OK: $(basename "$zip"), $(stat -c %s "$zip") bytes"
