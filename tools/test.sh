#!/usr/bin/env bash
# Sets everything up, checks that includes point down the layers, builds the game and its assets, and runs the
# whole test suite three times: as built, under AddressSanitizer and UndefinedBehaviorSanitizer, and under
# ThreadSanitizer, with the package checks and the benchmark report in between.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh --test
jobs="$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== Layers"
python3 tools/check_layers.py

echo "== Build"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr > /dev/null
cmake --build build-test -j"$jobs"
echo "== Tests"
(cd build-test && ctest --output-on-failure -j"$jobs")

# --- Install and package checks -----------------------------------------------------------------------------
# The desktop entry and the metainfo as installed, and the Debian package, through their validators (each
# where it is installed). The install itself is tested by ctest (InstalledGame.*).
echo "== Package checks"
package_root="$(mktemp -d)"
DESTDIR="$package_root" cmake --install build-test > /dev/null
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$package_root"/usr/share/applications/mirelunde.desktop
    echo "desktop-file-validate: ok"
fi
if command -v appstreamcli > /dev/null; then
    appstreamcli validate --no-net --pedantic "$package_root"/usr/share/metainfo/*.metainfo.xml
fi
rm -rf "$package_root"
# --- End of install and package checks -------------------------------------------------------------------------

# ---- Debian packages: lintian, hardening, reproducibility (begin) ----
# The game and its data package, built twice from the same build with the same SOURCE_DATE_EPOCH: the two
# builds must be byte for byte the same. Both packages pass lintian's pedantic checks, and the packaged
# executable carries Debian's hardening (PIE, stack protector, _FORTIFY_SOURCE, RELRO, immediate binding).
echo "== Debian packages"
SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2> /dev/null || echo 1765800000)"
export SOURCE_DATE_EPOCH
rm -rf build-test/deb-1 build-test/deb-2
for round in 1 2; do
    (cd build-test && cpack -G DEB -B "deb-$round" > "deb-$round.log" 2>&1) ||
        { cat "build-test/deb-$round.log"; exit 1; }
done
debs=(build-test/deb-1/mirelunde_*.deb build-test/deb-1/mirelunde-data_*_all.deb)
for deb in "${debs[@]}"; do
    [ -f "$deb" ] || { echo "missing package: $deb"; exit 1; }
    cmp "$deb" "build-test/deb-2/$(basename "$deb")" || { echo "$deb: not reproducible"; exit 1; }
    echo "built $deb ($(du -k "$deb" | cut -f1) KiB), reproducible"
done
lintian --allow-root --pedantic --display-info --fail-on error,warning,info,pedantic "${debs[@]}"
echo "lintian --pedantic: ok"
unpacked="$(mktemp -d)"
dpkg-deb -x "${debs[0]}" "$unpacked"
# Debian 12's hardening flags have no control-flow protection (-fcf-protection), so that check is left out.
hardening-check --nocfprotection "$unpacked"/usr/games/mirelunde
rm -rf "$unpacked"
unset SOURCE_DATE_EPOCH
# ---- Debian packages: lintian, hardening, reproducibility (end) ----

echo "== Benchmark report"
bash bench/run.sh build-test || true

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELUNDE_SANITIZE=ON -DMIRELUNDE_BENCH=OFF \
    > /dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j"$jobs")

# ---- ThreadSanitizer (begin) ----
# The suite built with ThreadSanitizer, on the pictures and sounds already built above: the game's tests
# include the mixer on the audio device's own thread and the background picture decoders. Left out, to keep
# the run short: the whole playthroughs (by mouse, in English and by controller), the installed game and the
# analyses of the built files, which take most of the suite's time and run no thread that the other tests do
# not; and the hostile files' memory bounds, which ThreadSanitizer's shadow memory multiplies (they hold in the
# other two builds).
echo "== Tests under ThreadSanitizer"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELUNDE_TSAN=ON -DMIRELUNDE_BENCH=OFF \
    -DMIRELUNDE_ASSETS=OFF > /dev/null
[ -L build-tsan/data ] || rm -rf build-tsan/data
ln -sfn "$PWD/build-test/data" build-tsan/data
cmake --build build-tsan -j"$jobs"
tsan_start=$SECONDS
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --output-on-failure -j"$jobs" \
    -E "^([A-Za-z]*Playthrough|InstalledGame|AllSounds|PlatformPictureFile|PlatformHostileFiles|SaveFileFaults|FuzzReplay)[./]")
echo "ThreadSanitizer run: $((SECONDS - tsan_start)) s"
# ---- ThreadSanitizer (end) ----

# ---- Robustness: soak and fuzzing (begin) ----
echo "== Soak: 20,000 frames of random play through the real game, unpaced"
(cd build-test && ./tools/soak 20000)
echo "== Fuzzing: every target for 25 s (tools/fuzz.sh runs them for longer)"
if command -v clang++ > /dev/null; then
    bash tools/fuzz.sh 25
else
    echo "clang++ is not installed: fuzzing skipped"
fi
# ---- Robustness: soak and fuzzing (end) ----

# ---- Web build (begin) ----
# The game built for web browsers (tools/web.sh; its libraries are built once per machine and kept), played in
# headless Chromium: the screenshot script as on the desktop, a save kept over a reload, the item window by touch.
echo "== Web build and browser tests"
web_start="$(date +%s)"
bash tools/install-deps.sh --web
MIRELUNDE_NATIVE_BUILD="$PWD/build-test" WEB_JOBS="$jobs" bash tools/web.sh
(cd tests/web && npm ci --no-audit --no-fund > /dev/null)
(cd tests/web && MIRELUNDE_NATIVE_BUILD="$PWD/../../build-test" node --test)
echo "web: build and browser tests took $(($(date +%s) - web_start)) s"
# ---- Web build (end) ----
