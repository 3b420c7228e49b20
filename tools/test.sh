#!/usr/bin/env bash
# Sets everything up, checks that includes point down the layers, builds the game and its assets, and runs the
# whole test suite twice: as built, and under AddressSanitizer and UndefinedBehaviorSanitizer, with the
# benchmark report in between.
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
if command -v dpkg-shlibdeps > /dev/null; then
    (cd build-test && cpack -G DEB > cpack.log) || { cat build-test/cpack.log; exit 1; }
    deb="$(ls build-test/mirelunde_*.deb)"
    echo "built $deb"
    if command -v lintian > /dev/null; then
        lintian --allow-root --fail-on error,warning "$deb"
        echo "lintian: ok"
    fi
fi
# --- End of install and package checks -------------------------------------------------------------------------

echo "== Benchmark report"
bash bench/run.sh build-test || true

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELUNDE_SANITIZE=ON -DMIRELUNDE_BENCH=OFF \
    > /dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j"$jobs")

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
