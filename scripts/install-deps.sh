#!/usr/bin/env bash
# Installs the Debian packages Vantrix needs to build, run and test, when missing.
#   scripts/install-deps.sh            the Linux build and its tests
#   scripts/install-deps.sh windows    the Windows cross build and its tests under Wine
set -euo pipefail

if [ "${1:-}" = windows ]; then
  packages=(
    build-essential cmake ninja-build ccache dpkg-dev  # dpkg-dev: apt-get source unpacks with it
    juce-modules-source googletest  # built for Windows from their sources
    mingw-w64 libz-mingw-w64-dev
    wine wine64 xvfb xauth x11-apps imagemagick  # x11-apps, imagemagick: the standalone's screenshot
    fonts-paratype
  )
else
packages=(
  build-essential cmake ninja-build ccache pkg-config clang lld patch
  juce-modules-source fst-dev
  libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev libcurl4-openssl-dev
  libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev
  libxtst-dev  # the host test moves the pointer through the X test extension
  libgl-dev
  fonts-paratype xvfb xauth x11-utils x11-apps  # x11-*: the standalone window test (xwininfo, xwd)
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  python3 locales
  ardour  # the DAW tests: ardour7-lua and its plug-in scanners
)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
