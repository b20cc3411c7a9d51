# Sourced by the checks of the Windows packages: a private X display, throwaway Wine prefixes, and
# the start-up check of the real orvelan.exe as a user sees it.
#   start_display NUMBER WORK_DIR    Xvfb on :NUMBER (or the next free one) until the script ends
#   new_prefix DIR                   a fresh Wine prefix in DIR (WINEPREFIX points at it)
#   check_start_up EXE WORK_DIR      the window appears titled "Orvelan", a click on 计算 fills the
#                                    result fields (W0 reads 3323), closing it ends it with status 0
#   check_opens_schedule EXE CSV WORK_DIR
#                                    EXE started with the schedule CSV (a Windows path) as "Open
#                                    with" starts it: the main window and then the schedule window,
#                                    titled with the file's name; closing both ends it with status 0

WINE64=/usr/lib/wine/wine64 # where Debian's wine64 package puts its programs
WINESERVER=/usr/lib/wine/wineserver
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all # no Mono or Gecko download, no chatter
project=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

display_pid=
stop_session()
{
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        "$WINESERVER" --kill 2>/dev/null || true
    fi
    if [ -n "$display_pid" ]; then
        kill "$display_pid" 2>/dev/null || true
    fi
}
trap stop_session EXIT

start_display()
{
    # The first display from NUMBER to :79 that is free: another session on this machine, or in a
    # chroot, which shares the abstract X sockets but not /tmp, may hold one. A display counts as
    # ours only once our Xvfb answers and is still running: one that lost the race for the socket
    # exits at once, while another server answers in its place.
    local number
    for number in $(seq "$1" 79); do
        [ -e "/tmp/.X$number-lock" ] && continue
        grep -q "/tmp/.X11-unix/X$number\$" /proc/net/unix && continue
        Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >"$2/xvfb.log" 2>&1 &
        display_pid=$!
        export DISPLAY=:$number
        for _ in $(seq 100); do
            kill -0 "$display_pid" 2>/dev/null || break
            if xdpyinfo >/dev/null 2>&1; then
                sleep 0.5
                kill -0 "$display_pid" 2>/dev/null && return 0
                break
            fi
            sleep 0.1
        done
        kill "$display_pid" 2>/dev/null || true
        display_pid=
    done
    fail "no free X display from :$1 to :79 ($(cat "$2/xvfb.log"))"
}

new_prefix()
{
    rm -rf "$1"
    export WINEPREFIX=$1
    "$WINE64" wineboot --init >/dev/null 2>&1 || fail "wineboot could not create $1"
    "$WINESERVER" --wait
}

# Where the layout table puts a control, as "left top width height": its row in app/layout.cpp,
# found by what the row begins with, the control's name (u"按钮1") or the quantity whose field it
# is (box(W1)).
rect_of()
{
    grep -F "{ $1," "$project/app/layout.cpp" | awk -F, '{ print $3, $4, $5, $6 }' | tr -s ' '
}

# The number of pixels in which two screenshots differ inside a rectangle.
pixels_changed()
{
    local x=$3 y=$4 w=$5 h=$6
    compare -metric AE "$1[${w}x${h}+${x}+${y}]" "$2[${w}x${h}+${x}+${y}]" null: 2>&1 || true
}

check_start_up()
{
    local exe=$1 work=$2
    "$WINE64" "$exe" >"$work/program.log" 2>&1 &
    local pid=$!
    local window
    window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Orvelan$' | head -n 1) \
        || fail "no window titled Orvelan appeared for $exe"
    # The first frame is on screen once the first input box shows its light magenta.
    read -r left top width height < <(rect_of "box(W1)")
    local painted=
    for _ in $(seq 120); do
        import -window "$window" "$work/before.png"
        [ "$(convert "$work/before.png" -format "%[pixel:p{$((left + width - 4)),$((top + height / 2))}]" info:)" \
            = "srgb(255,168,255)" ] && painted=1 && break
        sleep 0.5
    done
    [ -n "$painted" ] || fail "the window never showed its first frame (see $work/before.png)"

    read -r left top width height < <(rect_of "u\"按钮1\"")
    xdotool mousemove --window "$window" $((left + width / 2)) $((top + height / 2)) click 1
    mapfile -t results < <(grep -F '&resultLabelStyle' "$project/app/layout.cpp" | awk -F, '{ print $3, $4, $5, $6 }')
    [ ${#results[@]} -eq 8 ] || fail "expected 8 result labels in the layout, found ${#results[@]}"
    local blank=
    for _ in $(seq 60); do
        import -window "$window" "$work/after.png"
        blank=
        for rect in "${results[@]}"; do
            read -r left top width height <<<"$rect"
            [ "$(pixels_changed "$work/before.png" "$work/after.png" "$left" "$top" "$width" "$height")" -gt 0 ] \
                || blank="$blank ($rect)"
        done
        [ -z "$blank" ] && break
        sleep 0.5
    done
    [ -z "$blank" ] || fail "result fields at$blank stayed blank after 计算 (see $work/after.png)"

    # W0 is an edit box: its text can be copied out through the clipboard.
    read -r left top width height < <(rect_of "box(W0)")
    xdotool mousemove --window "$window" $((left + width / 2)) $((top + height / 2)) click 1
    xdotool key ctrl+a ctrl+c
    local total=
    for _ in $(seq 20); do
        total=$(xclip -o -selection clipboard 2>/dev/null || true)
        [ -n "$total" ] && break
        sleep 0.5
    done
    [ "$total" = 3323 ] || fail "W0 reads '$total' after 计算, not 3323"

    xdotool windowfocus --sync "$window" key alt+F4 # closed the way the title bar's × closes it
    local status=0
    timeout 60 tail --pid="$pid" -f /dev/null || fail "$exe still runs a minute after its window was closed"
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "$exe ended with status $status"
    echo "started $exe: window Orvelan, 计算 filled the 8 result labels and W0 = 3323, closed with status 0"
}

check_opens_schedule()
{
    local exe=$1 schedule=$2 work=$3
    "$WINE64" "$exe" "$schedule" >"$work/schedule.log" 2>&1 &
    local pid=$!
    local main window
    main=$(timeout 120 xdotool search --sync --onlyvisible --name '^Orvelan$' | head -n 1) \
        || fail "no window titled Orvelan appeared for $exe $schedule"
    # The file's name with the title's " - 水泵表" after it, matched on its ASCII part.
    local name=${schedule##*\\}
    window=$(timeout 120 xdotool search --sync --onlyvisible --name "^${name//./\\.} - " | head -n 1) \
        || fail "$exe $schedule showed no schedule window titled $name"
    sleep 2 # its rows judged and drawn, for the picture
    import -window "$window" "$work/schedule.png"
    xdotool windowfocus --sync "$window" key ctrl+w # 关闭: nothing edited, so nothing is asked
    xdotool windowfocus --sync "$main" key alt+F4
    local status=0
    timeout 60 tail --pid="$pid" -f /dev/null || fail "$exe still runs a minute after its windows were closed"
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "$exe $schedule ended with status $status"
    echo "started $exe $schedule: the schedule window $name opened beside the main window (see $work/schedule.png)"
}
