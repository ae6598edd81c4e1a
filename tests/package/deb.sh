#!/usr/bin/env bash
# Builds the Debian packages with CPack and checks them as Debian splits a
# library: velmora (the programs), velmora-data (the word data and the ready
# profiles), libvelmora1 (the shared library), libvelmora-dev (what
# programs are built with) and python3-velmora (the Python module). Each
# holds its own files in their places, no file is in two of them, each
# depends on the others as it must, lintian finds no error and no warning
# in them, the library's symbols are those its symbols file lists, and a
# second packaging run makes the same bytes. dpkg then installs them into a
# folder of their own (with a database of its own that knows this machine's
# packages that they depend on): first the library, the data and the
# Python module alone, as a Python program's machine has them, and the
# module converts both ways; then the rest, and there the programs convert,
# velmora starts (on Qt's offscreen platform), and a C and a C++ program
# build against what libvelmora-dev installed.
# Usage: deb.sh <build dir> <configuration> <project version> <library version>
#               <install prefix> <gui|cli> <shared|static> <python|no-python>
#               <hardened|plain>
# shellcheck source=tests/support/package.sh
source "$(dirname "$0")/../support/package.sh"
build="$1"
config="$2"
version="$3"
libraryVersion="$4"
prefix="$5"
programs="$6"
library="$7"
python="$8"
hardening="$9"
major="${libraryVersion%%.*}"

if [[ $prefix != /usr ]]; then
    echo "SKIP: the Debian packages come from a build configured with -DCMAKE_INSTALL_PREFIX=/usr" \
        "(scripts/test and scripts/package configure so); this one installs into $prefix"
    exit "$SKIPPED"
fi
require_tool cpack cmake
require_tool dpkg-deb dpkg
require_tool dpkg-shlibdeps dpkg-dev
require_tool readelf binutils
require_tool pkg-config pkg-config
require_tool cc gcc
require_tool lintian lintian
require_tool dpkg-gensymbols dpkg-dev

# pack <folder>: the packages of the build, made into the folder.
pack() {
    cpack -G DEB --config "$build/CPackConfig.cmake" -C "$config" -B "$1" >"$1.log" 2>&1 ||
        fail "cpack failed: $(cat "$1.log")"
}
pack "$tmp/out"
architecture="$(dpkg --print-architecture)"
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)"
libdir="usr/lib/$multiarch"

libraryPackage="libvelmora$major"
packages=(velmora velmora-data libvelmora-dev)
if [[ $library == shared ]]; then
    packages+=("$libraryPackage")
fi
if [[ $python == python ]]; then
    packages+=(python3-velmora)
fi
# deb <package> [folder]: the package's file.
deb() {
    local arch="$architecture"
    [[ $1 != velmora-data ]] || arch=all
    echo "${2:-$tmp/out}/${1}_${version}_$arch.deb"
}
made="$(cd "$tmp/out" && find . -maxdepth 1 -name '*.deb' -printf '%f\n' | sort)"
expected="$(for package in "${packages[@]}"; do basename "$(deb "$package")"; done | sort)"
[[ $made == "$expected" ]] || fail "cpack made $(echo "$made" | xargs), not $(echo "$expected" | xargs)"

# Each package unpacked into a folder of its own.
mkdir "$tmp/unpacked"
for package in "${packages[@]}"; do
    dpkg-deb --extract "$(deb "$package")" "$tmp/unpacked/$package"
done

# check_package <package> <section> <where its files may be (regex)> <files it must hold...>
check_package() {
    local package="$1" section="$2" allowed="$3"
    shift 3
    local field
    field="$(dpkg-deb --field "$(deb "$package")" Section)"
    [[ $field == "$section" ]] || fail "$package is in section '$field', not $section"
    local file
    local doc="usr/share/doc/$package"
    for file in "$@" "$doc/copyright" "$doc/changelog.gz"; do
        [[ -e $tmp/unpacked/$package/$file || -L $tmp/unpacked/$package/$file ]] ||
            fail "$package lacks /$file"
    done
    local stray
    stray="$(find "$tmp/unpacked/$package" ! -type d -printf '%P\n' |
        grep -vE "^(($allowed)|$doc/(copyright|changelog\.gz)$)" || true)"
    [[ -z $stray ]] || fail "$package holds files that are not its own: $(echo "$stray" | xargs)"
}

