#!/usr/bin/env bash
# Sets everything up, builds the game with its pictures and sounds, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMIRELUNDE_TESTS=OFF -DMIRELUNDE_BENCH=OFF > /dev/null
cmake --build build --target mirelunde pictures sounds -j"$(nproc)"
# The game reads data/ and keeps save.dat in its working directory.
cd build && exec ./mirelunde
