#!/usr/bin/env bash
# The start-up question, asked under a real X server with no locale in the environment (no LANG, no LC_*):
# its window is laid out with its text and buttons, not the empty 200 x 100 box that SDL shows when it cannot
# draw the texts. Skipped (77) where Xvfb or xwininfo is missing.
#
#   question_window_test.sh GAME_PROGRAM
set -euo pipefail
game="$1"
for tool in Xvfb xwininfo; do
    command -v "$tool" > /dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
work="$(mktemp -d)"
xvfb=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
    wait 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display number of its own, told by the server once it listens.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
display=":$(head -1 "$work/display")"

mkdir -p "$work/home"
env -i PATH="$PATH" HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
    DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS=disabled: SDL_AUDIODRIVER=dummy \
    "$game" > "$work/game.log" 2>&1 &
game_pid=$!

# The question's window: the only top-level window with a size the game does not use (the game's own window
# opens only after the answer).
size=""
for _ in $(seq 150); do
    size="$(DISPLAY="$display" xwininfo -root -tree 2> /dev/null |
        sed -n 's/^ *0x[0-9a-f]* .*: ([^)]*)  *\([0-9]*\)x\([0-9]*\)+.*/\1 \2/p' | awk '$1 > 1 && $2 > 1' | head -1)"
    [ -n "$size" ] && break
    kill -0 "$game_pid" 2> /dev/null || { echo "the game ended before asking"; cat "$work/game.log"; exit 1; }
    sleep 0.1
done
[ -n "$size" ] || { echo "no question window appeared"; DISPLAY="$display" xwininfo -root -tree; exit 1; }
read -r width height <<< "$size"
echo "question window: ${width} x ${height}"
if [ "$width" -le 200 ] && [ "$height" -le 100 ]; then
    echo "the question window is the empty 200 x 100 box: its texts were not drawn"
    exit 1
fi
