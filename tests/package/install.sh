#!/usr/bin/env bash
# Installs the build into a staging folder and checks what a desktop and a
# software centre read from it: the desktop entry, the AppStream metadata,
# the icons and the manual pages.
# Usage: install.sh <build dir> <configuration> <gui|cli> <library dir, relative to the prefix>
# shellcheck source=tests/support/package.sh
source "$(dirname "$0")/../support/package.sh"
build="$1"
config="$2"
what="$3"
libdir="$4"

require_tool man man-db
require_tool groff groff-base
if [[ $what == gui ]]; then
    require_tool desktop-file-validate desktop-file-utils
    require_tool appstreamcli appstream
    require_tool file file
fi

stage="$tmp/stage"
cmake --install "$build" --config "$config" --prefix "$stage" >/dev/null
cd "$stage" || fail "cannot enter $stage"
# The programs find the staged libvelmora as an installation's find theirs.
export LD_LIBRARY_PATH="$stage/$libdir"

[[ -x bin/velmora-convert ]] || fail "bin/velmora-convert is not installed"

# The ready profiles, each one that the program can use.
shopt -s nullglob
profiles=(share/velmora/profiles/*.ini)
((${#profiles[@]} >= 5)) || fail "expected the ready profiles, found: ${profiles[*]:-none}"
for profile in "${profiles[@]}"; do
    # Letters that every system writes alike.
    [[ $(echo Баба | bin/velmora-convert -p "$profile") == Baba ]] ||
        fail "velmora-convert cannot convert by $profile"
done
shopt -u nullglob

# The word data of the other direction, with its licence, found where it is
# installed.
for file in bulgarian-words.dat bulgarian-words-README.txt bulgarian-words-GPL-2 \
    bulgarian-words-Apache-2.0; do
    [[ -f share/velmora/$file ]] || fail "share/velmora/$file is not installed"
done
[[ $(echo Balgariya | bin/velmora-convert --to-cyrillic) == България ]] ||
    fail "the installed velmora-convert --to-cyrillic does not find its word data"
# Without it, the message names where it belongs: share/velmora of the prefix.
mv share/velmora/bulgarian-words.dat "$tmp/"
status=0
echo Balgariya | bin/velmora-convert --to-cyrillic >/dev/null 2>"$tmp/words.err" || status=$?
[[ $status == 1 ]] && grep -qF "$stage/share/velmora/bulgarian-words.dat:" "$tmp/words.err" ||
    fail "without its word data, --to-cyrillic says (status $status): $(cat "$tmp/words.err")"
mv "$tmp/bulgarian-words.dat" share/velmora/

# check_manual_page <page>: man and groff render the installed page without
# a warning; the page as text is in $tmp/page.txt.
check_manual_page() {
    local page="$1" warnings
    [[ -f $page ]] || fail "$page is not installed"
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
    [[ -z $warnings ]] || fail "man warns about $page: $warnings"
    zcat "$page" >"$tmp/page.1"
    warnings="$(groff -k -man -Tutf8 -ww -z "$tmp/page.1" 2>&1)"
    [[ -z $warnings ]] || fail "groff warns about $page: $warnings"
    groff -k -man -Tutf8 -P-cbou "$tmp/page.1" >"$tmp/page.txt" 2>/dev/null
}

# velmora-convert's manual page describes every option that --help lists.
check_manual_page share/man/man1/velmora-convert.1.gz
rendered="$(cat "$tmp/page.txt")"
options="$(bin/velmora-convert --help | grep -oE -- '(^|[ ,])--?[A-Za-z][A-Za-z-]*' | tr -d ' ,' |
    sort -u)"
[[ -n $options ]] || fail "velmora-convert --help lists no options"
for option in $options; do
    grep -qF -- "$option" <<<"$rendered" || fail "the manual page does not mention $option"
done

if [[ $what != gui ]]; then
    echo "OK: staged install of velmora-convert and its manual page"
    exit 0
fi

[[ -x bin/velmora ]] || fail "bin/velmora is not installed"
check_manual_page share/man/man1/velmora.1.gz

entry=share/applications/velmora.desktop
[[ -f $entry ]] || fail "$entry is not installed"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
# The entry must start the installed program and name an installed icon.
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
[[ -x bin/$exec_line ]] || fail "Exec=$exec_line is not an installed program"
icon="$(sed -n 's/^Icon=//p' "$entry")"

for size in 16 24 32 48 64 128 256; do
    png="share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [[ -f $png ]] || fail "$png is not installed"
    file -b "$png" | grep -q "^PNG image data, $size x $size," ||
        fail "$png is not a $size x $size PNG: $(file -b "$png")"
done
svg="share/icons/hicolor/scalable/apps/$icon.svg"
[[ -f $svg ]] || fail "$svg is not installed"
file -b "$svg" | grep -q "SVG" || fail "$svg is not an SVG image: $(file -b "$svg")"

shopt -s nullglob
metainfo=(share/metainfo/*.metainfo.xml)
((${#metainfo[@]} == 1)) || fail "expected one metainfo file, found: ${metainfo[*]:-none}"
appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli rejects ${metainfo[0]}"
# The whole tree: the metadata's launchable is the installed desktop entry.
appstreamcli validate-tree --no-net "$stage" || fail "appstreamcli rejects the installed tree"

echo "OK: staged install with desktop entry, icons, metadata and manual pages"
