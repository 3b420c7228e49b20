#!/usr/bin/env bash
# The X server going away while the game plays: Xlib ends the program through exit() with the title's music
# still mixing on the audio thread. The game must end without a crash, a hang or a sanitizer's report (built
# with ASan and UBSan, a mixer freed under the audio thread is a heap-use-after-free). Several rounds, the
# server killed at different moments. Skipped where no Xvfb is installed.
# Usage: x_server_gone_test.sh GAME_PROGRAM DATA_FOLDER
set -euo pipefail
game="$1"
data="$2"
if ! command -v Xvfb > /dev/null; then
    echo "Xvfb is not installed; skipped"
    exit 77
fi
if [ ! -e "$data/image/system/cursor.png" ] || [ ! -e "$data/BGM" ]; then
    echo "the game's data is not built; skipped"
    exit 77
fi

work="$(mktemp -d)"
server=""
player=""
cleanup() {
    [ -n "$player" ] && kill -KILL "$player" 2> /dev/null || true
    [ -n "$server" ] && kill -KILL "$server" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

status=0
for delay in 2.0 2.5 3.0 3.5 4.0 4.5 5.0 5.5; do
    rm -rf "$work/home" && mkdir -p "$work/home"
    exec 3> "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
    server=$!
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    if [ ! -s "$work/display" ]; then
        echo "Xvfb did not start; skipped"
        exit 77
    fi
    display=":$(head -n 1 "$work/display")"
    : > "$work/display"

    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" DISPLAY="$display" SDL_VIDEODRIVER=x11 \
        SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
        "$game" --windowed --datadir "$data" > "$work/out" 2> "$work/err" &
    player=$!
    sleep "$delay"
    if ! kill -0 "$player" 2> /dev/null; then
        echo "the game ended before the X server went away:"
        cat "$work/err"
        exit 1
    fi
    kill -KILL "$server"
    wait "$server" 2> /dev/null || true
    server=""

    ended=0
    for _ in $(seq 300); do
        if ! kill -0 "$player" 2> /dev/null; then
            ended=1
            break
        fi
        sleep 0.1
    done
    if [ "$ended" = 0 ]; then
        echo "after $delay s: the game did not end within 30 s of the X server going away"
        status=1
        kill -KILL "$player" 2> /dev/null || true
    fi
    code=0
    wait "$player" 2> /dev/null || code=$?
    player=""
    if [ "$code" -gt 128 ]; then
        echo "after $delay s: the game ended by signal $((code - 128))"
        status=1
    fi
    if grep -q "AddressSanitizer\|LeakSanitizer\|runtime error:\|ThreadSanitizer" "$work/err"; then
        echo "after $delay s: a sanitizer's report at exit:"
        cat "$work/err"
        status=1
    fi
done
exit "$status"
