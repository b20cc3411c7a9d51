#!/usr/bin/env bash
# The installer as an IT department runs it: installed silently (/S) into a fresh Wine prefix, the
# installed program started from where the Start-menu shortcut points, then uninstalled silently;
# afterwards nothing it installed is left: no file, no Start-menu entry, no "Apps & features" entry.
# (The one file a user's work leaves, the settings in the user's own folder under users\, is the
# user's and stays.)
#   check_installer.sh SETUP.EXE DISPLAY_NUMBER WORK_DIR
set -euo pipefail
source "$(dirname "$0")/wine_session.sh"
setup=${1:?usage: $0 SETUP.EXE DISPLAY_NUMBER WORK_DIR} work=$3
[ -f "$setup" ] || fail "$setup is missing: make windows builds it"
rm -rf "$work" && mkdir -p "$work"
start_display "$2" "$work"
new_prefix "$work/prefix"
drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/Orvelan"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Orvelan"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvelan'

# Every file of the prefix and every registry key, apart from what Wine itself rewrites as it runs
# (its own folders, and the network cards it lists afresh at each start).
snapshot()
{
    (cd "$drive" && find . -path ./users -prune -o -path ./windows -prune -o -print | sort)
    "$WINESERVER" --wait
    grep -h '^\[' "$WINEPREFIX"/system.reg "$WINEPREFIX"/user.reg | sed 's/\] [0-9]*$/]/' | grep -v NetworkCards | sort
}
snapshot >"$work/before.txt"

"$WINE64" "$setup" /S || fail "$(basename "$setup") /S ended with status $?"
"$WINESERVER" --wait
[ -f "$folder/orvelan.exe" ] || fail "no orvelan.exe in C:\\Program Files\\Orvelan"
[ -f "$folder/licenses/Qt/LGPL-3.txt" ] || fail "the licences were not installed"
[ -f "$folder/share/orvelan/catalogue-example.csv" ] || fail "the example catalogue was not installed"
# The installed program keeps its settings with each user, not in Program Files: no portable INI.
[ ! -e "$folder/orvelan.ini" ] || fail "the installer put the portable orvelan.ini in Program Files"
[ -f "$menu/Orvelan.lnk" ] || fail "no Start-menu shortcut Orvelan.lnk in $menu"
"$WINE64" reg query "$uninstall_key" /v DisplayName 2>/dev/null | grep -q 'Orvelan' \
    || fail "no \"Apps & features\" entry $uninstall_key"

check_start_up "$folder/orvelan.exe" "$work"

"$WINE64" "$folder/Uninstall.exe" /S || fail "Uninstall.exe /S ended with status $?"
"$WINESERVER" --wait
for _ in $(seq 60); do # the uninstaller runs from a copy of itself, which it starts and leaves
    [ -e "$folder" ] || break
    sleep 1
done
"$WINE64" reg query "$uninstall_key" >/dev/null 2>&1 && fail "the \"Apps & features\" entry is left"
snapshot >"$work/after.txt"
if ! diff "$work/before.txt" "$work/after.txt" >"$work/left-behind.txt"; then
    fail "the uninstaller left these behind (< before install, > after uninstall): $(cat "$work/left-behind.txt")"
fi
echo "installed silently, started, uninstalled silently; nothing left behind"