velmoraFiles=(usr/bin/velmora-convert usr/share/man/man1/velmora-convert.1.gz)
if [[ $programs == gui ]]; then
    velmoraFiles+=(usr/bin/velmora usr/share/man/man1/velmora.1.gz
        usr/share/applications/velmora.desktop usr/share/icons/hicolor/256x256/apps/velmora.png)
fi
check_package velmora text 'usr/bin/|usr/share/(applications|icons|man|metainfo)/' \
    "${velmoraFiles[@]}"
# The word data ships as a file of its own, with its read-me and licence.
check_package velmora-data text 'usr/share/velmora/' usr/share/velmora/profiles/ofitsialna-2009.ini \
    usr/share/velmora/bulgarian-words.dat usr/share/velmora/bulgarian-words-README.txt \
    usr/share/velmora/bulgarian-words-GPL-2 usr/share/velmora/bulgarian-words-Apache-2.0
[[ $(dpkg-deb --field "$(deb velmora-data)" Architecture) == all ]] || fail "velmora-data is not Architecture: all"
[[ $(dpkg-deb --field "$(deb velmora-data)" Multi-Arch) == foreign ]] || fail "velmora-data is not Multi-Arch: foreign"
check_package libvelmora-dev libdevel \
    "usr/include/velmora/|$libdir/libvelmora\\.so$|$libdir/cmake/Velmora/|$libdir/pkgconfig/velmora\\.pc$" \
    usr/include/velmora/velmora.hpp usr/include/velmora/velmora.h usr/include/velmora/export.h \
    "$libdir/libvelmora.so" "$libdir/cmake/Velmora/VelmoraConfig.cmake" \
    "$libdir/cmake/Velmora/VelmoraConfigVersion.cmake" "$libdir/pkgconfig/velmora.pc"
if [[ $library == shared ]]; then
    check_package "$libraryPackage" libs "$libdir/libvelmora\\.so\\.$major(\\.|$)" \
        "$libdir/libvelmora.so.$major" "$libdir/libvelmora.so.$libraryVersion"
    [[ $(readlink "$tmp/unpacked/$libraryPackage/$libdir/libvelmora.so.$major") == \
        "libvelmora.so.$libraryVersion" ]] || fail "libvelmora.so.$major is not the SONAME's link"
    [[ $(dpkg-deb --field "$(deb "$libraryPackage")" Multi-Arch) == same ]] ||
        fail "$libraryPackage is not Multi-Arch: same"
fi
if [[ $python == python ]]; then
    check_package python3-velmora python 'usr/lib/python3/dist-packages/velmora/' \
        usr/lib/python3/dist-packages/velmora/__init__.py \
        usr/lib/python3/dist-packages/velmora/_velmora.pyi \
        usr/lib/python3/dist-packages/velmora/py.typed
    compgen -G "$tmp/unpacked/python3-velmora/usr/lib/python3/dist-packages/velmora/_velmora.*.so" \
        >/dev/null || fail "python3-velmora lacks the extension module _velmora"
fi

for package in "${packages[@]}"; do
    copyright="$tmp/unpacked/$package/usr/share/doc/$package/copyright"
    head -n1 "$copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "$package's copyright file is not in Debian's machine-readable format: $(head -n1 "$copyright")"
    # Files that are not Velmora's own have a paragraph of their own, with
    # their licence: the word data is GPL-2, Tesseract's words in it Apache-2.0.
    if [[ -e $tmp/unpacked/$package/usr/share/velmora/bulgarian-words.dat ]]; then
        awk -v RS= '/^Files: usr\/share\/velmora\/bulgarian-words\.dat\n/ &&
                    /\nLicense: GPL-2 and Apache-2.0\n/ { found = 1 }
                    END { exit !found }' "$copyright" ||
            fail "$package holds the word data, but its copyright file gives no GPL-2 and Apache-2.0 paragraph for it"
    fi
done

# No file is in two packages.
twice="$(for package in "${packages[@]}"; do
    find "$tmp/unpacked/$package" ! -type d -printf '%P\n'
done | sort | uniq -d)"
[[ -z $twice ]] || fail "files in two packages: $(echo "$twice" | xargs)"

