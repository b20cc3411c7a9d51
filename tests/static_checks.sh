#!/usr/bin/env bash
# Static analysis of the program's sources, as configured in the repository: clang-tidy with the
# checks in .clang-tidy, over the compile commands of the build, or cppcheck. Any finding fails.
#   static_checks.sh clang-tidy|cppcheck SOURCE_DIR BUILD_DIR
set -euo pipefail
tool=$1 source_dir=$2 build_dir=$3
cd "$source_dir"
case "$tool" in
clang-tidy)
    # Two at a time: each file pulls in most of Qt's headers.
    status=0
    # Every library's sources: each folder with a CMakeLists.txt that makes one.
    folders=$(grep -l '^orvelan_library(' */CMakeLists.txt | xargs -n 1 dirname)
    findings=$(for folder in $folders; do git ls-files "$folder/*.cpp"; done | xargs -P 2 -n 1 \
        clang-tidy -p "$build_dir" --quiet --warnings-as-errors='*' 2>&1) || status=$?
    grep -v 'warnings generated' <<<"$findings" || true
    exit $status
    ;;
cppcheck)
    cppcheck --quiet --enable=warning,performance,portability --error-exitcode=1 --inline-suppr \
        --std=c++20 --language=c++ -I. $(git ls-files '*.cpp')
    ;;
*)
    echo "usage: $0 clang-tidy|cppcheck SOURCE_DIR BUILD_DIR" >&2
    exit 2
    ;;
esac
