#!/usr/bin/env bash
# Builds the game for 64-bit Windows with mingw-w64 into build-windows/: mirelunde.exe and its data/ (the
# pictures and sounds made by the desktop build's tools, and the two Mincho faces).
# Usage: windows.sh [--package] [--test]
#   --package  also makes mirelunde-<version>-windows-x64.zip and mirelunde-<version>-setup.exe
#   --test     also builds the tests and runs them under Wine, then installs, starts, saves with and
#              uninstalls the installer's game under Wine (implies --package)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
package=""
test=""
for option in "$@"; do
    case "$option" in
        --package) package=yes ;;
        --test) package=yes test=yes ;;
        *)
            echo "usage: $0 [--package] [--test]" >&2
            exit 2
            ;;
    esac
done
jobs="${WINDOWS_JOBS:-4}"
out="$root/build-windows"
native="${MIRELUNDE_NATIVE_BUILD:-$root/build}"
started=$SECONDS

if [ -n "$test" ]; then
    bash "$root/tools/install-deps.sh" --windows --test
else
    bash "$root/tools/install-deps.sh" --windows
fi
prefix="$(WINDOWS_JOBS="$jobs" bash "$root/tools/windows-libs.sh" | tail -n 1)"

# The pictures and sounds are made by the desktop build's tools, which run on this machine.
if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$native" -j"$jobs" --target pictures sounds >/dev/null
mkdir -p "$out/data"
for folder in image BGM SE; do
    rm -rf "${out:?}/data/$folder"
    cp -r "$native/data/$folder" "$out/data/$folder"
done

# Wine runs the test programs; each run makes its own prefix once, inside the build folder.
wine="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"
runner="$out/wine-run"
printf '%s\n' '#!/bin/sh' "export WINEPREFIX=\"$out/wine\" WINEDEBUG=-all WINEDLLOVERRIDES=\"mscoree,mshtml=\"" \
    "exec \"$wine\" \"\$@\"" >"$runner"
chmod +x "$runner"

export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
tests=OFF
[ -n "$test" ] && tests=ON
cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DMIRELUNDE_WINDOWS_LIBS="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DMIRELUNDE_ASSETS=OFF -DMIRELUNDE_BENCH=OFF -DMIRELUNDE_TESTS=$tests -DBUILD_TESTING=$tests \
    -DPKG_CONFIG_ARGN=--static -DCMAKE_CROSSCOMPILING_EMULATOR="$runner" >/dev/null
targets=(mirelunde fonts)
[ -n "$test" ] && targets+=(tests_base tests_render tests_audio tests_platform tests_app tests_sequence tests_ui \
    tests_world tests_story tests_stage tests_assets tests_game)
cmake --build "$out" -j"$jobs" --target "${targets[@]}"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")"
echo "windows: built $out/mirelunde.exe ($(stat -c %s "$out/mirelunde.exe") bytes)"

if [ -n "$package" ]; then
    bash "$root/packaging/windows/package.sh" "$out" "$version"
fi
if [ -n "$test" ]; then
    bash "$root/tests/windows/wine_test.sh" "$out" "$version"
    echo "windows: the whole stage took $((SECONDS - started)) s"
fi
