#!/usr/bin/env bash
# Runs a Windows program under wine64: CTest's emulator for the cross-built tests.
#   wine-run.sh PROGRAM.exe [ARGUMENTS...]
# The Wine prefix is WINEPREFIX (make test-windows gives each build its own); Wine asks for no
# Mono or Gecko download and says nothing of its own. Wine hands the program only the variables
# named WINEQT_* as QT_*, so every QT_* variable of the test is passed on that way; font
# directories become Windows paths on drive Z:, which Wine maps to /.
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to the Wine prefix to run in}"
export WINEPREFIX
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
export QT_FORCE_STDERR_LOGGING=1 # else a program without a console logs to the debugger
while IFS='=' read -r name value; do
    case "$name" in
    QT_QPA_FONTDIR) value="Z:${value//\//\\}" ;;
    QT_*) ;;
    *) continue ;;
    esac
    export "WINE$name=$value"
done < <(env)
exec /usr/lib/wine/wine64 "$@" # where Debian's wine64 package puts it
