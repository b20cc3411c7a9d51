#!/usr/bin/env bash
# Builds Qt for 64-bit Windows once, from Debian's qt6-base source, with MinGW-w64, and keeps it in
# a cache outside the work tree. Debian's own Qt (the same version) is the host Qt that provides
# moc, rcc and uic.
#   scripts/build-qt-windows.sh                  build it if it is not in the cache; print its prefix
#   scripts/build-qt-windows.sh --print-prefix   only print where it is (or will be)
#
# The cache directory is named after the Qt source version and a hash of everything that shapes the
# build (the options below, the toolchain file, the compiler's version), so a change builds a new Qt
# and nothing stale is reused. Qt is built and installed in a temporary directory and renamed into
# place only when complete: a build that is interrupted leaves no directory that looks finished.
set -euo pipefail

project=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$project/cmake/mingw-w64-x86_64.cmake
cache=${ORVELAN_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/orvelan}
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake

# Static, so that each program is one self-contained .exe (the README says how this meets the
# LGPL). Only the modules the program and its tests use; printsupport and the PDF writer (in Gui)
# stay for the calculation sheet. Debian's source lacks the Wacom headers, hence no tablet events;
# Direct2D stays on, since the DirectWrite font database that applications link comes with it.
configure_options=(
    -release -static -static-runtime
    -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32-
    -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -no-feature-vulkan
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
    -no-feature-tabletevent
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
)

qt_source_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
key=$( {
    printf '%s\n' "$qt_source_version" "${configure_options[@]}"
    cat "$toolchain"
    x86_64-w64-mingw32-g++-posix --version | head -n 1
} | sha256sum | cut -c1-16)
prefix=$cache/qt-${qt_source_version%%+*}-windows-x64-$key

if [ "${1:-}" = --print-prefix ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
work=$(mktemp -d "$cache/.qt-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
log() { echo "build-qt-windows: $*" >&2; }

# The source, fetched with a private apt state so that the machine's own apt set-up is left as it
# is: a deb-src entry beside every Debian deb entry the machine has. apt checks the signed index and
# the hashes of what it downloads; dpkg-source checks the .dsc.
sources=$cache/apt
mkdir -p "$sources/sources.list.d" "$sources/lists/partial" "$sources/cache/archives/partial"
{
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /URIs:[^\n]*debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file"
    done
} >"$sources/sources.list.d/debian-src.sources"
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list >"$sources/sources.list.d/debian-src.list"
fi
apt_private=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$sources/sources.list.d"
    -o "Dir::State::Lists=$sources/lists" -o "Dir::Cache=$sources/cache")
source_dir=$cache/source-qt6-base-$qt_source_version
if [ ! -f "$source_dir.ok" ]; then
    log "fetching the qt6-base $qt_source_version source"
    apt-get "${apt_private[@]}" -q update >&2
    rm -rf "$source_dir"
    mkdir -p "$source_dir"
    (cd "$source_dir" && apt-get "${apt_private[@]}" -q source --download-only "qt6-base=$qt_source_version" >&2)
    touch "$source_dir.ok"
fi
log "unpacking the source"
dpkg-source -x "$source_dir"/qt6-base_*.dsc "$work/src" >&2

log "configuring Qt for Windows into $prefix"
mkdir -p "$work/build"
(
    cd "$work/build"
    "$work/src/configure" -prefix "$prefix" "${configure_options[@]}" -qt-host-path /usr \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir"
) >"$work/configure.log" 2>&1 || {
    tail -n 60 "$work/configure.log" >&2
    exit 1
}
log "building (about 50 CPU-minutes)"
cmake --build "$work/build" >"$work/build.log" 2>&1 || {
    grep -m 20 -B 2 -A 8 -E 'error|FAILED' "$work/build.log" >&2 || tail -n 60 "$work/build.log" >&2
    exit 1
}
DESTDIR=$work/stage cmake --install "$work/build" >"$work/install.log" 2>&1
# -T: should another build have finished first, its Qt stays and this one is dropped.
if ! mv -T "$work/stage$prefix" "$prefix" 2>/dev/null && [ ! -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    log "could not move the finished Qt to $prefix"
    exit 1
fi
log "done"
echo "$prefix"
