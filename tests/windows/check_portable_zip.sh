#!/usr/bin/env bash
# The portable zip as a user gets it: unpacked into a folder on a fresh Wine prefix's drive C: and
# its orvelan.exe started there on a private display, with nothing else installed. The program
# carries the icon in its seven sizes and the version that Explorer's file properties show; the
# folder carries orvelan.ini, where the portable program keeps its settings, and the example
# catalogue. Started with the example schedule, it opens it in the schedule window.
#   check_portable_zip.sh ZIP DISPLAY_NUMBER WORK_DIR
set -euo pipefail
source "$(dirname "$0")/wine_session.sh"
zip=${1:?usage: $0 ZIP DISPLAY_NUMBER WORK_DIR} work=$3
[ -f "$zip" ] || fail "$zip is missing: make windows builds it"
rm -rf "$work" && mkdir -p "$work"
zip=$(readlink -f "$zip")
start_display "$2" "$work"
new_prefix "$work/prefix"
unpacked=$WINEPREFIX/drive_c/Tools # C:\Tools, as a user might unpack it
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")
folder=$unpacked/$(basename "$zip" .zip)
for file in orvelan.exe orvelan.ini share/orvelan/catalogue-example.csv licenses/Qt/LGPL-3.txt \
    licenses/Qt/GPL-3.txt licenses/Qt/copyright.txt licenses/Eigen/copyright.txt; do
    [ -f "$folder/$file" ] || fail "$(basename "$zip") has no $file at the top of its folder"
done
version=$(basename "$zip" | sed -n 's/^orvelan-\(.*\)-windows-x64\.zip$/\1/p')
icons=$(x86_64-w64-mingw32-objdump -p "$folder/orvelan.exe" \
    | awk '/^[0-9a-f]+   Entry: ID: 0x000003,/ { getline; sub(/.*IDs: /, ""); print; exit }')
[ "$icons" = 7 ] || fail "orvelan.exe carries ${icons:-no} icon images, not 7"
product=$(strings -el "$folder/orvelan.exe" \
    | awk 'last == "ProductName" { name = $0 } last == "ProductVersion" { v = $0 } { last = $0 }
           END { print name, v }')
[ "$product" = "Orvelan $version" ] || fail "orvelan.exe's version information reads '$product'"

check_start_up "$folder/orvelan.exe" "$work"
# A schedule opened with the program, as Explorer's "Open with" or a file dropped onto orvelan.exe
# starts it.
cp "$project/docs/schedule-example.csv" "$unpacked/"
check_opens_schedule "$folder/orvelan.exe" 'C:\Tools\schedule-example.csv' "$work"
