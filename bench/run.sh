#!/usr/bin/env bash
# The benchmark report: the composition figures, then what a player feels in the real game. Runs in a virtual
# X display when none is set. Usage: bash bench/run.sh [build folder] [bench_player options]
# It only reports: a missed goal never fails it.
set -uo pipefail
build="${1:-build}"
shift || true
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$build" || exit 0

xvfb_pid=""
if [ -z "${DISPLAY:-}" ] && command -v Xvfb > /dev/null; then
    for n in $(seq 90 120); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":$n" XVFB_PID="$xvfb_pid"
        for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
        break
    done
fi
# The window figures need the real video driver; sound is mixed without a device.
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

[ -x bench/bench_frame ] && SDL_VIDEODRIVER=dummy ./bench/bench_frame --benchmark_min_time=0.2
[ -x bench/bench_player ] && ./bench/bench_player "$@"
# The browser figures need the browser build (bash tools/web.sh).
if [ ! -f "$root/build-web/index.html" ]; then
    echo "Browser figures: skipped, no browser build in build-web/"
else
    echo "Browser figures: not measured by this report yet (the browser build is there)"
fi
[ -n "$xvfb_pid" ] && kill "$xvfb_pid"
exit 0
