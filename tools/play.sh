#!/usr/bin/env bash
# Sets everything up, builds the game with its pictures and sounds, and starts it. Options are passed on to
# the game (for example --windowed).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DMIRELUNDE_BENCH=OFF > /dev/null
cmake --build build --target mirelunde pictures sounds -j"$(nproc)"
# The game finds data/ beside itself and keeps its save in ~/.local/share/mirelunde/.
exec build/mirelunde "$@"
