# Shared by the Windows scripts: the cross toolchain, Wine, and the Qt for
# Windows that qt-windows.sh builds. Needs common.sh sourced first.
source "$(dirname "${BASH_SOURCE[0]}")/qt-windows.sh"

# MinGW-w64 with the posix thread model, Wine to run what it builds, NSIS
# for the installer, and what the Qt build and the package checks use.
VELMORA_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
    binutils-mingw-w64-x86-64 mingw-w64-tools wine64 wine fonts-wine nsis zip unzip python3-pefile
    dpkg-dev perl)

VELMORA_WINDOWS_BUILD="$VELMORA_ROOT/build/windows"

# A Wine prefix of our own, so nothing of the user's own Wine setup counts.
export WINEPREFIX="${VELMORA_WINEPREFIX:-${VELMORA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora}/wineprefix}"
export WINEDEBUG=-all
# No Mono or Gecko prompt at start, and no menu builder: it would write
# menus, icons and .desktop files into the home folder for what the tests
# install.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"

# Creates the prefix once, then keeps one wineserver running until the
# calling script ends: without it every program start costs seconds.
start_wine() {
    if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
        echo "Wine: creating the prefix $WINEPREFIX" >&2
        mkdir -p "$(dirname "$WINEPREFIX")"
        wineboot -i >/dev/null 2>&1 || true
        wineserver -w
    fi
    wineserver -p >/dev/null 2>&1 </dev/null &
    trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
    # Wine hands a program no variable whose name starts with QT_: they go
    # into the prefix's environment instead. QtTest writes to the debugger
    # channel when no console is attached; the offscreen platform reads one
    # font folder, here the stand-ins for the Windows fonts that the windows
    # name (see designFont), as on Linux.
    local fonts="$WINEPREFIX/offscreen-fonts"
    mkdir -p "$fonts"
    ln -sf /usr/share/fonts/truetype/liberation2/LiberationSans-*.ttf \
        /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf "$fonts/"
    local name value
    while read -r name value; do
        wine reg add 'HKCU\Environment' /v "$name" /d "$value" /f >/dev/null 2>&1
    done <<ENV
QT_FORCE_STDERR_LOGGING 1
QT_QPA_FONTDIR Z:${fonts//\//\\}
ENV
}

# configure_and_build_windows <build dir> <cmake options...>: cross-configures
# and builds, with the Qt for Windows unless the desktop program is off.
configure_and_build_windows() {
    local dir="$1"
    shift
    local qtOptions=()
    # Without the desktop program nothing needs Qt (nor its long first build).
    if [[ " $* " != *" -DVELMORA_BUILD_GUI=OFF "* ]]; then
        local qt
        qt="$(ensure_qt_windows)"
        # What the packages' licence notes say of the Qt they ship.
        local configured
        configured="$(IFS=';' && echo "${VELMORA_QT_WINDOWS_OPTIONS[*]}")"
        qtOptions=(-DVELMORA_QT_WINDOWS="$qt" -DQT_HOST_PATH=/usr
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
            -DVELMORA_QT_SOURCE_VERSION="$(velmora_qt_version)"
            -DVELMORA_QT_CONFIGURE_OPTIONS="$configured")
    fi
    configure_and_build "$dir" \
        -DCMAKE_TOOLCHAIN_FILE="$VELMORA_ROOT/cmake/mingw-w64-x86_64.cmake" \
        "${qtOptions[@]}" "$@"
}

# windows_runtime_path <build dir>: the WINEPATH for that Windows build's
# programs run in place (the MinGW runtime and the Qt DLLs), as its
# configuration found it.
windows_runtime_path() {
    sed -n 's/^VELMORA_WINEPATH:INTERNAL=//p' "$1/CMakeCache.txt"
}
