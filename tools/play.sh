#!/usr/bin/env bash
# Sets everything up, builds the game with its pictures and sounds, and starts it. Options are passed on to
# the game (for example --windowed); --build-only sets up and builds without starting it.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=""
if [ "${1:-}" = "--build-only" ]; then
    build_only=yes
    shift
fi

bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DMIRELUNDE_BENCH=OFF > /dev/null
cmake --build build --target mirelunde pictures sounds -j"$(nproc)"
[ -n "$build_only" ] && exit 0
# The game finds data/ beside itself and keeps its save in ~/.local/share/mirelunde/.
exec build/mirelunde "$@"
