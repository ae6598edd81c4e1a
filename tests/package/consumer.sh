#!/usr/bin/env bash
# The library as its users build with it: the build installed into a fresh
# prefix, then a C++ project built with find_package(Velmora) and a C
# program built with pkg-config --cflags --libs velmora, both run against
# the installed library (and the C++ one with the installed word data). The
# prefix is a private one, which the dynamic linker does not search: they
# find the library as the docs say, the C++ one by the run path that CMake
# gives a program in its build folder, the C one by the run path from
# pkg-config's libdir.
# Usage: consumer.sh <build dir> <configuration> <library dir, relative to the prefix> <version>
# shellcheck source=tests/support/package.sh
source "$(dirname "$0")/../support/package.sh"
build="$1"
config="$2"
libdir="$3"
version="$4"

require_tool pkg-config pkg-config
require_tool cc gcc

prefix="$tmp/prefix"
cmake --install "$build" --config "$config" --prefix "$prefix" >/dev/null
for file in "include/velmora/velmora.hpp" "include/velmora/velmora.h" "include/velmora/export.h" \
    "$libdir/libvelmora.so" "$libdir/cmake/Velmora/VelmoraConfig.cmake" \
    "$libdir/cmake/Velmora/VelmoraConfigVersion.cmake" "$libdir/pkgconfig/velmora.pc"; do
    [[ -e $prefix/$file ]] || fail "$file is not installed"
done
# The SONAME's link, to the library of the full version.
[[ $(readlink "$prefix/$libdir/libvelmora.so") == libvelmora.so.${version%%.*} ]] ||
    fail "libvelmora.so links to $(readlink "$prefix/$libdir/libvelmora.so")"
[[ $(readlink "$prefix/$libdir/libvelmora.so.${version%%.*}") == "libvelmora.so.$version" ]] ||
    fail "libvelmora.so.${version%%.*} links to $(readlink "$prefix/$libdir/libvelmora.so.${version%%.*}")"
unset LD_LIBRARY_PATH

build_cpp_consumer "$tmp/cpp" -DCMAKE_BUILD_TYPE="$config" -DCMAKE_PREFIX_PATH="$prefix"
expect_output "$version
Sofia, BULGARIA
България" "$tmp/cpp/consumer" "София, БЪЛГАРИЯ" "Balgariya"
# A program built for another major version finds no library.
next="$((${version%%.*} + 1)).0"
if cmake -S "$consumers/cpp" -B "$tmp/next" -G Ninja -DVELMORA_WANTED="$next" \
    -DCMAKE_PREFIX_PATH="$prefix" >"$tmp/next.log" 2>&1; then
    fail "find_package(Velmora $next) accepts libvelmora $version"
fi

pkgconfig="$prefix/$libdir/pkgconfig"
modversion="$(PKG_CONFIG_PATH='' PKG_CONFIG_LIBDIR="$pkgconfig" pkg-config --modversion velmora)"
[[ $modversion == "$version" ]] || fail "pkg-config says velmora $modversion"
libraryFolder="$(PKG_CONFIG_PATH='' PKG_CONFIG_LIBDIR="$pkgconfig" pkg-config --variable=libdir velmora)"
build_c_consumer "$tmp/c-consumer" cc "$pkgconfig" -Wl,-rpath,"$libraryFolder"
expect_output "$version
Sofia, BULGARIA" "$tmp/c-consumer" "София, БЪЛГАРИЯ"
echo "OK: find_package(Velmora) and pkg-config velmora against an installed libvelmora $version"
