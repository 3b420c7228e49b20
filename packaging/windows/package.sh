#!/usr/bin/env bash
# Makes mirelunde-<version>-windows-x64.zip and mirelunde-<version>-setup.exe from a Windows build folder.
# Both repeat byte for byte for the same SOURCE_DATE_EPOCH (by default the last commit's time).
# Usage: package.sh BUILD-FOLDER VERSION
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "$1" && pwd)"
version="$2"
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)}"
export TZ=UTC

name="mirelunde-$version"
stage="$build/package/$name"
rm -rf "$build/package"
mkdir -p "$stage/licenses"
x86_64-w64-mingw32-strip -o "$stage/mirelunde.exe" "$build/mirelunde.exe"
cp -r "$build/data" "$stage/data"
sed "s/@VERSION@/$version/" "$here/README.txt.in" | sed 's/$/\r/' >"$stage/README.txt"
sed 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
# The fonts' licence and those of the libraries linked into the executable, as Debian ships them.
for package in fonts-ipafont-mincho libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfreetype6 libpng16-16 libogg0 libvorbis0a \
    libz-mingw-w64 gcc-mingw-w64-base; do
    copyright="/usr/share/doc/$package/copyright"
    [ -f "$copyright" ] || { echo "package: $copyright missing" >&2; exit 1; }
    sed 's/$/\r/' "$copyright" >"$stage/licenses/$package.txt"
done
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# The zip: one folder, its entries in a fixed order, no extra fields (owners, Unix times).
zip_file="$build/$name-windows-x64.zip"
rm -f "$zip_file"
(cd "$build/package" && find "$name" -print | LC_ALL=C sort | zip -q -X -9 "$zip_file" -@)

# The installer: what it installs and removes, listed from the staged files.
installed="$build/package/installed.nsh"
uninstall="$build/package/uninstall.nsh"
: >"$installed"
: >"$uninstall"
(cd "$stage" && find . -type d | LC_ALL=C sort) | while read -r folder; do
    folder="${folder#./}"
    [ "$folder" = "." ] && folder=""
    windows_folder="${folder//\//\\}"
    echo "SetOutPath \"\$INSTDIR${windows_folder:+\\$windows_folder}\"" >>"$installed"
    find "$stage/${folder}" -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort | while read -r file; do
        echo "File \"$stage/${folder:+$folder/}$file\"" >>"$installed"
        echo "Delete \"\$INSTDIR\\${windows_folder:+$windows_folder\\}$file\"" >>"$uninstall"
    done
done
(cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while read -r folder; do
    folder="${folder#./}"
    echo "RMDir \"\$INSTDIR\\${folder//\//\\}\"" >>"$uninstall"
done
echo 'SetOutPath "$INSTDIR"' >>"$installed"
size_kb=$(du -sk --apparent-size "$stage" | cut -f1)
setup="$build/$name-setup.exe"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DOUTFILE="$setup" -DFILES="$installed" \
    -DUNFILES="$uninstall" -DICON="$build/windows/mirelunde.ico" -DSIZE_KB="$size_kb" "$here/mirelunde.nsi"

for file in "$zip_file" "$setup"; do
    printf 'package: %s %d bytes\n' "$file" "$(stat -c %s "$file")"
done
