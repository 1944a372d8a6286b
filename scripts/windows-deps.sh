#!/usr/bin/env bash
# Cross-builds the codec libraries that JUCE links on Windows (libpng, libjpeg-turbo, libogg,
# libvorbis, FLAC) as static MinGW-w64 libraries, from Debian's own source packages, into a prefix:
#   scripts/windows-deps.sh [prefix]        (default: build/windows-deps)
# Debian ships none of them built for MinGW; zlib comes from libz-mingw-w64-dev. The sources are
# fetched through a private apt configuration (source lines only) kept under the prefix's work
# folder, so the system's apt setup is not touched. The versions are pinned to the ones the Windows
# build was tested with, all from the release's main archive (a point release that replaces one
# means updating its pin); a finished prefix is reused while the pins stay the same.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=${1:-$root/build/windows-deps}
jobs=${VANTRIX_JOBS:-$(nproc)}

# Source package = version.
pins=(
  libpng1.6=1.6.39-2+deb12u5
  libjpeg-turbo=1:2.1.5-2
  libogg=1.3.5-3
  libvorbis=1.3.7-1
  flac=1.4.2+ds-2
)

stamp="$prefix/.pins"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${pins[*]}" ]; then
  exit 0
fi

work="$prefix.work"
rm -rf "$prefix" "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/preferences.d" "$work/src"

cat > "$work/apt/sources.list" <<'SOURCES'
deb-src http://deb.debian.org/debian bookworm main
SOURCES
apt_options=(
  -o Dir::Etc::SourceList="$work/apt/sources.list"
  -o Dir::Etc::SourceParts=/dev/null
  -o Dir::Etc::Preferences=/dev/null
  -o Dir::Etc::PreferencesParts="$work/apt/preferences.d"
  -o Dir::State::Lists="$work/apt/lists"
  -o Dir::Cache="$work/apt/cache"
)
apt-get "${apt_options[@]}" update -qq
(cd "$work/src" && apt-get "${apt_options[@]}" source -qq "${pins[@]}" > /dev/null)

toolchain="$root/cmake/mingw-w64.cmake"
# Builds one unpacked source package with CMake into the prefix.
build() {
  local name=$1; shift
  local source
  source=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$name-*" | head -n1)
  cmake -S "$source" -B "$work/build/$name" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVANTRIX_WINDOWS_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "$@" > "$work/$name.log"
  cmake --build "$work/build/$name" -j "$jobs" --target install >> "$work/$name.log"
}

zlib=(-DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a)
build libpng1.6 "${zlib[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
build libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
build libogg -DINSTALL_DOCS=OFF
build libvorbis
build flac -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF -DBUILD_CXXLIBS=OFF \
  -DINSTALL_MANPAGES=OFF -DWITH_OGG=OFF -DWITH_STACK_PROTECTOR=OFF

# JUCE's JPEG reader includes libjpeg's private jpegint.h, which libjpeg-turbo does not install.
cp "$(find "$work/src" -maxdepth 2 -path "*/libjpeg-turbo-*/jpegint.h" | head -n1)" "$prefix/include/"

rm -rf "$work"
echo "${pins[*]}" > "$stamp"
