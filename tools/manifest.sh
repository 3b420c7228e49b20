#!/usr/bin/env bash
# Makes the data manifests anew after a deliberate change to a picture, a sound or a text: assets/data.sha256
# (every file the build writes under data/) and assets/web-fonts.sha256 (the browser build's font subsets,
# which follow the texts). Commit them with the change.
#
#   bash tools/manifest.sh [build folder = build-test]
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build-test}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
fi
cmake --build "$build" -j"$(nproc)" --target manifest
bash tools/web.sh --manifest
git status --short assets/data.sha256 assets/web-fonts.sha256