# What each depends on: dpkg-shlibdeps found the libraries the programs link,
# and the packages of one build depend on each other's exact version.
depends() { dpkg-deb --field "$(deb "$1")" Depends; }
# requires <package> <field> <relation>: the field of the package's control
# holds the relation.
requires() {
    local field
    field="$(dpkg-deb --field "$(deb "$1")" "$2")"
    grep -qF "$3" <<<"$field" || fail "$1's $2 lacks $3: $field"
}
# A package is named once (an upper bound, as python3's, is a second part
# of one range).
for package in "${packages[@]}"; do
    twice="$(dpkg-deb --field "$(deb "$package")" Depends Recommends | sed -E 's/^[A-Za-z-]+: //' |
        tr ',' '\n' | { grep -vF '(<<' || true; } | sed -E 's/^ *([^ :(]+).*/\1/' | sort | uniq -d)"
    [[ -z $twice ]] || fail "$package names $(echo "$twice" | xargs) twice: $(depends "$package")"
done
grep -q 'libc6' <<<"$(depends velmora)" ||
    fail "velmora's Depends lacks the libraries found by dpkg-shlibdeps: $(depends velmora)"
if [[ $programs == gui ]]; then
    grep -q 'libqt6widgets6' <<<"$(depends velmora)" || fail "Depends lacks Qt Widgets: $(depends velmora)"
fi
requires velmora Depends "velmora-data (= $version)"
if [[ $python == python ]]; then
    requires python3-velmora Depends "velmora-data (= $version)"
fi
if [[ $library == shared ]]; then
    for package in velmora libvelmora-dev python3-velmora; do
        if [[ " ${packages[*]} " == *" $package "* ]]; then
            requires "$package" Depends "$libraryPackage (= $version)"
        fi
    done
    requires "$libraryPackage" Recommends "velmora-data (= $version)"
    requires "$libraryPackage" Depends libc6
    control="$tmp/control"
    dpkg-deb --control "$(deb "$libraryPackage")" "$control"
    # Programs built against the library depend on at least this library
    # version (the shlibs file), or the version that brought the symbols they
    # use (the symbols file, which dpkg-shlibdeps prefers).
    [[ $(cat "$control/shlibs" 2>/dev/null) == "libvelmora $major $libraryPackage (>= $libraryVersion)" ]] ||
        fail "$libraryPackage's shlibs file says '$(cat "$control/shlibs" 2>/dev/null)'"
    # The symbols file lists the library's symbols, no more and no fewer.
    dpkg-gensymbols -c4 -p"$libraryPackage" -v"$version" -a"$architecture" \
        -e"$tmp/unpacked/$libraryPackage/$libdir/libvelmora.so.$libraryVersion" -I"$control/symbols" \
        -O"$tmp/symbols" >"$tmp/symbols.log" 2>&1 ||
        fail "the library's symbols are not those of its symbols file: $(cat "$tmp/symbols.log")"
    cmp -s "$control/symbols" "$tmp/symbols" ||
        fail "dpkg-gensymbols writes another symbols file: $(diff "$control/symbols" "$tmp/symbols")"
    grep -qx 'activate-noawait ldconfig' "$control/triggers" 2>/dev/null ||
        fail "$libraryPackage does not have the dynamic linker's cache remade"
fi

if [[ $python == python ]]; then
    grep -qE '(^|, )python3( |,|$)' <<<"$(depends python3-velmora)" ||
        fail "python3-velmora does not depend on python3: $(depends python3-velmora)"
fi

# lintian, at its default level, finds no error and no warning. Its notes
# are shown; in a hardened build, none may say that a binary lacks a
# hardening feature.
debs=()
for package in "${packages[@]}"; do
    debs+=("$(deb "$package")")
done
lintian --fail-on error,warning --display-info "${debs[@]}" >"$tmp/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$tmp/lintian.log")"
if [[ $hardening == hardened ]] && grep -E '^I: .* hardening-' "$tmp/lintian.log"; then
    fail "a hardened build's binaries lack hardening features: $(grep hardening- "$tmp/lintian.log")"
fi
notes="$(grep -E '^[IPX]: ' "$tmp/lintian.log" || true)"

# A second packaging run of the same build makes the same bytes.
pack "$tmp/again"
for package in "${packages[@]}"; do
    cmp -s "$(deb "$package")" "$(deb "$package" "$tmp/again")" ||
        fail "two packaging runs make two different $(basename "$(deb "$package")")"
done

