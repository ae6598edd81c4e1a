# Shared by the scripts: the repository root and installing missing Debian
# packages (one apt-get update, only when something is missing).
set -euo pipefail
# A failure inside $(...) ends the script too (bash turns -e off there
# otherwise): qt="$(ensure_qt_windows)" must not go on with half a Qt.
shopt -s inherit_errexit

VELMORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export VELMORA_ROOT

# Packages every build needs.
VELMORA_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev qt6-base-dev
    clang-format
    fonts-dejavu-core fonts-liberation2
    # The word data of the Latin-to-Cyrillic direction (scripts/make-word-data),
    # the texts its accuracy is measured on (bench/), and python3 to build it;
    # Tesseract's Bulgarian model for its word list, and the tools that unpack it.
    python3 wbulgarian wamerican fortunes-bg tesseract-ocr-bul tesseract-ocr
    # The packaging tests: the Debian packages (and lintian's check of them),
    # desktop entry, metadata, manual pages and the Windows resource script.
    dpkg-dev lintian desktop-file-utils appstream file man-db groff-base
    binutils-mingw-w64-x86-64
    # The Python module and its tests, for Debian's python3.
    python3-dev pybind11-dev python3-pybind11 python3-pytest
    # Dask, for the test that converts a column on a cluster of processes.
    python3-dask python3-distributed python3-pandas
    # The library's ABI check against the release's baseline.
    abigail-tools)

ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    echo "Installing: ${missing[*]}" >&2
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >&2
}

# Runs a command as root: itself when root, else through sudo.
as_root() {
    if [[ $(id -u) == 0 ]]; then
        "$@"
    else
        sudo "$@"
    fi
}

# The Release build of the programs alone (scripts/run, scripts/screenshots).
VELMORA_RELEASE_BUILD="$VELMORA_ROOT/build/release"

# build_release [targets...]: installs what is missing and builds the
# programs in Release into VELMORA_RELEASE_BUILD, then the targets given.
build_release() {
    ensure_packages "${VELMORA_BUILD_PACKAGES[@]}"
    configure_and_build "$VELMORA_RELEASE_BUILD" -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF
    local target
    for target in "$@"; do
        cmake --build "$VELMORA_RELEASE_BUILD" --target "$target" -j"$(nproc)"
    done
}

# configure_and_build <build dir> <cmake options...>
configure_and_build() {
    local dir="$1"
    shift
    cmake -S "$VELMORA_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j"$(nproc)"
}

# debian_build_flags: the CMake options that build with Debian's flags, as
# Debian builds its packages: dpkg-buildflags' with every hardening feature
# (-D_FORTIFY_SOURCE=2, -fstack-protector-strong, -z relro, -z now), the
# preprocessor's flags with the compilers'.
debian_build_flags() (
    # (In the source's folder: the flags map its path in debugging
    # information to ".".)
    cd "$VELMORA_ROOT"
    local flags=(env DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get)
    local cppflags
    cppflags="$("${flags[@]}" CPPFLAGS)"
    echo "-DCMAKE_C_FLAGS=$("${flags[@]}" CFLAGS) $cppflags"
    echo "-DCMAKE_CXX_FLAGS=$("${flags[@]}" CXXFLAGS) $cppflags"
    local type
    for type in EXE SHARED MODULE; do
        echo "-DCMAKE_${type}_LINKER_FLAGS=$("${flags[@]}" LDFLAGS)"
    done
)

# Fails when a tracked C++ file is not as the repository's .clang-format
# lays it out (Debian's clang-format); names the files.
check_format() {
    local files=()
    mapfile -t files < <(cd "$VELMORA_ROOT" && git ls-files '*.cpp' '*.h' '*.hpp' '*.c' 2>/dev/null ||
        find core profile library include platform ui app cli tests bench \
            -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.c')
    local unformatted=()
    local file
    for file in "${files[@]}"; do
        if ! clang-format --dry-run -Werror "$VELMORA_ROOT/$file" >/dev/null 2>&1; then
            unformatted+=("$file")
        fi
    done
    if ((${#unformatted[@]} > 0)); then
        echo "Not formatted as .clang-format says (run clang-format -i on them):" >&2
        printf '  %s\n' "${unformatted[@]}" >&2
        return 1
    fi
    echo "${#files[@]} C++ files formatted as .clang-format says"
}
