# shellcheck shell=bash
# Shared by the checks of the Windows packages, which run their programs
# under Wine: making a package and the files it must hold. Needs
# tests/support/package.sh sourced first.
require_tool wine wine
require_tool cpack cmake
require_tool perl perl
export WINEDEBUG=-all
# No Mono or Gecko prompt, and no menu builder: what the tests install must
# leave no menus, icons or .desktop files in the home folder.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"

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
WINDOWS_PACKAGE_FILES=(velmora.exe velmora-convert.exe velmora.dll README.txt Qt6Core.dll Qt6Gui.dll
    Qt6Widgets.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll libstdc++-6.dll
    libgcc_s_seh-1.dll libwinpthread-1.dll profiles/ofitsialna-2009.ini
    # Their licences, and where Qt's source is.
    licenses/THIRD-PARTY.txt licenses/LGPL-3.txt licenses/GPL-3.txt
    licenses/qt6-base.copyright.txt licenses/gcc-mingw-w64.copyright.txt
    licenses/mingw-w64.copyright.txt
    # The word data of --to-cyrillic, its sources and licence with the others.
    bulgarian-words.dat licenses/bulgarian-words-README.txt licenses/bulgarian-words-GPL-2.txt
    licenses/bulgarian-words-Apache-2.0.txt)

# check_stripped <folder>: every program and DLL in the folder is stripped:
# no COFF symbol table, no debugging sections. A name longer than eight
# characters is written as "/<offset>" into the string table that follows the
# symbols (.debug_info, but also Qt's .qtversion and .qtmetadata, which stay).
check_stripped() {
    /usr/bin/python3 - "$1" <<'PYTHON' || fail "not stripped in $1 (see above)"
import pathlib, sys
import pefile

def section_name(pe, section):
    name = section.Name.rstrip(b"\0").decode("latin-1")
    header = pe.FILE_HEADER
    if name.startswith("/") and name[1:].isdigit() and header.PointerToSymbolTable:
        start = header.PointerToSymbolTable + header.NumberOfSymbols * 18 + int(name[1:])
        data = pe.__data__
        name = data[start:data.find(b"\0", start)].decode("latin-1")
    return name

unstripped = []
for path in sorted(pathlib.Path(sys.argv[1]).rglob("*")):
    if path.suffix.lower() not in (".exe", ".dll"):
        continue
    pe = pefile.PE(str(path), fast_load=True)
    names = [section_name(pe, s) for s in pe.sections]
    debug = [n for n in names if n.startswith((".debug", ".zdebug"))]
    if pe.FILE_HEADER.NumberOfSymbols or debug:
        unstripped.append(f"{path.name}: {pe.FILE_HEADER.NumberOfSymbols} symbols, "
                          f"sections {' '.join(debug)}")
print("\n".join(unstripped))
sys.exit(1 if unstripped else 0)
PYTHON
}

# check_files <folder>: the files above; none of the developer zip's
# (headers, import library); beside the programs no text but the read-me;
# THIRD-PARTY.txt naming what is shipped; every program and DLL stripped;
# and every text file (the read-me, the licences, the profiles) with CR LF
# line ends only, as Windows editors show them.
check_files() {
    local file
    for file in "${WINDOWS_PACKAGE_FILES[@]}"; do
        [[ -f $1/$file ]] || fail "$file is missing from $1: $(cd "$1" && find . -type f | sort)"
    done
    local development
    development="$(cd "$1" && find . -path ./include -o -path ./lib -o -name '*.dll.a' | sort)"
    [[ -z $development ]] || fail "the developer zip's files are in $1: $development"
    local texts
    texts="$(cd "$1" && find . -maxdepth 1 -type f -name '*.txt' ! -name README.txt | sort)"
    [[ -z $texts ]] || fail "texts beside the programs, not in licenses: $texts"
    local thirdParty="$1/licenses/THIRD-PARTY.txt"
    grep -qE 'qt6-base [0-9]' "$thirdParty" ||
        fail "THIRD-PARTY.txt does not name the qt6-base source package of the Qt it ships"
    grep -qF 'bulgarian-words.dat' "$thirdParty" ||
        fail "THIRD-PARTY.txt does not name the word data bulgarian-words.dat"
    check_stripped "$1"
    while IFS= read -r -d '' file; do
        perl -0777 -ne 'exit(/(?<!\r)\n|\r(?!\n)/ ? 1 : 0)' "$file" ||
            fail "${file#"$1"/} has line ends other than CR LF"
    done < <(find "$1" -type f \( -name '*.txt' -o -name '*.ini' \) -print0)
}
