#!/usr/bin/env bash
# Installs the built game into a temporary DESTDIR, checks what lands where, and plays the installed game
# headless from an unrelated folder: it must find its data and save into $XDG_DATA_HOME/mirelunde/.
# Usage: installed_game_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
if [ ! -e "$build/data/image/system/cursor.png" ]; then
    echo "the game's data is not built; skipped"
    exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr > "$work/install.log"

status=0
expect_file() {
    if [ ! -f "$root/$1" ]; then
        echo "not installed: /$1"
        status=1
    fi
}
expect_file usr/games/mirelunde
expect_file usr/share/games/mirelunde/image/system/cursor.png
expect_file usr/share/games/mirelunde/image/system/icon.png
expect_file usr/share/games/mirelunde/BGM/mirelunde.ogg
expect_file usr/share/applications/mirelunde.desktop
expect_file usr/share/icons/hicolor/scalable/apps/mirelunde.svg
for size in 48 128 256; do expect_file "usr/share/icons/hicolor/${size}x${size}/apps/mirelunde.png"; done
expect_file usr/share/metainfo/io.github.mirelunde.mirelunde.metainfo.xml
expect_file usr/share/man/man6/mirelunde.6.gz
expect_file usr/share/doc/mirelunde/copyright
[ -x "$root/usr/games/mirelunde" ] || { echo "the game is not executable"; status=1; }

# The desktop entry starts the installed executable by its absolute path; its actions start it in a window
# or in full screen without the question.
desktop="$root/usr/share/applications/mirelunde.desktop"
exec_lines="$(sed -n 's/^Exec=//p' "$desktop")"
expected_exec_lines="/usr/games/mirelunde
/usr/games/mirelunde --windowed
/usr/games/mirelunde --fullscreen"
if [ "$exec_lines" != "$expected_exec_lines" ]; then
    echo "unexpected Exec lines: $exec_lines"
    status=1
fi
exec_line="$(printf '%s\n' "$exec_lines" | head -n 1)"

# Played from an unrelated folder: a new game, the intro read through, a click on the save icon.
mkdir -p "$work/elsewhere" "$work/home"
cat > "$work/script" <<'SCRIPT'
frames 170
move 400 325
down
frames 1
up
frames 80
move 765 35
pulse 3000
SCRIPT
# A game that does not follow the script (an older build) would run for ever: it gets ten minutes.
(cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/xdg" \
    timeout -s KILL 600 "$root$exec_line" --test-script "$work/script" 2> "$work/stderr") || {
    echo "the installed game failed:"
    cat "$work/stderr"
    status=1
}
save="$work/xdg/mirelunde/save.dat"
if [ ! -f "$save" ] || [ "$(stat -c %s "$save")" != 1396 ]; then
    echo "no save of 1396 bytes in \$XDG_DATA_HOME/mirelunde/"
    ls -la "$work/xdg" "$work/xdg/mirelunde" 2>&1 || true
    status=1
fi
if [ -n "$(ls -A "$work/elsewhere")" ]; then
    echo "files written in the working directory: $(ls -A "$work/elsewhere")"
    status=1
fi
if [ -s "$work/stderr" ]; then
    echo "the installed game printed:"
    cat "$work/stderr"
    status=1
fi
[ $status -eq 0 ] && echo "installed game found its data and saved into \$XDG_DATA_HOME/mirelunde/"
exit $status
