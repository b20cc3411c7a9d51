#!/usr/bin/env bash
# Checks that every Windows program in an installed tree runs on a Windows with nothing installed:
# each .exe and .dll may import only DLLs that every Windows 10 and 11 has, or DLLs shipped in the
# same folder.
#   check_imports.sh INSTALLED_TREE
set -euo pipefail
tree=${1:?usage: $0 INSTALLED_TREE}

# Windows' own DLLs that a MinGW-built Qt program may import (msvcrt.dll is part of Windows too).
system_dlls=" advapi32 authz bcrypt comctl32 comdlg32 crypt32 d2d1 d3d11 d3d12 d3d9 dcomp dwmapi
 dwrite dxgi gdi32 imm32 kernel32 mpr msvcrt netapi32 ntdll ole32 oleaut32 setupapi shcore shell32
 shlwapi user32 userenv uxtheme version winmm winspool ws2_32 wtsapi32 "

mapfile -t programs < <(find "$tree" -type f \( -iname '*.exe' -o -iname '*.dll' \) | sort)
if [ ${#programs[@]} -eq 0 ]; then
    echo "$tree: no Windows program installed" >&2
    exit 1
fi
status=0
for program in "${programs[@]}"; do
    imports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p')
    for dll in $imports; do
        name=$(echo "${dll%.*}" | tr '[:upper:]' '[:lower:]')
        [[ " $(echo $system_dlls) " == *" $name "* ]] && continue
        [[ $name == api-ms-win-* ]] && continue
        if [ -n "$(find "$(dirname "$program")" -maxdepth 1 -iname "$dll" -print -quit)" ]; then
            continue
        fi
        echo "$program imports $dll, which is neither part of Windows nor shipped beside it" >&2
        status=1
    done
    echo "${program#"$tree"/}: $(echo $imports)"
done
exit $status
