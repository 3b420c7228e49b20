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
mkdir -p "$work" "$prefix"
log="$work/build.log"
echo "web-libs: building the libraries into $prefix (log: $log)" >&2

# A private apt configuration with deb-src entries for the Debian archives the machine already uses, so that the
# machine's own sources stay as they are.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
python3 - "$apt_dir/parts/source.sources" <<'PY'
import glob, re, sys
stanzas = []
for name in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for block in re.split(r"\n\s*\n", open(name).read()):
        fields = dict(re.findall(r"^([A-Za-z-]+):\s*(.*)$", block, re.M))
        if "deb" in fields.get("Types", "").split() and "debian" in fields.get("URIs", ""):
            fields["Types"] = "deb-src"
            stanzas.append("\n".join(f"{k}: {v}" for k, v in fields.items()))
for name in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        lines = open(name).read().splitlines()
    except OSError:
        continue
    for line in lines:
        match = re.match(r"^deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)$", line.strip())
        if match and "debian" in match.group(2):
            options = (match.group(1) or "").strip("[] \t")
            stanza = f"Types: deb-src\nURIs: {match.group(2)}\nSuites: {match.group(3)}\nComponents: {match.group(4)}"
            for option in options.split():
                if option.startswith("signed-by="):
                    stanza += "\nSigned-By: " + option.split("=", 1)[1]
            stanzas.append(stanza)
if not stanzas:
    sys.exit("web-libs: no Debian archive found in the apt sources")
open(sys.argv[1], "w").write("\n\n".join(stanzas) + "\n")
PY
: > "$apt_dir/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Dir::State::Status=/var/lib/dpkg/status")
apt-get "${apt_options[@]}" update -qq >>"$log" 2>&1 || { echo "web-libs: apt-get update failed, see $log" >&2; exit 1; }

# The newest version first; where a mirror does not serve its files (some serve no sources for the security
# updates), the version of each suite in turn.
suites="$(sed -n 's/^Suites: //p' "$apt_dir/parts/source.sources" | tr ' ' '\n' | grep -v -- '-security$' || true)"
source_dir() {  # the unpacked tree of a source package: source_dir PACKAGE DIRECTORY-PREFIX
    local fetched=""
    find "$work" -maxdepth 1 -mindepth 1 -name "$2*" -exec rm -rf {} +  # a half-built tree from before
    for wanted in "$1" $(for suite in $suites; do echo "$1/$suite"; done); do
        if (cd "$work" && apt-get "${apt_options[@]}" source -qq "$wanted" >>"$log" 2>&1); then
            fetched=yes
            break
        fi
    done
    [ -n "$fetched" ] || { echo "web-libs: apt-get source $1 failed, see $log" >&2; exit 1; }
    find "$work" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -n 1
}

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

# step NAME: true when NAME still has to be built (and says so); done NAME marks it built.
step() {
    [ -f "$prefix/.built-$1" ] && return 1
    echo "web-libs: $1" >&2
    echo "==== $1" >>"$log"
}
built() { touch "$prefix/.built-$1"; }
cmake_build() {  # cmake_build SOURCE-DIR [cmake options...]
    local src="$1"
    shift
    emcmake cmake -S "$src" -B "$src/build-web" "${cmake_common[@]}" "$@" >>"$log" 2>&1 &&
        cmake --build "$src/build-web" -j"$jobs" >>"$log" 2>&1 &&
        cmake --install "$src/build-web" >>"$log" 2>&1 ||
        { echo "web-libs: building $src failed, see $log" >&2; tail -n 30 "$log" >&2; exit 1; }
}

if step zlib; then
    src="$(source_dir zlib zlib-)"
    (cd "$src" && CFLAGS="$cflags" emconfigure ./configure --static --prefix="$prefix" >>"$log" 2>&1 &&
        emmake make -j"$jobs" libz.a >>"$log" 2>&1 && emmake make install >>"$log" 2>&1) ||
        { echo "web-libs: building zlib failed, see $log" >&2; tail -n 30 "$log" >&2; exit 1; }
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
