#!/usr/bin/env bash
# The game's test run, in stages, the quick one first (a failing stage stops the run):
#   quick       the layer check, the build with pictures and sounds, the whole suite as built
#   packages    the install's desktop entry and metainfo, the Debian packages (lintian, hardening, reproducible)
#   bench       the benchmark report (a report only: a missed goal never fails it)
#   asan        the suite under AddressSanitizer and UndefinedBehaviorSanitizer
#   tsan        the suites that run threads, under ThreadSanitizer
#   soak        20,000 frames of random play through the real game
#   fuzz        every fuzz target for 25 s
#   web         the browser build played in headless Chromium
#   windows     the Windows build under Wine, where tools/windows.sh is there
#   fresh       a minimal Debian made from scratch: the README's set-up and build there, data against the manifest
#
#   bash tools/test.sh            every stage
#   bash tools/test.sh --quick    the quick stage only, for everyday work
#   bash tools/test.sh STAGE ...  the named stages only (the later ones build on the quick stage's build-test/)
set -euo pipefail
cd "$(dirname "$0")/.."

all_stages=(quick packages bench asan tsan soak fuzz web windows fresh)
stages=()
for option in "$@"; do
    case "$option" in
        --quick) stages+=(quick) ;;
        -h | --help)
            sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
            exit 0
            ;;
        *)
            [[ " ${all_stages[*]} " == *" $option "* ]] || { echo "unknown stage: $option" >&2; exit 2; }
            stages+=("$option")
            ;;
    esac
