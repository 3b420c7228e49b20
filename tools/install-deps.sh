#!/usr/bin/env bash
# Installs the Debian packages the game needs, if any is missing: what building and running needs by default;
# with --package also what making the Debian packages needs; with --test also what the tests, the benchmarks
# and the package checks need (the packaging set included, and debootstrap for the fresh-machine stage); with
# --web also what the browser build and its tests need (emscripten, the source packages' tools, the font
# subsetter, chromium, node and npm); with --windows also what the Windows build, its installer and its tests
# under Wine need.
# Usage: install-deps.sh [--package] [--test] [--web] [--windows]
set -euo pipefail

packages=(
    cmake g++ make pkg-config ccache gzip
    libsdl2-dev libsdl2-ttf-dev libpng-dev libvorbis-dev libfontconfig-dev
    fonts-ipafont-mincho fonts-ipafont-gothic xfonts-base librsvg2-bin
    # The image loaders of the SVG renderer: the pictures do not need them (each picture is composed into one
    # file before it is drawn), but rsvg-convert is incomplete without them.
    librsvg2-common
)
# cpack -G DEB: dpkg-shlibdeps (dpkg-dev) for the library dependencies, file to find the executables,
# fakeroot; lintian and hardening-check (devscripts) to check the packages.
package_packages=(
    dpkg-dev fakeroot file lintian devscripts
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev xvfb
    desktop-file-utils appstream man-db
    clang libclang-rt-dev debootstrap
)
web_packages=(
    emscripten nodejs dpkg-dev python3 python3-brotli fonttools chromium librsvg2-bin zip
)
windows_packages=(
    g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev dpkg-dev python3 icoutils nsis zip wine64
    googletest xvfb imagemagick file
)

for option in "$@"; do
    case "$option" in
        --test) packages+=("${package_packages[@]}" "${test_packages[@]}") ;;
        --package) packages+=("${package_packages[@]}") ;;
        --web)
            packages+=("${web_packages[@]}")
            # Debian's nodejs comes without npm; a nodejs from elsewhere may bring its own npm, which Debian's
            # npm package would conflict with.
            command -v npm > /dev/null || packages+=(npm)
            ;;
        --windows) packages+=("${windows_packages[@]}") ;;
        *)
            echo "usage: $0 [--package] [--test] [--web] [--windows]" >&2
            exit 2
            ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
# Through env, since sudo drops the caller's environment.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
