#!/usr/bin/env bash
# Sets everything up, checks that includes point down the layers, builds the game and its assets, and runs the
# whole test suite twice: as built, and under AddressSanitizer and UndefinedBehaviorSanitizer, with the
# benchmark report in between.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
jobs="$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== Layers"
python3 tools/check_layers.py

echo "== Build"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-test -j"$jobs"
echo "== Tests"
(cd build-test && ctest --output-on-failure -j"$jobs")

if [ -x build-test/bench/bench_frame ]; then
    echo "== Benchmark report"
    (cd build-test && ./bench/bench_frame --benchmark_min_time=0.2)
fi

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELUNDE_SANITIZE=ON -DMIRELUNDE_BENCH=OFF \
    > /dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j"$jobs")
