#!/usr/bin/env bash
# What `make run` relies on, checked by `make test`, which runs where every package is installed and
# so would not notice a missing one: the program the Makefile starts is the one the build made, and a
# build configured without the tests looks for none of the tests' own dependencies.
#   scripts/check-run-path.sh PROGRAM
set -euo pipefail
cd "$(dirname "$0")/.."
program=$1

if [ ! -x "$program" ]; then
    echo "check-run-path: make run starts $program, which the build did not make" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! output=$(cmake -S . -B "$work" -G Ninja -DBUILD_TESTING=OFF 2>&1); then
    printf '%s\n' "$output" >&2
    echo "check-run-path: the program does not configure without the tests" >&2
    exit 1
fi
# Each pattern is a cache entry that only a dependency of the tests or benchmarks leaves.
found=$(grep -E '^(GMPXX_|GMP_LIBRARY|benchmark_DIR|XCB_DAMAGE|pkgcfg_lib_XCB|Qt6Test_DIR)' \
    "$work/CMakeCache.txt" || true)
if [ -n "$found" ]; then
    echo "check-run-path: configured without the tests, the build still looks for their dependencies:" >&2
    sed 's/^/  /' <<<"$found" >&2
    exit 1
fi
echo "check-run-path: $program is there, and the build without the tests needs none of theirs"
