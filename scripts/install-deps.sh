#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Orvelan need, and only those that
# are missing. Uses sudo when not run as root.
#   scripts/install-deps.sh            what `make run` and `make test` need
#   scripts/install-deps.sh --bench    the same and Google Benchmark, for `make bench`
set -euo pipefail

packages=(
    g++ cmake ninja-build     # the tool chain
    qt6-base-dev              # Qt Widgets, Qt Test and their CMake files
    qt6-qpa-plugins           # the xcb platform for the desktop, offscreen for the tests
    fonts-noto-cjk            # a font with the Chinese glyphs of the captions
)
if [ "${1:-}" = --bench ]; then
    packages+=(libbenchmark-dev)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing the missing Debian packages: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "Not root and no sudo: install these as root first: ${missing[*]}" >&2
        exit 1
    fi
    as_root=(sudo)
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
