#!/usr/bin/env bash
# Builds the libraries the Windows build links (libpng, libogg, libvorbis, FreeType, SDL2, SDL2_ttf) with
# mingw-w64 from Debian's source packages, static, into a prefix outside the work tree that later builds reuse;
# zlib is Debian's own mingw-w64 build. Prints the prefix on its last line. Usage: windows-libs.sh
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
jobs="${WINDOWS_JOBS:-4}"
triplet=x86_64-w64-mingw32
gcc_version="$($triplet-gcc-posix -dumpversion 2>/dev/null || true)"
[ -n "$gcc_version" ] || { echo "windows-libs: $triplet-gcc-posix not found (bash tools/windows.sh)" >&2; exit 1; }
# The prefix is named after the recipe below and the compiler: raise the recipe's number with any change to it,
# so that a fresh set is built. A library already built into the prefix is kept when a build is resumed.
recipe=1
stamp="r$recipe-mingw$gcc_version"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/mirelunde-windows"
prefix="$cache/$stamp"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work="$cache/work-$stamp"
log="$work/build.log"
name=windows-libs
mkdir -p "$work"
echo "windows-libs: building the libraries into $prefix (log: $log)" >&2
# shellcheck source=tools/lib-sources.sh
source "$here/lib-sources.sh"

export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/$triplet/lib/pkgconfig"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
zlib=(-DZLIB_INCLUDE_DIR="/usr/$triplet/include" -DZLIB_LIBRARY="/usr/$triplet/lib/libz.a")
cmake_build() {  # cmake_build SOURCE-DIR [cmake options...]
    local src="$1"
    shift
    cmake -S "$src" -B "$src/build-windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DMIRELUNDE_WINDOWS_LIBS="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1 &&
        cmake --build "$src/build-windows" -j"$jobs" >>"$log" 2>&1 &&
        cmake --install "$src/build-windows" >>"$log" 2>&1 ||
        failed "$src"
}

if step libpng; then
    src="$(source_dir libpng1.6 libpng1.6-)"
    cmake_build "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF "${zlib[@]}"
    built libpng
fi

if step libogg; then
    src="$(source_dir libogg libogg-)"
    cmake_build "$src" -DINSTALL_DOCS=OFF
    built libogg
fi

if step libvorbis; then
    src="$(source_dir libvorbis libvorbis-)"
    cmake_build "$src" -DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a"
    built libvorbis
fi

if step freetype; then
    src="$(source_dir freetype freetype-)"
    cmake_build "$src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON \
        -DFT_REQUIRE_ZLIB=ON "${zlib[@]}"
    built freetype
fi

if step SDL2; then
    src="$(source_dir libsdl2 libsdl2-)"
    cmake_build "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
    built SDL2
fi

if step SDL2_ttf; then
    src="$(source_dir libsdl2-ttf libsdl2-ttf-)"
    cmake_build "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
        -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
    if [ ! -f "$prefix/lib/pkgconfig/SDL2_ttf.pc" ]; then
        printf '%s\n' "prefix=$prefix" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' \
            'Name: SDL2_ttf' 'Description: TrueType fonts for SDL2' 'Version: 2' 'Requires: sdl2 freetype2' \
            'Libs: -L${libdir} -lSDL2_ttf' 'Cflags: -I${includedir}/SDL2' >"$prefix/lib/pkgconfig/SDL2_ttf.pc"
    fi
    built SDL2_ttf
fi

if step googletest; then
    # For the tests under Wine alone, from Debian's googletest package; the game does not link it.
    [ -d /usr/src/googletest ] || { echo "windows-libs: /usr/src/googletest missing (apt-get install googletest)" >&2; exit 1; }
    rm -rf "$work/googletest"
    cp -r /usr/src/googletest "$work/googletest"
    cmake_build "$work/googletest" -Dgtest_disable_pthreads=OFF
    built googletest
fi

touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
