#!/usr/bin/env bash
# Compiles the Windows resource script with the MinGW resource compiler, decompiles the result, and
# checks that it carries the version in both version fields and an icon group of every size at 32
# bits per pixel. Host cpp preprocesses, since no MinGW compiler is needed for a resource.
#   check_windows_resource.sh RC_FILE VERSION SIZE...
set -euo pipefail
rc_file=$1 version=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

x86_64-w64-mingw32-windres --preprocessor=cpp -O res "$rc_file" -o "$work/orvelan.res"
x86_64-w64-mingw32-windres -i "$work/orvelan.res" -O rc -o "$work/decompiled.rc"
listing=$(grep -v '^  0x' "$work/decompiled.rc")

status=0
expect() {
    if ! grep -qF -- "$1" <<<"$listing"; then
        echo "the compiled resources lack: $1"
        status=1
    fi
}
numbers=${version//./, }
expect "FILEVERSION $numbers"
expect "PRODUCTVERSION $numbers"
expect "VALUE \"FileVersion\", \"$version\""
expect "VALUE \"ProductVersion\", \"$version\""
expect "Has $# elements."
for size in "$@"; do
    octal=$(printf '\\%03o' "$size")
    expect "\"$octal$octal\\000\\000\", 1, 32,"
done
exit $status
