# Qt for Windows, cross-built here from Debian's own qt6-base source package:
# shared libraries (Qt's LGPL lets users replace the DLLs we ship), only the
# modules Velmora needs. Built once per machine into a cache folder keyed by
# Qt's version and the configure options, then reused.
#
# Needs common.sh sourced first.

# The host Qt's version: moc, rcc and uic come from it (QT_HOST_PATH), so the
# target Qt must be built from the very same source version.
velmora_qt_version() {
    dpkg-query -W -f='${Version}' qt6-base-dev
}

VELMORA_QT_WINDOWS_OPTIONS=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    # Core, Gui, Widgets and Test only.
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    # No OpenGL at all: FEATURE_opengl=OFF alone still leaves the windows
    # platform plugin referring to the dynamic GL loader.
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    -DFEATURE_opengl_dynamic=OFF
    -DFEATURE_dynamicgl=OFF
    -DFEATURE_vulkan=OFF
    # Debian's source leaves out the third-party wintab header this needs.
    -DFEATURE_tabletevent=OFF
    # Without Direct2D, DirectWrite 3 fails to link; GDI fonts are 6.4's default.
    -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
    # Bundled third-party libraries: nothing else is needed on Windows.
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_freetype=ON
    -DFEATURE_harfbuzz=ON
    -DFEATURE_jpeg=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_glib=OFF
)

# Prints the install folder of the Qt build for this version and these options.
qt_windows_prefix() {
    local version key
    version="$(velmora_qt_version)"
    # The compiler counts too: C++ libraries of another compiler may not link.
    key="$(printf '%s\n' "$version" "$(x86_64-w64-mingw32-g++-posix --version | head -n1)" \
        "${VELMORA_QT_WINDOWS_OPTIONS[@]}" | sha256sum | cut -c1-12)"
    local cache="${VELMORA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora}"
    echo "$cache/qt-${version//[^A-Za-z0-9.]/_}-mingw-shared-$key"
}

# Makes sure apt can fetch Debian's source packages (a deb-src entry for the
# same release as the binary entries).
ensure_deb_src() {
    if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ ||
        grep -qs '^deb-src ' /etc/apt/sources.list; then
        return 0
    fi
    echo "Qt for Windows: adding Debian's source entries to apt" >&2
    # As root, as the package steps do (common.sh's as_root).
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            as_root tee /etc/apt/sources.list.d/velmora-deb-src.sources >/dev/null
    else
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            as_root tee /etc/apt/sources.list.d/velmora-deb-src.list >/dev/null
    fi
    as_root apt-get update -qq
}

# What a complete install holds: the cache is stamped only when all of it is
# there.
VELMORA_QT_WINDOWS_FILES=(bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Test.dll
    plugins/platforms/qwindows.dll lib/cmake/Qt6/Qt6Config.cmake)

# Builds Qt for Windows unless the cache already holds it; prints its folder.
ensure_qt_windows() {
    local prefix
    prefix="$(qt_windows_prefix)"
    if [[ -f "$prefix/.complete" ]]; then
        echo "$prefix"
        return 0
    fi
    local version work log
    version="$(velmora_qt_version)"
    work="$prefix.work"
    log="$work/build.log"
    mkdir -p "$work"
    echo "Qt for Windows: building Qt $version from Debian's source into $prefix" >&2
    echo "Qt for Windows: once per machine, about 20 minutes on 2 idle cores; log: $log" >&2

    local src
    src="$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)"
    if [[ -z "$src" ]]; then
        ensure_deb_src
        echo "Qt for Windows: fetching the qt6-base $version source package" >&2
        (cd "$work" && apt-get source -qq "qt6-base=$version" >>"$log" 2>&1) ||
            { echo "Qt for Windows: fetching the source failed:" >&2; tail -n 20 "$log" >&2; return 1; }
        src="$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)"
    fi

    echo "Qt for Windows: configuring" >&2
    cmake -S "$src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$VELMORA_ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "${VELMORA_QT_WINDOWS_OPTIONS[@]}" >>"$log" 2>&1 ||
        { tail -n 40 "$log" >&2; return 1; }

    echo "Qt for Windows: compiling" >&2
    # Ninja prints a line per step: show one every 250 steps, and any failure.
    if ! cmake --build "$work/build" -j"$(nproc)" 2>&1 | tee -a "$log" |
        awk '/^\[[0-9]+\/[0-9]+\]/ { split(substr($1, 2), n, "/");
                 if (n[1] % 250 == 0 || n[1] == n[2])
                     printf "Qt for Windows: step %d of %d\n", n[1], n[2] > "/dev/stderr";
                 next }
             /FAILED|error:/ { print > "/dev/stderr" }'; then
        # The compiler's own words, then stop: nothing is installed or stamped.
        echo "Qt for Windows: the compile failed; the end of $log:" >&2
        tail -n 40 "$log" >&2
        return 1
    fi

    echo "Qt for Windows: installing" >&2
    rm -rf "$prefix"
    cmake --install "$work/build" >>"$log" 2>&1 ||
        { echo "Qt for Windows: the install failed:" >&2; tail -n 40 "$log" >&2; return 1; }
    local file
    for file in "${VELMORA_QT_WINDOWS_FILES[@]}"; do
        if [[ ! -f "$prefix/$file" ]]; then
            echo "Qt for Windows: the install lacks $file; not kept as complete (log: $log)" >&2
            return 1
        fi
    done
    touch "$prefix/.complete"
    rm -rf "$work"
    echo "Qt for Windows: ready" >&2
    echo "$prefix"
}
