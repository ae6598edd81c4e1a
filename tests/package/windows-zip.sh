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
[[ -d $tmp/unpacked/Velmora-$version-win64 ]] ||
    fail "the zip does not unpack into one folder Velmora-$version-win64"
# Where a Bulgarian user puts it: names with blanks, in Cyrillic.
mkdir "$tmp/Моите програми"
folder="$tmp/Моите програми/Велмора 1.0"
mv "$tmp/unpacked/Velmora-$version-win64" "$folder"
check_files "$folder"
head -c 3 "$folder/README.txt" | cmp -s - <(printf '\xEF\xBB\xBF') ||
    fail "README.txt does not start with a UTF-8 byte-order mark"
# The read-me says what the other direction is and what its word data is,
# in both languages.
for said in 'Латиница → кирилица' 'Latin back to Cyrillic' 'bulgarian-words.dat'; do
    grep -qF "$said" "$folder/README.txt" || fail "README.txt does not say '$said'"
done

check_converts wine "$folder/velmora-convert.exe"
# On the windows platform plugin the package ships, with no display (Wine
# draws nowhere then).
DISPLAY='' check_starts 4 wine "$folder/velmora.exe"

# A letter that Notepad saved as "Unicode" (UTF-16LE with its byte order
# mark) converts into a file of the same form.
cd "$folder" || fail "cannot enter $folder"
printf '\xFF\xFE' >"$tmp/писмо.txt"
printf 'Писмо до мама\r\n' | iconv -f UTF-8 -t UTF-16LE >>"$tmp/писмо.txt"
cp "$tmp/писмо.txt" писмо.txt
wine velmora-convert.exe писмо.txt >"$tmp/pismo.txt" 2>"$tmp/pismo.err" ||
    fail "velmora-convert.exe писмо.txt fails: $(cat "$tmp/pismo.err")"
{ printf '\xFF\xFE' && printf 'Pismo do mama\r\n' | iconv -f UTF-8 -t UTF-16LE; } |
    cmp -s - "$tmp/pismo.txt" || fail "Notepad's UTF-16 letter gives $(od -c "$tmp/pismo.txt")"
rm писмо.txt

# Without the word data, --to-cyrillic names the place it belongs: beside
# the program.
rm bulgarian-words.dat
windowsFolder="$(wine winepath -w "$folder" 2>/dev/null | tr -d '\r')"
status=0
echo 'Az sam' | wine velmora-convert.exe --to-cyrillic >/dev/null 2>"$tmp/words.err" || status=$?
[[ $status == 1 ]] || fail "--to-cyrillic without its word data ends with status $status"
grep -qiF "$windowsFolder\\bulgarian-words.dat:" <(tr -d '\r' <"$tmp/words.err") ||
    fail "--to-cyrillic without its word data does not name $windowsFolder\\bulgarian-words.dat: \
$(cat "$tmp/words.err")"
cd "$tmp" || fail "cannot leave $folder"
echo "OK: $(basename "$zip"), $(stat -c %s "$zip") bytes"
