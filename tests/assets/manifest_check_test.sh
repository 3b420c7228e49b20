#!/usr/bin/env bash
# The data manifest's check passes on matching files and fails, naming the file and both hashes, on a file
# that differs, one that is not in the manifest and one that the manifest has but the build did not make.
#
#   manifest_check_test.sh SOURCE_DIR
set -euo pipefail
script="$1/assets/manifest.cmake"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/image" "$work/data/SE"
echo one > "$work/data/image/a.png"
echo two > "$work/data/image/b.png"
echo sound > "$work/data/SE/c.ogg"
printf 'image/a.png\nimage/b.png\n' > "$work/pictures.files"
printf 'image/a.png\nimage/b.png\nSE/c.ogg\n' > "$work/all.files"
manifest() { cmake -DMODE="$1" -DROOT="$work/data" -DFILES="$work/$2" -DMANIFEST="$work/data.sha256" -P "$script"; }

manifest write all.files > /dev/null
[ "$(wc -l < "$work/data.sha256")" -eq 3 ] || { echo "the manifest should have 3 lines"; exit 1; }
(cd "$work/data" && sha256sum --quiet -c ../data.sha256) || { echo "the manifest is not sha256sum's"; exit 1; }
manifest check pictures.files
manifest check all.files

fails() {
    local what="$1" files="$2"
    shift 2
    if manifest check "$files" > "$work/out.txt" 2>&1; then
        echo "check passed with $what"; exit 1
    fi
    for expected in "$@"; do
        grep -qF "$expected" "$work/out.txt" || { echo "$what: no \"$expected\" in:"; cat "$work/out.txt"; exit 1; }
    done
}
old="$(sha256sum "$work/data/image/b.png" | cut -d' ' -f1)"
echo changed > "$work/data/image/b.png"
new="$(sha256sum "$work/data/image/b.png" | cut -d' ' -f1)"
fails "a changed picture" pictures.files "image/b.png: built $new, the manifest has $old"
# The sounds belong to another part of the build: a changed sound does not fail the pictures' check.
echo two > "$work/data/image/b.png"
echo other > "$work/data/SE/c.ogg"
manifest check pictures.files
fails "a changed sound" all.files "SE/c.ogg: built"
echo sound > "$work/data/SE/c.ogg"
echo three > "$work/data/image/d.png"
printf 'image/d.png\n' >> "$work/pictures.files"
fails "an unlisted picture" pictures.files "image/d.png: built" "not in the manifest"
printf 'image/a.png\n' > "$work/pictures.files"
fails "an unbuilt picture" pictures.files "image/b.png: in the manifest" "but not built"
echo "manifest check: ok"
