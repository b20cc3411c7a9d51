#!/usr/bin/env bash
# Builds the Debian package from the build directory and checks its control fields and contents:
# library dependencies read off the binary, the platform plugins, a recommended CJK font, and the
# files that the desktop needs.
#   check_package.sh BUILD_DIR VERSION APP_ID
set -euo pipefail
build_dir=$(cd "$1" && pwd) version=$2 app_id=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build_dir" && cpack -G DEB -B "$work" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
package=$(ls "$work"/orvelan_"$version"_*.deb)

status=0
field() { dpkg-deb --field "$package" "$1"; }
contains() {
    if ! grep -qE -- "$3" <<<"$2"; then
        echo "$1 lacks $3: $2"
        status=1
    fi
}
depends=$(field Depends)
contains Depends "$depends" '(^|, )libqt6widgets6 \(>= '
contains Depends "$depends" '(^|, )libc6 \(>= '
contains Depends "$depends" '(^|, )qt6-qpa-plugins($|,)'
contains Recommends "$(field Recommends)" '(^|, )fonts-noto-cjk($|,)'
contains Version "$(field Version)" "^$version\$"

files=$(dpkg-deb --contents "$package")
for file in ./usr/bin/orvelan ./usr/bin/orvelan-sheet "./usr/share/applications/$app_id.desktop" \
    "./usr/share/metainfo/$app_id.metainfo.xml" "./usr/share/icons/hicolor/16x16/apps/$app_id.png"; do
    contains contents "$files" " $file\$"
done
exit $status
