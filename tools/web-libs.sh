#!/usr/bin/env bash
# Builds the libraries the browser build links (zlib, libpng, libogg, libvorbis, FreeType, SDL2, SDL2_ttf) with
# emscripten from Debian's source packages, static, into a prefix outside the work tree that later builds reuse.
# Prints the prefix on its last line. Usage: web-libs.sh
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="${WEB_JOBS:-2}"
emcc_version="$(emcc -dumpversion 2>/dev/null || true)"
[ -n "$emcc_version" ] || { echo "web-libs: emcc not found (bash tools/install-deps.sh --web)" >&2; exit 1; }
# The prefix is named after the recipe below and the compiler: raise the recipe's number with any change to it,
# so that a fresh set is built. A library already built into the prefix is kept when a build is resumed.
recipe=1
stamp="r$recipe-emcc$emcc_version"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/mirelunde-web"
prefix="$cache/$stamp"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work="$cache/work-$stamp"
log="$work/build.log"
name=web-libs
mkdir -p "$work"
echo "web-libs: building the libraries into $prefix (log: $log)" >&2
# shellcheck source=tools/lib-sources.sh
source "$here/lib-sources.sh"

# The generated loaders run under node during configure checks.
node_runner="$work/node"
printf '#!/bin/sh\nexec env NODE_PATH=/usr/share/nodejs node --no-experimental-fetch "$@"\n' > "$node_runner"
chmod +x "$node_runner"
export EM_NODE_JS="$node_runner"
export NODE_PATH=/usr/share/nodejs
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# -sUSE_SDL=0: emscripten's own SDL headers must not stand in for SDL2's.
cflags="-O2 -sUSE_SDL=0"
cmake_common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_CROSSCOMPILING_EMULATOR="$node_runner" \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)

cmake_build() {  # cmake_build SOURCE-DIR [cmake options...]
    local src="$1"
    shift
    emcmake cmake -S "$src" -B "$src/build-web" "${cmake_common[@]}" "$@" >>"$log" 2>&1 &&
        cmake --build "$src/build-web" -j"$jobs" >>"$log" 2>&1 &&
        cmake --install "$src/build-web" >>"$log" 2>&1 ||
        failed "$src"
}

if step zlib; then
    src="$(source_dir zlib zlib-)"
    (cd "$src" && CFLAGS="$cflags" emconfigure ./configure --static --prefix="$prefix" >>"$log" 2>&1 &&
        emmake make -j"$jobs" libz.a >>"$log" 2>&1 && emmake make install >>"$log" 2>&1) ||
        failed zlib
    built zlib
fi

if step libpng; then
    src="$(source_dir libpng1.6 libpng1.6-)"
    cmake_build "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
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
    # With zlib from above: its own copy would define zlib's symbols a second time.
    cmake_build "$src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON \
        -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
    built freetype
fi

if step SDL2; then
    src="$(source_dir libsdl2 libsdl2-)"
    cmake_build "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_THREADS=OFF \
        -DSDL_PTHREADS=OFF
    built SDL2
fi

if step SDL2_ttf; then
    src="$(source_dir libsdl2-ttf libsdl2-ttf-)"
    cmake_build "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
        -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
    # Its static build writes no pkg-config file.
    if [ ! -f "$prefix/lib/pkgconfig/SDL2_ttf.pc" ]; then
        printf '%s\n' "prefix=$prefix" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' \
            'Name: SDL2_ttf' 'Description: TrueType fonts for SDL2' 'Version: 2' 'Requires: sdl2 freetype2' \
            'Libs: -L${libdir} -lSDL2_ttf' 'Cflags: -I${includedir}/SDL2' >"$prefix/lib/pkgconfig/SDL2_ttf.pc"
    fi
    built SDL2_ttf
fi

touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
