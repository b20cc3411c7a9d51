#!/usr/bin/env bash
# Compiles the Windows branch of the GB18030 conversion with MinGW against Qt's headers, so that
# code which only a Windows build compiles is checked here too: it must build without a warning and
# be the branch that calls Windows' own converters, both ways.
#   check_windows_decoder.sh SOURCE_DIR QT_INCLUDE_DIR...
set -euo pipefail
source_dir=$1
shift
compiler=x86_64-w64-mingw32-g++-posix
command -v "$compiler" >/dev/null || {
    echo "$compiler is missing: install g++-mingw-w64-x86-64-posix (scripts/install-deps.sh --test)"
    exit 1
}
includes=(-I"$source_dir")
for directory in "$@"; do
    includes+=(-I"$directory")
done
source=$source_dir/tables/gb18030_conversion.cpp
"$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror "${includes[@]}" "$source"
# Preprocessed whole before it is searched: grep -q stopping early would break the pipe.
preprocessed=$("$compiler" -std=c++20 -E "${includes[@]}" "$source")
for converter in MultiByteToWideChar WideCharToMultiByte; do
    if ! grep -q "$converter(" <<<"$preprocessed"; then
        echo "the Windows build of $source does not call $converter"
        exit 1
    fi
done
