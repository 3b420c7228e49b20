#!/usr/bin/env bash
# Builds the game for web browsers into build-web/: index.html, page.js, sw.js (the offline copy), the web app
# manifest and its icons, files.json (the version and sizes of the game's files), mirelunde.js,
# mirelunde.wasm and mirelunde.data (what the title needs: its pictures and music, the cursor, a font with only
# the characters the game draws), howto-ja and howto-en (.js and .data: the how-to pages) and play (.js and
# .data: the rest), each with a .br and a .gz copy for hosts that serve them.
# Usage: web.sh [--serve [PORT]] [--zip] | --manifest
#   --serve     then serves build-web/ on http://127.0.0.1:PORT/ (default 8080), the compressed copies included
#   --zip       also makes build-web/mirelunde-VERSION-web.zip, the files at its root, for a game host's upload
#   --manifest  makes only the font subsets and writes their manifest (assets/web-fonts.sha256)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
serve=""
zip=""
port=8080
manifest=check
while [ $# -gt 0 ]; do
    case "$1" in
        --serve)
            serve=yes
            if [[ "${2:-}" =~ ^[0-9]+$ ]]; then
                port="$2"
                shift
            fi
            ;;
        --zip) zip=yes ;;
        --manifest) manifest=write ;;
        *)
            echo "usage: $0 [--serve [PORT]] [--zip] | --manifest" >&2
            exit 2
            ;;
    esac
    shift
done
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
# Only what the title needs is loaded with the game; the how-to pages of the page's language come before the
# title too (it opens them), and the rest of the play is fetched while the title runs. The title's files:
title_files="BGM/mirelunde.ogg SE/ok.ogg image/system/cursor.png image/system/icon.png image/title_back.png"
later="$out/later"
rm -rf "$later"
"$python" - "$files/data" "$later" $title_files <<'SPLIT'
import os, shutil, sys
data, later, title = sys.argv[1], sys.argv[2], set(sys.argv[3:])
for folder, _, names in os.walk(data):
    for name in names:
        relative = os.path.relpath(os.path.join(folder, name), data)
        if relative in title:
            continue
        part = 'play'
        if name.startswith('howto'):
            part = 'howto-en' if relative.startswith('image/en/') else 'howto-ja'
        target = os.path.join(later, part, 'data', relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.move(os.path.join(folder, name), target)
SPLIT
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
cp "$root/web/index.html" "$root/web/page.js" "$root/web/sw.js" "$out/"
# The page's words, from the text catalogues.
"$python" "$root/tools/text_catalogue.py" js "$out/words.js" page. "$root/assets/text/ja.tsv" "$root/assets/text/en.tsv"
# The parts fetched apart from the game, each a package of its own that adds its files when it arrives.
packager="$(dirname "$(readlink -f "$(command -v emcc)")")/tools/file_packager.py"
[ -f "$packager" ] || packager=/usr/share/emscripten/tools/file_packager.py
for part in howto-ja howto-en play; do
    (cd "$out" && "$python" "$packager" "$part.data" --preload "later/$part@/" --js-output="$part.js" \
        --no-node >/dev/null 2>&1)
done

# The icons of the installed page, from the game's icon.
for size in 192 512; do
    rsvg-convert -w "$size" -h "$size" "$root/assets/image/system/icon.svg" -o "$out/icon-$size.png"
done
cat >"$out/manifest.webmanifest" <<'MANIFEST'
{
  "name": "ミレルンデ",
  "short_name": "ミレルンデ",
  "description": "小さなポイント・アンド・クリックのアドベンチャーゲーム",
  "lang": "ja",
  "start_url": "./",
  "scope": "./",
  "display": "fullscreen",
  "orientation": "landscape",
  "background_color": "#000000",
  "theme_color": "#000000",
  "icons": [
    {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
    {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"}
  ]
}
MANIFEST

# The version is made from the files' contents: a page never mixes the files of two builds, and the offline
# copy is replaced as a whole when any of them changes.
"$python" - "$out" <<'FILES'
import hashlib, json, os, sys
out = sys.argv[1]
# When the page fetches each file: before the title ("start"), before the title in one language, or while
# the title runs ("later"). Package scripts come before their data.
game = {'mirelunde.js': {'part': 'start'}, 'mirelunde.wasm': {'part': 'start'}, 'mirelunde.data': {'part': 'start'},
        'howto-ja.js': {'part': 'start', 'lang': 'ja'}, 'howto-ja.data': {'part': 'start', 'lang': 'ja'},
        'howto-en.js': {'part': 'start', 'lang': 'en'}, 'howto-en.data': {'part': 'start', 'lang': 'en'},
        'play.js': {'part': 'later'}, 'play.data': {'part': 'later'}}
shell = ['index.html', 'words.js', 'page.js', 'sw.js', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png']
digest = hashlib.sha256()
for name in list(game) + shell:
    with open(os.path.join(out, name), 'rb') as f:
        digest.update(name.encode() + b'\0' + hashlib.sha256(f.read()).digest())
files = {name: dict(info, size=os.path.getsize(os.path.join(out, name))) for name, info in game.items()}
with open(os.path.join(out, 'files.json'), 'w') as f:
    json.dump({'version': digest.hexdigest()[:16], 'files': files, 'shell': shell}, f, indent=1)
FILES

# Compressed copies of every file, for hosts that serve them (tools/web_serve.py does).
"$python" - "$out" <<'COMPRESS'
import brotli, gzip, json, os, sys
out = sys.argv[1]
with open(os.path.join(out, 'files.json')) as f:
    listed = json.load(f)
for name in list(listed['files']) + listed['shell'] + ['files.json']:
    path = os.path.join(out, name)
    with open(path, 'rb') as f:
        data = f.read()
    # The data is mostly pictures and sounds that are compressed already: a quicker setting does as well.
    quality = 11 if len(data) < 8_000_000 else 5
    with open(path + '.br', 'wb') as f:
        f.write(brotli.compress(data, quality=quality))
    with open(path + '.gz', 'wb') as f:
        f.write(gzip.compress(data, compresslevel=9, mtime=0))
COMPRESS

echo "web: built $out/index.html"
for file in mirelunde.js mirelunde.wasm mirelunde.data howto-ja.data play.data; do
    printf '  %-16s %9d bytes, %9d with brotli, %9d gzipped\n' "$file" "$(stat -c %s "$out/$file")" \
        "$(stat -c %s "$out/$file.br")" "$(stat -c %s "$out/$file.gz")"
done

if [ -n "$zip" ]; then
    # Every file at the zip's root, no compressed copies (a game host compresses what it serves itself).
    version="$(sed -n 's/^project(mirelunde VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
    archive="$out/mirelunde-$version-web.zip"
    rm -f "$archive"
    (cd "$out" && zip -q -9 -X "$archive" index.html words.js page.js sw.js files.json manifest.webmanifest \
        icon-192.png icon-512.png mirelunde.js mirelunde.wasm mirelunde.data howto-ja.js howto-ja.data \
        howto-en.js howto-en.data play.js play.data)
    echo "web: $archive ($(stat -c %s "$archive") bytes)"
fi

if [ -n "$serve" ]; then
    exec "$python" "$root/tools/web_serve.py" "$out" "$port"
fi
