#!/usr/bin/env bash
# The developer zip: built by CPack (CPackDevelopmentConfig.cmake) and
# unpacked, it holds velmora.dll with what programs are built with and what
# the DLL needs to run, and nothing of the programs'. A C program built with
# pkg-config and a C++ program built with find_package(Velmora) against the
# unpacked folder run under Wine with its DLLs alone, and without its word
# data each names the place it belongs: beside velmora.dll.
# Then docs/library.md's Windows commands, word for word, from an empty
# folder, and what they build runs under Wine.
# Usage: windows-dev-zip.sh <build dir> <project version> <library version>
#                           <CMake toolchain file> <C compiler>
# shellcheck source=tests/support/package.sh
source "$(dirname "$0")/../support/package.sh"
# shellcheck source=tests/package/windows-lib.sh
source "$(dirname "$0")/windows-lib.sh"
require_tool unzip unzip
require_tool pkg-config pkg-config
build="$1"
version="$2"
libraryVersion="$3"
toolchain="$4"
compiler="$5"
unset WINEPATH

cpack --config "$build/CPackDevelopmentConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 30 "$tmp/cpack.log")"
zip="$tmp/out/Velmora-$version-win64-dev.zip"
[[ -f $zip ]] || fail "cpack made no $(basename "$zip"): $(ls "$tmp/out")"
unzip -q "$zip" -d "$tmp/unpacked"
folder="$tmp/unpacked/Velmora-$version-win64-dev"
[[ -d $folder ]] || fail "the zip does not unpack into one folder Velmora-$version-win64-dev"

# Exactly these files (the exported targets' file of the build's
# configuration written as VelmoraTargets-<config>.cmake).
expected="$(sort <<'FILES'
velmora.dll
libstdc++-6.dll
libgcc_s_seh-1.dll
libwinpthread-1.dll
bulgarian-words.dat
include/velmora/export.h
include/velmora/velmora.h
include/velmora/velmora.hpp
lib/libvelmora.dll.a
lib/cmake/Velmora/VelmoraConfig.cmake
lib/cmake/Velmora/VelmoraConfigVersion.cmake
lib/cmake/Velmora/VelmoraTargets.cmake
lib/cmake/Velmora/VelmoraTargets-<config>.cmake
lib/pkgconfig/velmora.pc
mingw-w64-x86_64.cmake
licenses/GPL-3.txt
licenses/gcc-mingw-w64.copyright.txt
licenses/mingw-w64.copyright.txt
licenses/bulgarian-words-README.txt
licenses/bulgarian-words-GPL-2.txt
licenses/bulgarian-words-Apache-2.0.txt
FILES
)"
got="$(cd "$folder" && find . -type f -printf '%P\n' |
    sed -E 's|^(lib/cmake/Velmora/VelmoraTargets-)[a-z]+(\.cmake)$|\1<config>\2|' | sort)"
[[ $got == "$expected" ]] || fail "the developer zip holds other files than it should:
$(diff <(echo "$expected") <(echo "$got") | grep '^[<>]')"

# Programs of someone else's, built against the folder alone, find the DLLs
# in it. (Their arguments are ASCII: Wine hands a program its command line
# in the ANSI code page.)
export WINEPATH="Z:$folder"
build_c_consumer "$tmp/c-consumer.exe" "$compiler" "$folder/lib/pkgconfig"
expect_output "$libraryVersion
Sofia" wine "$tmp/c-consumer.exe" Sofia
build_cpp_consumer "$tmp/cpp" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DVelmora_DIR="$folder/lib/cmake/Velmora"
# The word data too: found beside the DLL.
expect_output "$libraryVersion
Sofia
България" wine "$tmp/cpp/consumer.exe" Sofia Balgariya
check_stripped "$folder"

# Without the word data, the C and the C++ API name where it belongs.
mv "$folder/bulgarian-words.dat" "$tmp/"
dll="$(wine winepath -w "$folder" 2>/dev/null | tr -d '\r')\\bulgarian-words.dat"
for consumer in "$tmp/c-consumer.exe" "$tmp/cpp/consumer.exe"; do
    ! wine "$consumer" Sofia Balgariya >/dev/null 2>"$tmp/words.err" ||
        fail "$(basename "$consumer") converts without its word data"
    grep -qiF "$dll:" <(tr -d '\r' <"$tmp/words.err") ||
        fail "$(basename "$consumer") without its word data does not name $dll: \
$(cat "$tmp/words.err")"
done
mv "$tmp/bulgarian-words.dat" "$folder/"
unset WINEPATH

# docs/library.md's commands, word for word, in a folder that holds only the
# zip and the reader's programs: a CMake project app/ and a C program app.c.
docs="$(dirname "$0")/../../docs/library.md"
commands="$(awk '/^## Windows$/ { windows = 1 } windows && /^```sh$/ { block = 1; next }
                 block && /^```$/ { exit } block' "$docs")"
[[ $commands == *"unzip -q $(basename "$zip")"* ]] ||
    fail "docs/library.md's Windows commands do not unpack $(basename "$zip"): $commands"
reader="$tmp/reader"
mkdir "$reader"
cp "$zip" "$reader/"
cp -r "$consumers/cpp" "$reader/app"
cp "$consumers/c/main.c" "$reader/app.c"
(cd "$reader" && bash -euo pipefail -c "$commands") >"$tmp/docs.log" 2>&1 ||
    fail "docs/library.md's Windows commands fail: $(tail -n 30 "$tmp/docs.log")"
expect_output "$libraryVersion
Sofia
България" wine "$reader/build/consumer.exe" Sofia Balgariya
expect_output "$libraryVersion
Sofia
България" wine "$reader/build/app.exe" Sofia Balgariya
echo "OK: $(basename "$zip"), $(stat -c %s "$zip") bytes"
