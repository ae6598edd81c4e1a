# shellcheck shell=bash
# Shared by the checks of the Windows packages, which run their programs
# under Wine: making a package and the files it must hold. Needs
# tests/support/package.sh sourced first.
require_tool wine wine
require_tool cpack cmake
export WINEDEBUG=-all

# make_package <ZIP|NSIS> <build dir>: prints the package's path.
make_package() {
    cpack -G "$1" --config "$2/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack-$1.log" 2>&1 ||
        fail "cpack -G $1 failed: $(tail -n 30 "$tmp/cpack-$1.log")"
    local made
    made="$(find "$tmp/out" -maxdepth 1 -type f -name 'Velmora-*-win64.*' | head -n1)"
    [[ -n $made ]] || fail "cpack -G $1 made no Velmora-<version>-win64 package: $(ls "$tmp/out")"
    echo "$made"
}

# The DLLs velmora.exe needs, laid out as Qt's deployment tool lays them out.
WINDOWS_PACKAGE_FILES=(velmora.exe velmora-convert.exe README.txt Qt6Core.dll Qt6Gui.dll
    Qt6Widgets.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll libstdc++-6.dll
    libgcc_s_seh-1.dll libwinpthread-1.dll profiles/ofitsialna-2009.ini
    # Their licences, and where Qt's source is.
    licenses/THIRD-PARTY.txt licenses/LGPL-3.txt licenses/GPL-3.txt
    licenses/qt6-base.copyright.txt licenses/gcc-mingw-w64.copyright.txt
    licenses/mingw-w64.copyright.txt
    # The word data of --to-cyrillic, with its sources and licence.
    bulgarian-words.dat bulgarian-words-README.txt bulgarian-words-GPL-2.txt)

# check_files <folder>
check_files() {
    local file
    for file in "${WINDOWS_PACKAGE_FILES[@]}"; do
        [[ -f $1/$file ]] || fail "$file is missing from $1: $(cd "$1" && find . -type f | sort)"
    done
}
