#!/usr/bin/env bash
# The game on a Wayland desktop, under a real weston with XWayland. Started as such a desktop
# starts programs (XDG_SESSION_TYPE=wayland, WAYLAND_DISPLAY and DISPLAY set, no QT_QPA_PLATFORM),
# it runs on X through XWayland so that its windows stand where it puts them: the stored places
# are taken, the close stores them back, "Auto" docks the side windows beside the main window, and
# the help pages open against its right edge. Where no X server answers, it starts on Wayland.
#
# Weston draws on its X11 backend inside the test's own Xvfb: its headless backend has no seat,
# so no window is ever activated, and this XWayland (22.1) dies on the first XTEST pointer event
# when the compositor offers it no pointer.
#
# usage: e2e_wayland.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail

program=${1:?usage: e2e_wayland.sh PROGRAM [SCREENSHOT_DIR]}
shots=${ZELMORA_SCREENSHOTS:-${2:-}}
for tool in weston Xwayland weston-screenshooter qtpaths6; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/setup.sh installs it)"
        exit 77
    fi
done
if [ ! -e "$(qtpaths6 --plugin-dir)/platforms/libqwayland-generic.so" ]; then
    echo "SKIP: Qt's Wayland platform is missing (scripts/setup.sh installs qt6-wayland)"
    exit 77
fi
source "$(dirname "$0")/lib.sh"

records_caption="The Best Of The Zelmora"
help_caption="Справка"
runtime=$work/runtime

