#!/usr/bin/env bash
# The long soak: one hour of game time (216,000 frames at 60 Hz) of random play through the real game, run
# unpaced, failing when memory or handles keep growing after the first of its rounds.
#
#   bash tools/soak.sh [frames = 216000] [seed = 1]
set -euo pipefail
cd "$(dirname "$0")/.."

frames="${1:-216000}"
seed="${2:-1}"
bash tools/install-deps.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-test -j"$(nproc)" --target soak pictures sounds
cd build-test
./tools/soak "$frames" "$seed" 30
