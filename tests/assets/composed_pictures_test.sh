#!/usr/bin/env bash
# The pictures that lay other picture sources into themselves come out the same when the SVG renderer has no
# image loaders at all (an empty loader cache), since the build composes them into one file first; and the
# composer refuses, naming the file, a source that still refers to an outside image.
#
#   composed_pictures_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1"
build_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
: > "$work/loaders.cache"

checked=0
while IFS= read -r svg; do
    relative="${svg#"$source_dir"/assets/image/}"
    picture="${relative%.svg}.png"
    GDK_PIXBUF_MODULE_FILE="$work/loaders.cache" rsvg-convert --format=png --output="$work/rendered.png" \
        "$build_dir/assets/composed/$relative"
    "$build_dir/tools/png_rgba" "$work/rendered.png" "$work/picture.png"
    cmp "$work/picture.png" "$build_dir/data/image/$picture" ||
        { echo "$picture: differs when drawn without image loaders"; exit 1; }
    checked=$((checked + 1))
done < <(grep -rl --include='*.svg' '<image' "$source_dir/assets/image" | sort)
[ "$checked" -ge 3 ] || { echo "only $checked pictures lay in others; expected at least 3"; exit 1; }
echo "$checked composed pictures drawn the same without image loaders"

refused() {
    local name="$1" body="$2"
    printf '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="8" height="8">%s</svg>\n' \
        "$body" > "$work/$name.svg"
    if "$build_dir/tools/svg_compose" "$work/$name.svg" "$work/out.svg" 2> "$work/error.txt"; then
        echo "svg_compose accepted $name.svg"; exit 1
    fi
    grep -q "$name.svg" "$work/error.txt" || { echo "the error does not name $name.svg:"; cat "$work/error.txt"; exit 1; }
}
refused png_image '<image xlink:href="photo.png" width="8" height="8"/>'
refused data_image '<image href="data:image/png;base64,AAAA" width="8" height="8"/>'
refused outside_use '<use xlink:href="other.svg#shape"/>'
refused outside_url '<rect width="8" height="8" fill="url(paint.svg#g)"/>'
printf '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><image href="loop.svg" width="8" height="8"/></svg>\n' \
    > "$work/loop.svg"
if "$build_dir/tools/svg_compose" "$work/loop.svg" "$work/out.svg" 2> /dev/null; then
    echo "svg_compose accepted a picture that lays itself in"; exit 1
fi
echo "outside references refused"