# dpkg with a database of its own, which knows the packages of this machine
# that ours depend on, installs into a folder of its own. It runs the
# packages' scripts outside that folder, with an ldconfig that does nothing:
# the machine's own cache stays as it is.
admin="$tmp/dpkg"
root="$tmp/root"
mkdir -p "$tmp/bin"
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/ldconfig"
chmod +x "$tmp/bin/ldconfig"
ours="$(printf '%s\n' "${packages[@]}")"
needed="$(for package in "${packages[@]}"; do depends "$package" | sed -E 's/[,|]/\n/g'; done |
    sed -E 's/^ *([^ :(]+).*/\1/' | sort -u | grep -vxF "$ours" || true)"
new_database() {
    rm -rf "$admin" "$root"
    mkdir -p "$admin/info" "$admin/updates" "$admin/triggers" "$root"
    : >"$admin/available"
    local name
    for name in $needed; do
        dpkg-query --status "$name" >>"$admin/status" 2>/dev/null ||
            fail "this machine lacks $name, on which the packages depend"
        echo >>"$admin/status"
        # Their files are not the database's concern here.
        touch "$admin/info/$name.list" "$admin/info/$name:$architecture.list"
    done
}
install_packages() {
    PATH="$tmp/bin:$PATH" dpkg --admindir="$admin" --instdir="$root" --force-not-root \
        --force-script-chrootless --no-triggers --log="$tmp/dpkg.log" --install "$@" \
        >"$tmp/install.log" 2>&1
}

# Without the library or the data, what needs them does not install.
ourNeeded=(velmora-data)
if [[ $library == shared ]]; then
    ourNeeded+=("$libraryPackage")
fi
for need in "${ourNeeded[@]}"; do
    for package in "${packages[@]}"; do
        if grep -qE "(^|, )$need( |,|$)" <<<"$(depends "$package")"; then
            new_database
            ! install_packages "$(deb "$package")" || fail "$package installs without $need"
            grep -qF "$need" "$tmp/install.log" ||
                fail "dpkg refuses $package, but not for $need: $(cat "$tmp/install.log")"
        fi
    done
done

# A Python program's machine: the library, the data and the module, not the
# programs. The module converts both ways, through the library, with the
# installed word data.
new_database
first=("${ourNeeded[@]}")
if [[ $python == python ]]; then
    first+=(python3-velmora)
fi
firstDebs=()
for package in "${first[@]}"; do
    firstDebs+=("$(deb "$package")")
done
install_packages "${firstDebs[@]}" ||
    fail "dpkg does not install ${first[*]}: $(cat "$tmp/install.log")"
[[ ! -e $root/usr/bin/velmora-convert ]] || fail "${first[*]} install velmora-convert"
# What is installed runs with the library of the packages.
export LD_LIBRARY_PATH="$root/$libdir"
if [[ $python == python ]]; then
    require_tool python3 python3
    expect_output "$root/usr/lib/python3/dist-packages/velmora
Sofiya
България" env PYTHONPATH="$root/usr/lib/python3/dist-packages" python3 -c '
import os, velmora
print(os.path.dirname(velmora.__file__))
print(velmora.to_latin("София"))
print(velmora.to_cyrillic("Balgariya"))'
fi
# Then the rest.
for package in libvelmora-dev velmora; do
    install_packages "$(deb "$package")" ||
        fail "dpkg does not install $package: $(cat "$tmp/install.log")"
done

# The installed programs.
check_converts "$root/usr/bin/velmora-convert"
converted="$(echo "Balgariya" | "$root/usr/bin/velmora-convert" --to-cyrillic)"
[[ $converted == България ]] || fail "the packaged --to-cyrillic gives '$converted' for Balgariya"
if [[ $programs == gui ]]; then
    QT_QPA_PLATFORM=offscreen check_starts 2 "$root/usr/bin/velmora"
fi
# Programs of someone else's built against libvelmora-dev (the shared
# library's: a static one's users link with pkg-config --static).
if [[ $library != shared ]]; then
    echo "OK: ${packages[*]}"
    exit 0
fi
build_c_consumer "$tmp/c-consumer" cc "$root/$libdir/pkgconfig"
expect_output "$libraryVersion
Sofia, BULGARIA" "$tmp/c-consumer" "София, БЪЛГАРИЯ"
build_cpp_consumer "$tmp/cpp" -DCMAKE_PREFIX_PATH="$root/usr"
expect_output "$libraryVersion
Sofia, BULGARIA
България" "$tmp/cpp/consumer" "София, БЪЛГАРИЯ" "Balgariya"

for package in "${packages[@]}"; do
    echo "OK: $(basename "$(deb "$package")"), $(stat -c %s "$(deb "$package")") bytes"
done
echo "lintian's notes: ${notes:-none}"