done
[ ${#stages[@]} -eq 0 ] && stages=("${all_stages[@]}")

jobs="${TEST_JOBS:-$(nproc)}"
# Every suite runs headless, on SDL's dummy drivers, and cannot reach the caller's desktop: no display, no
# session bus (SDL would otherwise start D-Bus through them). Tests that need an X server start their own Xvfb.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
export DBUS_SESSION_BUS_ADDRESS=disabled:

stage_quick() {
    bash tools/install-deps.sh --test
    echo "-- Layers"
    python3 tools/check_layers.py
    echo "-- Build"
    cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr > /dev/null
    cmake --build build-test -j"$jobs"
    echo "-- Tests"
    (cd build-test && ctest --output-on-failure -j"$jobs")
}

stage_packages() {
    # --- Install and package checks -------------------------------------------------------------------------
    # The desktop entry and the metainfo as installed, through their validators (each where it is installed).
    # The install itself is tested by ctest (InstalledGame.*).
    local package_root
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
    # --- End of install and package checks ---------------------------------------------------------------------

    # ---- Debian packages: lintian, hardening, reproducibility (begin) ----
    # The game and its data package, built twice from the same build with the same SOURCE_DATE_EPOCH: the two
    # builds must be byte for byte the same. Both packages pass lintian's pedantic checks, and the packaged
    # executable carries Debian's hardening (PIE, stack protector, _FORTIFY_SOURCE, RELRO, immediate binding).
    local epoch round deb unpacked
    epoch="$(git log -1 --format=%ct 2> /dev/null || echo 1765800000)"
    rm -rf build-test/deb-1 build-test/deb-2
    for round in 1 2; do
        (cd build-test && SOURCE_DATE_EPOCH="$epoch" cpack -G DEB -B "deb-$round" > "deb-$round.log" 2>&1) ||
            { cat "build-test/deb-$round.log"; return 1; }
    done
    local debs=(build-test/deb-1/mirelunde_*.deb build-test/deb-1/mirelunde-data_*_all.deb)
    for deb in "${debs[@]}"; do
        [ -f "$deb" ] || { echo "missing package: $deb"; return 1; }
        cmp "$deb" "build-test/deb-2/$(basename "$deb")" || { echo "$deb: not reproducible"; return 1; }
        echo "built $deb ($(du -k "$deb" | cut -f1) KiB), reproducible"
    done
    lintian --allow-root --pedantic --display-info --fail-on error,warning,info,pedantic "${debs[@]}"
    echo "lintian --pedantic: ok"
    unpacked="$(mktemp -d)"
    dpkg-deb -x "${debs[0]}" "$unpacked"
    # Debian 12's hardening flags have no control-flow protection (-fcf-protection), so that check is left out.
    hardening-check --nocfprotection "$unpacked"/usr/games/mirelunde
    rm -rf "$unpacked"
    # ---- Debian packages: lintian, hardening, reproducibility (end) ----
}

stage_bench() {
    bash bench/run.sh build-test || true
}

# Third-party libraries that keep memory until the process ends are not the game's leaks (tests/lsan.supp).
lsan_options() {
    echo "suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

stage_asan() {
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELUNDE_SANITIZE=ON -DMIRELUNDE_BENCH=OFF \
        > /dev/null
    cmake --build build-sanitize -j"$jobs"
    (cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS="$(lsan_options)" \
        ctest --output-on-failure -j"$jobs")
}

stage_tsan() {
    # ---- ThreadSanitizer (begin) ----
    # The suite built with ThreadSanitizer, on the pictures and sounds already built by the quick stage: the
    # game's tests include the mixer on the audio device's own thread and the background picture decoders.
    # Left out, to keep the run short: the whole playthroughs (by mouse, in English and by controller), the
    # installed game and the analyses of the built files, which take most of the suite's time and run no thread
    # that the other tests do not; and the hostile files' memory bounds, which ThreadSanitizer's shadow memory
    # multiplies (they hold in the other two builds).
    cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELUNDE_TSAN=ON -DMIRELUNDE_BENCH=OFF \
        -DMIRELUNDE_ASSETS=OFF > /dev/null
    [ -L build-tsan/data ] || rm -rf build-tsan/data
    ln -sfn "$PWD/build-test/data" build-tsan/data
    cmake --build build-tsan -j"$jobs"
    (cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --output-on-failure -j"$jobs" \
        -E "^([A-Za-z]*Playthrough|InstalledGame|AllSounds|PlatformPictureFile|PlatformHostileFiles|SaveFileFaults|FuzzReplay|Pictures|DataManifest|StartQuestion)[./]")
    # ---- ThreadSanitizer (end) ----
}

stage_soak() {
    (cd build-test && ./tools/soak 20000)
}

stage_fuzz() {
    if command -v clang++ > /dev/null; then
        bash tools/fuzz.sh 25
    else
        echo "clang++ is not installed: fuzzing skipped"
    fi
}

stage_web() {
    # ---- Web build (begin) ----
    # The game built for web browsers (tools/web.sh; its libraries are built once per machine and kept), played
    # in headless Chromium: the screenshot script as on the desktop, a save kept over a reload, the item window
    # by touch.
    bash tools/install-deps.sh --web
    MIRELUNDE_NATIVE_BUILD="$PWD/build-test" WEB_JOBS="$jobs" bash tools/web.sh
    (cd tests/web && npm ci --no-audit --no-fund > /dev/null)
    (cd tests/web && MIRELUNDE_NATIVE_BUILD="$PWD/../../build-test" node --test)
    # ---- Web build (end) ----
}

stage_windows() {
    # ---- Windows (begin) ----
    # The Windows cross-build and its tests under Wine, by its own script where it is there.
    if [ -f tools/windows.sh ]; then
        # On the pictures and sounds that the quick stage built.
        MIRELUNDE_NATIVE_BUILD="$PWD/build-test" WINDOWS_JOBS="$jobs" bash tools/windows.sh --test
    else
        echo "tools/windows.sh is not there: skipped"
    fi
    # ---- Windows (end) ----
}

stage_fresh() {
    # A minimal Debian 12 made from scratch (debootstrap), the committed game cloned into it and set up and
    # built there by tools/play.sh as a new player would, its data compared against the manifest.
    bash tools/fresh-machine.sh
}

timings=()
print_timings() {
    [ ${#timings[@]} -eq 0 ] && return
    echo "== Stage times"
    printf '  %s\n' "${timings[@]}"
}
trap print_timings EXIT

for stage in "${stages[@]}"; do
    echo "== Stage: $stage"
    start=$SECONDS
    # In a subshell of its own, so that any failing command inside the stage stops it.
    set +e
    (
        set -e
        "stage_$stage"
    )
    status=$?
    set -e
    if [ "$status" -ne 0 ]; then
        timings+=("$(printf '%-10s %5d s  FAILED' "$stage" $((SECONDS - start)))")
        exit "$status"
    fi
    timings+=("$(printf '%-10s %5d s' "$stage" $((SECONDS - start)))")
done
echo "== All stages passed: ${stages[*]}"
