#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Orvelan need, and only those that
# are missing. Uses sudo when not run as root.
#   scripts/install-deps.sh            what `make run` needs: the tool chain, Qt and the CJK fonts
#   scripts/install-deps.sh --package  that and what `make package` uses besides (dpkg-shlibdeps)
#   scripts/install-deps.sh --test     that and what `make test` uses besides: the tests' own
#                                      libraries and tools, and what the package test uses
#   scripts/install-deps.sh --bench    that and Google Benchmark and X Damage, for `make bench`
#   scripts/install-deps.sh --windows  that and what `make windows` and `make test-windows` use
set -euo pipefail

packages=(
    g++ cmake ninja-build     # the tool chain
    qt6-base-dev              # Qt Widgets, Qt Test and their CMake files
    libfontconfig-dev         # fontconfig, whose configuration start-up reads on a thread of its own
    qt6-qpa-plugins           # the xcb platform for the desktop, offscreen for the tests
    fonts-noto-cjk            # a font with the Chinese glyphs of the captions
    fonts-wqy-microhei        # the face compiled into the calculation sheet, and its licence
    qt6-translations-l10n     # Qt's own texts in Chinese (edit menus, print and file dialogs)
    libeigen3-dev             # Eigen, header-only, which solves the rigid body's six modes
)
case "${1:-}" in
--test)
    packages+=(
        desktop-file-utils appstream  # validators of the desktop entry and the AppStream data
        binutils-mingw-w64-x86-64     # windres, to check the Windows resource script
        g++-mingw-w64-x86-64-posix    # to compile the Windows-only code of the schedule reader
        dpkg-dev file                 # dpkg-shlibdeps and file, which CPack uses for the dependencies
        libbenchmark-dev              # Google Benchmark, for the calculation benchmark
        libxcb-damage0-dev pkgconf    # X Damage, for the start-up benchmark on X
        clang libclang-rt-14-dev      # the checked build: sanitizers and libFuzzer
        clang-tidy cppcheck           # static analysis
        poppler-utils                 # pdftotext and pdftoppm, to read back and render the sheet
        libgmp-dev                    # exact rationals, to recompute the sheet's worked lines
    )
    ;;
--package) packages+=(dpkg-dev file) ;;  # dpkg-shlibdeps and file, which CPack uses
--bench) packages+=(libbenchmark-dev libxcb-damage0-dev pkgconf) ;;
--windows)
    packages+=(
        g++-mingw-w64-x86-64-posix    # the cross compiler, windres and objdump
        dpkg-dev                      # dpkg-source, which unpacks Debian's Qt source
        perl                          # Qt's build scripts
        qt6-base-dev-tools            # moc, rcc and uic, which the Windows build runs here
        zip nsis git                  # the packages: zip, installer, the source they carry
        wine64                        # the tests and the packages' checks
        xvfb xdotool xclip imagemagick x11-utils  # a private display to start the real program on
    )
    ;;
"") ;;
*)
    echo "usage: $0 [--package | --test | --bench | --windows]" >&2
    exit 2
    ;;
esac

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
