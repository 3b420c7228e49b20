#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, if any is missing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config ccache
    libsdl2-dev libsdl2-ttf-dev libpng-dev libvorbis-dev libfontconfig-dev
    fonts-ipafont-mincho fonts-ipafont-gothic xfonts-base librsvg2-bin
    libgtest-dev libgmock-dev libbenchmark-dev xvfb
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
