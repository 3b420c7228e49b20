#!/usr/bin/env bash
# Builds the game for web browsers into build-web/: index.html, page.js, mirelunde.js, mirelunde.wasm and
# mirelunde.data (the pictures, sounds and a font with only the characters the game draws).
# Usage: web.sh [--serve [PORT]]   --serve then serves build-web/ on http://127.0.0.1:PORT/ (default 8080).
#        web.sh --manifest         makes only the font subsets and writes their manifest (assets/web-fonts.sha256)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
serve=""
port=8080
manifest=check
case "${1:-}" in
    --manifest) manifest=write ;;
    --serve)
        serve=yes
        port="${2:-8080}"
        ;;
    "") ;;
    *)
        echo "usage: $0 [--serve [PORT] | --manifest]" >&2
        exit 2
        ;;
esac
jobs="${WEB_JOBS:-2}"
out="$root/build-web"
native="${MIRELUNDE_NATIVE_BUILD:-$root/build}"

bash "$root/tools/install-deps.sh" --web
if [ "$manifest" = check ]; then
    prefix="$(WEB_JOBS="$jobs" bash "$root/tools/web-libs.sh" | tail -n 1)"

    # The pictures and sounds are made by the desktop build's tools.
    if [ ! -f "$native/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    cmake --build "$native" -j"$jobs" --target pictures sounds >/dev/null
fi

# Debian's python, which has the font tools (a python of its own earlier in PATH may not).
python=/usr/bin/python3
[ -x "$python" ] || python=python3

# The files the page preloads: data/ and the font, cut down to the characters the game draws (every table
# and the hinting kept, so that the glyphs come out exactly as from the whole font).
files="$out/files"
rm -rf "$files"
mkdir -p "$files/font"
[ "$manifest" = check ] && cp -r "$native/data" "$files/data"
"$python" "$root/tools/web_charset.py" list "$root" "$out/characters.txt" >/dev/null
pyftsubset /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf --text-file="$out/characters.txt" \
    --output-file="$files/font/mincho.ttf" --drop-tables= --layout-features='*' --name-IDs='*' --legacy-kern \
    --notdef-outline
"$python" "$root/tools/web_charset.py" glyphs "$files/font/mincho.ttf" "$out/characters.txt"
# The proportional face of the same family, which the English texts are drawn in.
pyftsubset /usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf --text-file="$out/characters.txt" \
    --output-file="$files/font/pmincho.ttf" --drop-tables= --layout-features='*' --name-IDs='*' --legacy-kern \
    --notdef-outline
# The subsets against their manifest, as the desktop build checks data/ against its own.
printf 'font/mincho.ttf\nfont/pmincho.ttf\n' >"$out/fonts.files"
cmake -DMODE="$manifest" -DROOT="$files" -DFILES="$out/fonts.files" -DMANIFEST="$root/assets/web-fonts.sha256" \
    -P "$root/assets/manifest.cmake"
[ "$manifest" = write ] && exit 0

# The generated loaders run under node during the build and its checks.
node_runner="$out/node"
mkdir -p "$out"
printf '#!/bin/sh\nexec env NODE_PATH=/usr/share/nodejs node --no-experimental-fetch "$@"\n' >"$node_runner"
chmod +x "$node_runner"
export EM_NODE_JS="$node_runner"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# The libraries' prefix is a root for finding them (the toolchain looks only inside its roots).
emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DMIRELUNDE_ASSETS=OFF \
    -DMIRELUNDE_TESTS=OFF -DMIRELUNDE_BENCH=OFF -DBUILD_TESTING=OFF -DPKG_CONFIG_ARGN=--static \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$node_runner" -DMIRELUNDE_WEB_FILES="$files" \
    -DCMAKE_C_FLAGS=-sUSE_SDL=0 -DCMAKE_CXX_FLAGS=-sUSE_SDL=0 >/dev/null
# The preloaded files are packed at link time: a change there links again.
rm -f "$out/mirelunde.js"
cmake --build "$out" -j"$jobs" --target mirelunde sjis_check
cp "$root/web/index.html" "$root/web/page.js" "$out/"
"$python" "$root/tools/text_catalogue.py" js "$out/words.js" page. "$root/assets/text/ja.tsv" "$root/assets/text/en.tsv"

echo "web: built $out/index.html"
for file in mirelunde.js mirelunde.wasm mirelunde.data; do
    printf '  %-16s %8d bytes, %8d gzipped\n' "$file" "$(stat -c %s "$out/$file")" "$(gzip -9c "$out/$file" | wc -c)"
done

if [ -n "$serve" ]; then
    echo "web: serving on http://127.0.0.1:$port/ (Ctrl+C stops)"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$out" "$port"
fi
