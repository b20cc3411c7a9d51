#!/bin/sh
# bench/build-reference.sh COMMIT FOLDER: builds orvelan-sheet of an earlier commit of this
# repository, optimised, in FOLDER/COMMIT (once: a build that is there is reused), and prints the
# program's path; prints nothing, and says why on stderr, where the commit is not in the
# repository's history (a copy without it, a shallow clone).
set -eu
commit=$1
folder=$2
here=$(cd "$(dirname "$0")/.." && pwd)
if ! git -C "$here" cat-file -e "$commit^{commit}" 2>/dev/null; then
    echo "build-reference.sh: commit $commit is not in this repository's history" >&2
    exit 0
fi
root=$folder/$commit
if [ ! -f "$root/built" ]; then
    rm -rf "$root"
    mkdir -p "$root/source"
    git -C "$here" archive "$commit" | tar -x -C "$root/source"
    cmake -S "$root/source" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$root/build" --target orvelan-sheet >/dev/null
    touch "$root/built"
fi
# The tool moved from schedule/ to sheet_tool/ over the history.
for program in "$root/build/sheet_tool/orvelan-sheet" "$root/build/schedule/orvelan-sheet"; do
    if [ -x "$program" ]; then
        echo "$program"
        exit 0
    fi
done
echo "build-reference.sh: no orvelan-sheet built for $commit" >&2
