#!/usr/bin/env bash
# Builds the Debian packages with CPack and checks them as Debian splits a
# library: velmora (the programs and the word data), libvelmora1 (the shared
# library), libvelmora-dev (what programs are built with) and
# python3-velmora (the Python module). Each holds its own files in their
# places, no file is in two of them, and each depends on the others as it
# must. dpkg then installs them in order into a folder of their own (with a
# database of its own that knows this machine's packages that they depend
# on), and there the programs convert, velmora starts (on Qt's offscreen
# platform), the Python module converts, and a C and a C++ program build
# against what libvelmora-dev installed.
# Usage: deb.sh <build dir> <configuration> <project version> <library version>
#               <install prefix> <gui|cli> <shared|static> <python|no-python>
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

cpack -G DEB --config "$build/CPackConfig.cmake" -C "$config" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$tmp/cpack.log")"
architecture="$(dpkg --print-architecture)"
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)"
libdir="usr/lib/$multiarch"

libraryPackage="libvelmora$major"
packages=(velmora libvelmora-dev)
if [[ $library == shared ]]; then
    packages+=("$libraryPackage")
fi
if [[ $python == python ]]; then
    packages+=(python3-velmora)
fi
# deb <package>: the package's file.
deb() { echo "$tmp/out/${1}_${version}_$architecture.deb"; }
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
    for file in "$@" "usr/share/doc/$package/copyright"; do
        [[ -e $tmp/unpacked/$package/$file || -L $tmp/unpacked/$package/$file ]] ||
            fail "$package lacks /$file"
    done
    local stray
    stray="$(find "$tmp/unpacked/$package" ! -type d -printf '%P\n' |
        grep -vE "^(($allowed)|usr/share/doc/$package/copyright$)" || true)"
    [[ -z $stray ]] || fail "$package holds files that are not its own: $(echo "$stray" | xargs)"
}

velmoraFiles=(usr/bin/velmora-convert usr/share/man/man1/velmora-convert.1.gz
    usr/share/velmora/profiles/ofitsialna-2009.ini
    # The word data ships as a file of its own, with its licence.
    usr/share/velmora/bulgarian-words.dat usr/share/velmora/bulgarian-words-GPL-2
    usr/share/velmora/bulgarian-words-Apache-2.0)
if [[ $programs == gui ]]; then
    velmoraFiles+=(usr/bin/velmora usr/share/applications/velmora.desktop
        usr/share/icons/hicolor/256x256/apps/velmora.png)
fi
check_package velmora text 'usr/bin/|usr/share/(applications|icons|man|metainfo|velmora)/' \
    "${velmoraFiles[@]}"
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
grep -q 'libc6' <<<"$(depends velmora)" ||
    fail "velmora's Depends lacks the libraries found by dpkg-shlibdeps: $(depends velmora)"
if [[ $programs == gui ]]; then
    grep -q 'libqt6widgets6' <<<"$(depends velmora)" || fail "Depends lacks Qt Widgets: $(depends velmora)"
fi
if [[ $library == shared ]]; then
    for package in velmora libvelmora-dev; do
        grep -qF "$libraryPackage (= $version)" <<<"$(depends "$package")" ||
            fail "$package does not depend on $libraryPackage (= $version): $(depends "$package")"
    done
    control="$tmp/control"
    dpkg-deb --control "$(deb "$libraryPackage")" "$control"
    # Programs built against the library depend on at least this library version.
    [[ $(cat "$control/shlibs" 2>/dev/null) == "libvelmora $major $libraryPackage (>= $libraryVersion)" ]] ||
        fail "$libraryPackage's shlibs file says '$(cat "$control/shlibs" 2>/dev/null)'"
    grep -qx 'activate-noawait ldconfig' "$control/triggers" 2>/dev/null ||
        fail "$libraryPackage does not have the dynamic linker's cache remade"
    # Whatever links libvelmora.so (the Python module; the programs once they
    # do) depends on the library package through its shlibs file.
    for package in "${packages[@]}"; do
        while IFS= read -r -d '' file; do
            if readelf -d "$file" 2>/dev/null | grep -F "(NEEDED)" | grep -qF "[libvelmora.so.$major]"; then
                grep -qF "$libraryPackage (>= $libraryVersion)" <<<"$(depends "$package")" ||
                    fail "${file#"$tmp/unpacked/"} links libvelmora.so.$major but $package does not" \
                        "depend on $libraryPackage (>= $libraryVersion): $(depends "$package")"
            fi
        done < <(find "$tmp/unpacked/$package" -type f -print0)
    done
fi
if [[ $python == python ]]; then
    grep -qE '(^|, )python3( |,|$)' <<<"$(depends python3-velmora)" ||
        fail "python3-velmora does not depend on python3: $(depends python3-velmora)"
fi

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

if [[ $library == shared ]]; then
    # Without the library, what needs it does not install.
    for package in "${packages[@]}"; do
        if [[ $package != "$libraryPackage" ]] && grep -qF "$libraryPackage" <<<"$(depends "$package")"; then
            new_database
            ! install_packages "$(deb "$package")" ||
                fail "$package installs without $libraryPackage"
            grep -qF "$libraryPackage" "$tmp/install.log" ||
                fail "dpkg refuses $package, but not for $libraryPackage: $(cat "$tmp/install.log")"
        fi
    done
fi
# In Debian's order: the library, then what depends on it.
new_database
for package in "$libraryPackage" libvelmora-dev python3-velmora velmora; do
    if [[ " ${packages[*]} " == *" $package "* ]]; then
        install_packages "$(deb "$package")" ||
            fail "dpkg does not install $package: $(cat "$tmp/install.log")"
    fi
done

# The installed programs, with the library of the packages.
export LD_LIBRARY_PATH="$root/$libdir"
check_converts "$root/usr/bin/velmora-convert"
converted="$(echo "Balgariya" | "$root/usr/bin/velmora-convert" --to-cyrillic)"
[[ $converted == България ]] || fail "the packaged --to-cyrillic gives '$converted' for Balgariya"
if [[ $programs == gui ]]; then
    QT_QPA_PLATFORM=offscreen check_starts 2 "$root/usr/bin/velmora"
fi
if [[ $python == python ]]; then
    require_tool python3 python3
    # The installed module, and through the library the installed word data.
    expect_output "$root/usr/lib/python3/dist-packages/velmora
Sofiya
България" env PYTHONPATH="$root/usr/lib/python3/dist-packages" python3 -c '
import os, velmora
print(os.path.dirname(velmora.__file__))
print(velmora.to_latin("София"))
print(velmora.to_cyrillic("Balgariya"))'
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
