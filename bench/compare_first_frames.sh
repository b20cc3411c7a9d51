#!/usr/bin/env bash
# Compares the first frame of two builds of the program byte for byte: the pixels the display server
# holds once the first frame is drawn, the icon the window carries and the window's properties as
# the window system reads them. Both programs must be linked with bench/first_frame_probe.cpp
# (orvelan_first_frame in a build's bench/ folder).
#
#   bench/compare_first_frames.sh BEFORE AFTER [DISPLAY_NUMBER]
#
# Runs each program on a private Xvfb (display :DISPLAY_NUMBER, 64 unless given) and on the
# offscreen platform, several times each, and exits 0 only when every capture of AFTER is identical
# to BEFORE's. Each frame is also written as a PNG under $OUT (a temporary folder unless set), to
# look at. Needs Xvfb and xprop, xdpyinfo (Debian's xvfb and x11-utils); ImageMagick for the PNGs.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 BEFORE AFTER [DISPLAY_NUMBER]" >&2
    exit 64
fi
before=$(realpath "$1")
after=$(realpath "$2")
display=":${3:-64}"
runs=${RUNS:-3}
out=${OUT:-$(mktemp -d)}
mkdir -p "$out"

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    xdpyinfo -display "$display" >/dev/null 2>&1 && break
    sleep 0.1
done

# capture PROGRAM PLATFORM PREFIX: PREFIX.frame, PREFIX.icon and, on X, PREFIX.props.
capture() {
    local program=$1 platform=$2 prefix=$3
    coproc probe { DISPLAY=$display QT_QPA_PLATFORM=$platform ORVELAN_FIRST_FRAME_CAPTURE=$prefix \
        "$program"; }
    local line=""
    read -r -t 20 line <&"${probe[0]}" || true
    if [[ $line != first-frame-window* ]]; then
        echo "$program on $platform did not report its first frame" >&2
        return 1
    fi
    if [ "$platform" = xcb ]; then
        # The properties a window manager reads once the window is mapped; the process id, the
        # host and the time stamps differ from run to run and are left out.
        xprop -display "$display" -id "${line#first-frame-window }" WM_NAME _NET_WM_NAME \
            WM_CLASS WM_NORMAL_HINTS WM_HINTS _NET_WM_WINDOW_TYPE _MOTIF_WM_HINTS \
            _NET_WM_ICON >"$prefix.props"
    fi
    exec {probe[1]}>&-
    wait "$probe_PID"
}

status=0
for platform in xcb offscreen; do
    for run in $(seq "$runs"); do
        capture "$before" "$platform" "$out/before-$platform-$run"
        capture "$after" "$platform" "$out/after-$platform-$run"
        for part in frame icon props; do
            [ -f "$out/before-$platform-$run.$part" ] || continue
            if cmp -s "$out/before-$platform-$run.$part" "$out/after-$platform-$run.$part"; then
                echo "$platform run $run: $part identical"
            else
                echo "$platform run $run: $part DIFFERS ($out/before-$platform-$run.$part," \
                    "$out/after-$platform-$run.$part)"
                status=1
            fi
        done
    done
    if command -v convert >/dev/null; then
        for side in before after; do
            frame=$out/$side-$platform-1.frame
            size=$(head -n 1 "$frame" | tr ' ' x)
            tail -c +$(($(head -n 1 "$frame" | wc -c) + 1)) "$frame" \
                | convert -size "$size" -depth 8 bgra:- "$out/$side-$platform.png"
        done
    fi
done
echo "captures in $out"
exit $status
