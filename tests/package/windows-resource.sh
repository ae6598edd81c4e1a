#!/usr/bin/env bash
# Compiles the Windows resource script with the MinGW resource compiler, so a
# broken record or a missing icon fails here and not first on Windows, and
# checks that its file version is the project's.
# Usage: windows-resource.sh <velmora.rc> <project version>
# shellcheck source=tests/support/package.sh
source "$(dirname "$0")/../support/package.sh"
script="$1"
version="$2"

windres=x86_64-w64-mingw32-windres
require_tool "$windres" binutils-mingw-w64-x86-64
preprocessor=()
if ! command -v x86_64-w64-mingw32-gcc >/dev/null 2>&1; then
    require_tool cpp cpp
    preprocessor=(--preprocessor=cpp)
fi

"$windres" "${preprocessor[@]}" --output-format=coff "$script" -o "$tmp/velmora.res.o" ||
    fail "$windres cannot compile $script"
"$windres" "${preprocessor[@]}" --output-format=rc "$script" -o "$tmp/velmora.decompiled.rc" ||
    fail "$windres cannot read $script back"
decompiled="$(grep -v '^ *0x' "$tmp/velmora.decompiled.rc")"

numeric="${version//./, }"
grep -qF "FILEVERSION $numeric" <<<"$decompiled" ||
    fail "the record's FILEVERSION is not $numeric (the project's version $version)"
grep -qF "VALUE \"FileVersion\", \"$version\"" <<<"$decompiled" ||
    fail "the record's FileVersion text is not \"$version\""
grep -qE '^"IDI_ICON1" 14 ' <<<"$decompiled" || fail "the application icon IDI_ICON1 is missing"
grep -qE 'Has [1-9][0-9]* elements' <<<"$decompiled" || fail "the application icon has no images"

echo "OK: $script compiles with $windres"
