#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the desktop finds everything there: the
# program and the schedule tool beside it, the desktop entry, the AppStream data, the icon in every
# size, the example catalogue and the licences of what the programs carry inside them (the sheet's
# face, Eigen), and that the desktop entry and the AppStream data pass their validators.
#   check_install.sh BUILD_DIR APP_ID SIZE...
set -euo pipefail
build_dir=$1 app_id=$2
shift 2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

expected=(bin/orvelan bin/orvelan-sheet "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$app_id.svg" share/doc/orvelan/wqy-microhei-copyright
    share/doc/orvelan/eigen3-copyright share/orvelan/catalogue-example.csv)
for size in "$@"; do
    expected+=("share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
status=0
for file in "${expected[@]}"; do
    if [ ! -s "$prefix/$file" ]; then
        echo "missing from the installed tree: $file"
        status=1
    fi
done
for program in orvelan orvelan-sheet; do
    [ -x "$prefix/bin/$program" ] || { echo "bin/$program is not executable"; status=1; }
done
# The schedule tool runs from where it was installed, without a display.
if ! env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/orvelan-sheet" --help >/dev/null; then
    echo "the installed orvelan-sheet does not run"
    status=1
fi
# The installed example catalogue is the example, labelled as one, and reads as a catalogue.
if ! head -c 64 "$prefix/share/orvelan/catalogue-example.csv" | grep -q '示例型录，请换用厂家样本'; then
    echo "share/orvelan/catalogue-example.csv does not say it is an example"
    status=1
fi
for size in "$@"; do
    picture=$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png
    # PNG header: width and height (big-endian) at 16 and 20, bit depth and colour type at 24.
    header=$(od -An -tu1 -j16 -N10 "$picture" | tr -s ' ')
    if [ "$header" != " 0 0 0 $size 0 0 0 $size 8 6" ]; then
        echo "${size}x$size icon is not a ${size}x$size 8-bit RGBA PNG:$header"
        status=1
    fi
done

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || status=1
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || status=1
exit $status
