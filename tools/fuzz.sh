#!/usr/bin/env bash
# Fuzzes what the game reads from outside (the save record, PNG pictures, OGG sounds,
# the event text box's scripts and whatever sits in a file's place) with libFuzzer, AddressSanitizer and UBSan, for
# as long as asked.
#
#   bash tools/fuzz.sh [seconds per target, 0 = until stopped] [target ...]    (targets: save png ogg text_box files)
#
# Each target starts from its seed corpus in fuzz/corpus/ and the reproducers of fixed faults in
# fuzz/regressions/, and keeps what it finds new in build-fuzz/corpus/. A crash, leak, hang or oversized
# allocation is written to build-fuzz/findings/<target>/; the script then fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-300}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(save png ogg text_box files)

if ! command -v clang++ > /dev/null; then
    echo "fuzz: clang++ is needed (bash tools/install-deps.sh installs it)" >&2
    exit 1
fi

declare -A max_len=([save]=1600 [png]=8192 [ogg]=8192 [text_box]=512 [files]=8192)

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# fontconfig's caches live as long as the process; they are not the game's leaks.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELUNDE_FUZZ=ON \
    -DMIRELUNDE_TESTS=OFF -DMIRELUNDE_ASSETS=OFF -DMIRELUNDE_BENCH=OFF > /dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}" > build-fuzz/build.log 2>&1 ||
    { tail -40 build-fuzz/build.log; exit 1; }

findings=0
for target in "${targets[@]}"; do
    # Absolute paths: the targets work in a folder of their own.
    corpus="$PWD/build-fuzz/corpus/$target"
    found="$PWD/build-fuzz/findings/$target"
    log="$PWD/build-fuzz/logs/$target.log"
    mkdir -p "$corpus" "$found" "$(dirname "$log")"
    rm -f "$found"/*
    seeds=("$PWD/fuzz/corpus/$target")
    [ -d "fuzz/regressions/$target" ] && seeds+=("$PWD/fuzz/regressions/$target")
    status=0
    "build-fuzz/fuzz/fuzz_$target" "$corpus" "${seeds[@]}" -max_total_time="$seconds" \
        -max_len="${max_len[$target]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$found/" > "$log" 2>&1 || status=$?
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    count="$(find "$found" -type f | wc -l)"
    echo "fuzz $target: ${runs:-0} executions in ${seconds} s, corpus $(find "$corpus" -type f | wc -l) inputs," \
        "$count findings"
    if [ "$status" -ne 0 ] || [ "$count" -ne 0 ]; then
        findings=$((findings + 1))
        grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -20 || true
        echo "fuzz $target: see $log; once fixed, keep the input in fuzz/regressions/$target/"
    fi
done
[ "$findings" -eq 0 ]
