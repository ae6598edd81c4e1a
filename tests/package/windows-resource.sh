#!/usr/bin/env bash
# Compiles the programs' Windows resource scripts with the MinGW resource
# compiler, so a broken record or a missing icon fails here and not first on
# Windows, and checks that each has the project's file version and its own
# description.
# Usage: windows-resource.sh <project version> <script.rc> <description> ...
# shellcheck source=tests/support/package.sh
source "$(dirname "$0")/../support/package.sh"
version="$1"
shift

windres=x86_64-w64-mingw32-windres
require_tool "$windres" binutils-mingw-w64-x86-64
require_tool python3 python3
preprocessor=()
if ! command -v x86_64-w64-mingw32-gcc >/dev/null 2>&1; then
    require_tool cpp cpp
    preprocessor=(--preprocessor=cpp)
fi

numeric="${version//./, }"
while (($# >= 2)); do
    script="$1"
    description="$2"
    shift 2
    name="$(basename "$script" .rc)"
    "$windres" "${preprocessor[@]}" --output-format=coff "$script" -o "$tmp/$name.res.o" ||
        fail "$windres cannot compile $script"
    "$windres" "${preprocessor[@]}" --output-format=rc "$script" -o "$tmp/$name.decompiled.rc" ||
        fail "$windres cannot read $script back"
    "$windres" "${preprocessor[@]}" --output-format=res "$script" -o "$tmp/$name.res" ||
        fail "$windres cannot write $script as a .res file"
    decompiled="$(grep -v '^ *0x' "$tmp/$name.decompiled.rc")"

    grep -qF "FILEVERSION $numeric" <<<"$decompiled" ||
        fail "$script: the record's FILEVERSION is not $numeric (the project's version $version)"
    grep -qF "VALUE \"FileVersion\", \"$version\"" <<<"$decompiled" ||
        fail "$script: the record's FileVersion text is not \"$version\""
    grep -qE '^"IDI_ICON1" 14 ' <<<"$decompiled" ||
        fail "$script: the application icon IDI_ICON1 is missing"
    grep -qE 'Has [1-9][0-9]* elements' <<<"$decompiled" ||
        fail "$script: the application icon has no images"
    # The record holds its text as UTF-16, non-ASCII letters included.
    python3 - "$tmp/$name.res" "$description" <<'PY' ||
import sys
data = open(sys.argv[1], "rb").read()
wanted = "FileDescription".encode("utf-16-le") + b"\0\0"
at = data.find(wanted)
if at < 0:
    sys.exit(1)
at += len(wanted)
at += at % 4  # the value starts on a 4-byte boundary
end = data.find(b"\0\0", at)
while end >= 0 and (end - at) % 2:
    end = data.find(b"\0\0", end + 1)
sys.exit(0 if data[at:end].decode("utf-16-le") == sys.argv[2] else 1)
PY
        fail "$script: the record's FileDescription is not \"$description\""
    echo "OK: $script compiles with $windres: \"$description\""
done