# XWayland's root window holds no picture: screenshots come from the compositor itself. With a
# point x y ($2 $3), the picture is taken once that point no longer shows black: weston repaints
# the place a window left a moment after the window went.
picture() {
    mkdir -p "$work/shot"
    rm -f "$work/shot"/*.png
    (cd "$work/shot" && XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-0 \
        timeout 10 weston-screenshooter) >/dev/null 2>&1 && ls "$work/shot"/*.png
}
shot() {
    [ -n "$shots" ] || return 0
    local taken until=$((SECONDS + 10))
    while taken=$(picture) && [ -n "${2:-}" ] && [ "$SECONDS" -lt "$until" ] &&
        [ "$(convert "$taken" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')" = \
            "#000000" ]; do
        sleep 0.1
    done
    if [ -n "$taken" ]; then
        mkdir -p "$shots"
        mv "$taken" "$shots/$1.png"
    else
        log "no screenshot $1"
    fi
}

# Weston in a runtime folder of its own, drawing into the X server of start_display; its debug
# protocol lets weston-screenshooter take pictures. Sets xwayland to the X display it offers.
# Its settings are the defaults but for the close animation, which would leave a window the game
# maps anew to place it fading out where it stood, in the screenshots too.
start_weston() {
    mkdir -m 700 "$runtime"
    printf '[shell]\nclose-animation=none\n' >"$work/weston.ini"
    XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --use-pixman --xwayland \
        --socket=wayland-0 --width=1200 --height=900 --config="$work/weston.ini" --debug \
        --log="$work/weston.log" >"$work/weston.out" 2>&1 &
    pids+=($!)
    wait_for 60 grep -q 'xserver listening on display' "$work/weston.log" ||
        fail "weston offers no XWayland: $(cat "$work/weston.log" "$work/weston.out")"
    xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
    log "weston on $DISPLAY, XWayland on $xwayland"
}

# Starts the program as the session starts it, with $1 as its X display, and leaves its output
# in $2 (a file name in the work folder); $3, if given, is one more variable for it (NAME=VALUE).
start_in_session() {
    local lsan="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    (cd "$work/elsewhere" &&
        exec env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" XDG_SESSION_TYPE=wayland \
            WAYLAND_DISPLAY=wayland-0 DISPLAY="$1" SDL_AUDIODRIVER=dummy LSAN_OPTIONS="$lsan" \
            ${3:+"$3"} "$game/$(basename "$program")") >"$work/$2" 2>&1 &
    zelmora=$!
    pids+=("$zelmora")
}

# Waits for the main window on XWayland: the program runs on X, and on nothing else.
wait_for_main_window() {
    main=
    local until=$((SECONDS + 30))
    while [ -z "$main" ]; do
        kill -0 "$zelmora" 2>/dev/null || fail "the program ended before its window appeared"
        [ "$SECONDS" -lt "$until" ] || fail "no main window on XWayland"
        if grep -q 'platforms/libqwayland' "/proc/$zelmora/maps" 2>/dev/null; then
            fail "the program runs on Wayland, not on XWayland"
        fi
        main=$(timeout 1 xdotool search --sync --onlyvisible --name '^Zelmora XII VELK$' |
            head -n1 || true)
    done
    [ "$(xprop -id "$main" _NET_WM_PID | sed 's/.*= //')" = "$zelmora" ] ||
        fail "the main window on XWayland is another program's"
    grep -q 'platforms/libqxcb\.so' "/proc/$zelmora/maps" || fail "Qt's xcb platform is not loaded"
    if grep -q 'platforms/libqwayland' "/proc/$zelmora/maps"; then
        fail "Qt's Wayland platform is loaded beside xcb"
    fi
    log "program $zelmora runs on xcb, main window $main"
}

# A window's client area on the screen: "left top width height".
client_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# The window's frame stands at the place x y ($2 $3): its client area lies right of and below
# that corner by no more than the window manager's frame around it.
expect_framed_at() {
    local cx cy fx fy
    read -r cx cy _ _ < <(client_of "$1")
    read -r fx fy _ _ < <(frame_of "$1")
    if ! ((cx >= $2 && cx - $2 <= cx - fx && cy >= $3 && cy - $3 <= cy - fy)); then
        fail "$4: client area at $cx,$cy in a frame from $fx,$fy; its place is $2,$3"
    fi
    log "$4: framed at $2,$3 (client area at $cx,$cy)"
}

# Window $2 stands just right of window $1, tops level (or bottoms, with $4 "bottoms"): between
# their client areas there is room for the two frames' facing edges and the docking gap of a
# pixel or two, no more. The frames are alike, so level frames have level client areas.
expect_beside() {
    local lx ly lw lh rx ry rh lfx lfw rfx
    read -r lx ly lw lh < <(client_of "$1")
    read -r rx ry _ rh < <(client_of "$2")
    read -r lfx _ lfw _ < <(frame_of "$1")
    read -r rfx _ _ _ < <(frame_of "$2")
    local gap=$((rx - lx - lw)) room=$((lfx + lfw - lx - lw + rx - rfx + 2)) level=$((ry == ly))
    [ "${4:-tops}" = tops ] || level=$((ry + rh == ly + lh))
    if ! ((gap >= 0 && gap <= room && level)); then
        fail "$3 not docked: client areas at $lx,$ly (${lw}x$lh) and $rx,$ry (height $rh)," \
            "gap $gap of at most $room, ${4:-tops} level"
    fi
}

# The visible help page other than $1, once it has widened to show its buttons whole ("Далее"
# ends at 3372 twips, 225 px).
page_other_than() {
    local w width
    w=$(window_named "$help_caption")
    [ -n "$w" ] && [ "$w" != "$1" ] || return 1
    read -r _ _ width _ < <(client_of "$w")
    [ "$width" -ge 225 ] || return 1
    echo "$w"
}

# "Exit": 732 x 312 twips from (5160, 7440).
main_exit() { xdotool mousemove --window "$main" 368 506 click 1; }

start_display
start_weston
export DISPLAY=$xwayland
make_game_folder

# 1. The main window comes up at its stored place (400, 100 pixels), and the close stores it back.
printf '%s\r\n' " 6000 " " 1500 " False False False " 0 " >"$settings"
start_in_session "$DISPLAY" zelmora-1.log
wait_for_main_window
expect_framed_at "$main" 400 100 "the main window"
main_exit
expect_ended 15 "after Exit"
mapfile -t lines < <(tr -d '\r' <"$settings")
[ "${lines[0]}|${lines[1]}" = " 6000 | 1500 " ] ||
    fail "the close stored the main window at '${lines[0]}' '${lines[1]}', not at 6000 1500"
log "stored back: ${lines[0]} ${lines[1]}"

# 2. A side window shown at the start comes up at its stored place (100, 600 pixels); "Auto"
# docks all three beside the main window, and the help tour's pages stand against its right
# edge, bottoms level, each page a window of its own mapped there anew; a game to its end brings
# the two dialogs up centred on the main window.
printf '%s\r\n' " 6000 " " 1500 " True " 1500 " " 9000 " False False " 0 " >"$settings"
start_in_session "$DISPLAY" zelmora-2.log
wait_for_main_window
wait_for 10 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^$records_caption\$')\" ]" ||
    fail "the records window is not shown at the start"
sleep 0.5
expect_framed_at "$(window_named "$records_caption")" 100 600 "the records window"
xdotool mousemove --window "$main" 28 472 click 1  # "Auto" (0, 6960 twips)
wait_for 10 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^Future\$')\" ] &&
    [ -n \"\$(xdotool search --onlyvisible --name '^Statistic\$')\" ]" ||
    fail "Auto did not show the side windows"
sleep 0.5
shot weston-xwayland-docked 110 640  # in the records list where it stood before "Auto"
expect_beside "$(window_named "$records_caption")" "$main" "records and main"
expect_beside "$main" "$(window_named Future)" "main and future"
expect_beside "$(window_named Future)" "$(window_named Statistic)" "future and statistics"
log "docked: records, main, future, statistics from left to right, tops level"
xdotool mousemove --window "$main" 272 506 click 1  # "Help" (3000 + 720, 7200 + 240 twips)
page=
for n in 1 2; do
    previous=$page
    wait_for 10 page_other_than "$previous" || fail "help page $n did not open"
    page=$(page_other_than "$previous")
    expect_beside "$main" "$page" "help page $n" bottoms
    [ -z "$previous" ] || [ "$(client_of "$page" | cut -d' ' -f1,2)" = "$first" ] ||
        fail "help page $n at $(client_of "$page"), page 1 at $first"
    first=$(client_of "$page" | cut -d' ' -f1,2)
    # "Далее" at 2040, 2400 twips on page 1; "Закрыть" at 120, 2400 on page 2.
    if [ "$n" -eq 1 ]; then xdotool mousemove --window "$page" 180 168 click 1; fi
done
log "help pages 1 and 2 against the main window's right edge, bottoms level"
xdotool mousemove --window "$page" 52 168 click 1
wait_for 10 sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^$help_caption\$')\" ]" ||
    fail "Закрыть did not end the tour"

# The name dialog and the game-over question come up centred on the main window: weston frames
# them as it frames the main window, so their client areas' centres meet too.
expect_centred() {
    local mx my mw mh dx dy dw dh
    read -r mx my mw mh < <(client_of "$main")
    read -r dx dy dw dh < <(client_of "$1")
    local ox=$(((2 * dx + dw) - (2 * mx + mw))) oy=$(((2 * dy + dh) - (2 * my + mh)))
    if ! ((ox >= -2 && ox <= 2 && oy >= -2 && oy <= 2)); then
        fail "$2 at $dx,$dy (${dw}x$dh), not centred on the main window at $mx,$my (${mw}x$mh)"
    fi
    log "$2 centred on the main window"
}
xdotool mousemove --window "$main" 200 200 click 1
drop_until_name_dialog "$zelmora" "the program"
sleep 0.5
expect_centred "$dialog" "the name dialog"
shot weston-xwayland-name-dialog
xdotool windowactivate "$dialog" 2>/dev/null || true
xdotool key Return
wait_for 10 sh -c "xdotool search --onlyvisible --name '^ZelmoraPro\$' | grep -qvx '$dialog'" ||
    fail "no game-over question after the name"
question=$(xdotool search --onlyvisible --name '^ZelmoraPro$' | grep -vx "$dialog" | head -n1)
sleep 0.5
expect_centred "$question" "the game-over question"
xdotool mousemove --window "$question" 150 70 click 1  # "Нет" (1440, 840 twips)
expect_ended 15 "after Нет"

# 3. With no X server answering at the display offered, the game starts on Wayland: its main
# window becomes a toplevel with its caption and gets a painted buffer (the client's own log).
for ((n = 100; ; n++)); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
done
start_in_session ":$n" wayland-client.log WAYLAND_DEBUG=client
painted() {
    sed -n '/set_title("Zelmora XII VELK")/,$p' "$work/wayland-client.log" |
        grep 'attach(wl_buffer@' >/dev/null
}
wait_for 30 painted || fail "no painted Wayland toplevel for the main window:" \
    "$(grep -v '^\[' "$work/wayland-client.log" | head -n 20)"
grep -q 'platforms/libqwayland' "/proc/$zelmora/maps" || fail "Qt's Wayland platform is not loaded"
log "no X server at :$n: the program runs on Wayland"
log "passed in $((SECONDS - started)) s"
