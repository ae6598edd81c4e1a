#!/usr/bin/env bash
# Builds the Debian package with CPack, unpacks it and runs what it holds:
# velmora-convert converts a word, and velmora starts and keeps running with
# its main window (on Qt's offscreen platform) until it is stopped.
# Usage: deb.sh <build dir> <configuration> <project version> <gui|cli>
# shellcheck source=tests/support/package.sh
source "$(dirname "$0")/../support/package.sh"
build="$1"
config="$2"
version="$3"
what="$4"

require_tool cpack cmake
require_tool dpkg-deb dpkg
require_tool dpkg-shlibdeps dpkg-dev

cpack -G DEB --config "$build/CPackConfig.cmake" -C "$config" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$tmp/cpack.log")"
deb="$tmp/out/velmora_${version}_$(dpkg --print-architecture).deb"
[[ -f $deb ]] || fail "cpack made no $(basename "$deb"): $(ls "$tmp/out")"

depends="$(dpkg-deb --field "$deb" Depends)"
grep -q 'libc6' <<<"$depends" || fail "Depends lacks the libraries found by dpkg-shlibdeps: $depends"
if [[ $what == gui ]]; then
    grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends lacks Qt Widgets: $depends"
fi

root="$tmp/root"
dpkg-deb --extract "$deb" "$root"

check_converts "$root/usr/bin/velmora-convert"

copyright="$root/usr/share/doc/velmora/copyright"
[[ -f $copyright ]] || fail "the package lacks /usr/share/doc/velmora/copyright"
head -n1 "$copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in Debian's machine-readable format: $(head -n1 "$copyright")"
# The word data ships in the package as a file of its own, with its licence.
for path in usr/share/velmora/bulgarian-words.dat usr/share/velmora/bulgarian-words-GPL-2; do
    [[ -f $root/$path ]] || fail "the package lacks /$path"
done
converted="$(echo "Balgariya" | "$root/usr/bin/velmora-convert" --to-cyrillic)"
[[ $converted == България ]] || fail "the packaged --to-cyrillic gives '$converted' for Balgariya"

if [[ $what == gui ]]; then
    for path in usr/bin/velmora usr/share/applications/velmora.desktop \
        usr/share/icons/hicolor/256x256/apps/velmora.png; do
        [[ -e $root/$path ]] || fail "the package lacks /$path"
    done
    QT_QPA_PLATFORM=offscreen check_starts 2 "$root/usr/bin/velmora"
fi

echo "OK: $(basename "$deb"), $(stat -c %s "$deb") bytes"
