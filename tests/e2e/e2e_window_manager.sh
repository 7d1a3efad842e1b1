#!/usr/bin/env bash
# The windows under a real window manager: the main window cannot be maximised (neither by the
# button openbox draws on every window nor by a request from outside), stays exactly where it
# stood and stores that place at the close; the side windows offer neither minimise nor
# maximise, so their captions keep the room of the title bar.
#
# usage: e2e_window_manager.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail

program=${1:?usage: e2e_window_manager.sh PROGRAM [SCREENSHOT_DIR]}
shots=${ZELMORA_SCREENSHOTS:-${2:-}}
source "$(dirname "$0")/lib.sh"

client_of() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'; }

start_display
make_game_folder
start_program
wait_for 10 test -s "$settings" || fail "no settings file after the start"

xdotool windowmove --sync "$main" 300 100
sleep 0.5
read -r fx fy fw fh < <(frame_of "$main")
[ "$fx $fy" = "300 100" ] || fail "the main window's frame is at $fx,$fy, not 300,100"
place=$(client_of "$main")
log "main window: frame $fx $fy $fw $fh, client $place"

# Openbox draws a maximise button on every window: the second from the right.
xdotool mousemove $((fx + fw - 28)) $((fy + 10)) click 1
sleep 1
[ "$(client_of "$main")" = "$place" ] || fail "the maximise button moved the window: $(client_of "$main")"
wmctrl -r "Zelmora XII VELK" -b add,maximized_vert,maximized_horz
sleep 1
[ "$(client_of "$main")" = "$place" ] || fail "a maximise request moved the window: $(client_of "$main")"
log "maximise by button and by request: still $place"

# The functions and decorations the window asks for: minimise and close, no maximise.
read -r mwm_flags mwm_functions mwm_decorations _ < <(xprop -id "$main" _MOTIF_WM_HINTS |
    sed 's/.*= //' | tr -d ',')
(((mwm_flags & 3) == 3)) || fail "Motif hints without functions and decorations: $mwm_flags"
(((mwm_functions & 0x38) == 0x28)) || fail "Motif functions $mwm_functions: minimise and close only"
(((mwm_decorations & 0x60) == 0x20)) || fail "Motif decorations $mwm_decorations: minimise only"
if grep -q MAXIMIZE <<<"$(allowed_actions "$main")"; then
    fail "the main window may be maximised: $(allowed_actions "$main" | tr '\n' ' ')"
fi

# "Auto" (0, 6960 twips) shows the side windows; none may be minimised or maximised.
xdotool mousemove --window "$main" 28 472 click 1
for caption in "The Best Of The Zelmora" Statistic Future; do
    wait_for 10 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^$caption\$')\" ]" ||
        fail "Auto did not show $caption"
    window=$(window_named "$caption")
    if grep -qE 'MINIMIZE|MAXIMIZE' <<<"$(allowed_actions "$window")"; then
        fail "$caption may be minimised or maximised: $(allowed_actions "$window" | tr '\n' ' ')"
    fi
done
sleep 0.5
shot window-captions
log "side windows: close box only"

# The close stores the place where the window stood all along.
wmctrl -c "Zelmora XII VELK"
expect_ended 15 "after the main window's close"
mapfile -t lines < <(tr -d '\r' <"$settings")
[ "${lines[0]} ${lines[1]}" = " $((fx * 15))   $((fy * 15)) " ] ||
    fail "stored place '${lines[0]}' '${lines[1]}', the frame stood at $fx,$fy"

# A place beyond the screen and beyond the 16 bits of X coordinates (900000 twips are 60000
# pixels): the records window comes up whole in the screen's bottom right corner, and the next
# close stores that place.
printf '%s\r\n' "${lines[0]}" "${lines[1]}" True " 900000 " " 900000 " False False " 0 " >"$settings"
start_program
caption="The Best Of The Zelmora"
wait_for 10 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^$caption\$')\" ]" ||
    fail "the records window is not shown at the start"
sleep 1
records_window=$(window_named "$caption")
read -r rx ry rw rh < <(frame_of "$records_window")
read -r _ _ screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF}
    END {print 0, 0, w, h}')
[ "$rx $ry" = "$((screen_w - rw)) $((screen_h - rh))" ] ||
    fail "the records window's frame $rx $ry $rw $rh is not in the corner of $screen_w x $screen_h"
shot window-off-screen-restored
wmctrl -c "Zelmora XII VELK"
expect_ended 15 "after the second close"
mapfile -t lines < <(tr -d '\r' <"$settings")
[ "${lines[3]} ${lines[4]}" = " $((rx * 15))   $((ry * 15)) " ] ||
    fail "stored records place '${lines[3]}' '${lines[4]}', the frame stood at $rx,$ry"
log "records window from 900000 twips: frame at $rx,$ry, stored so"
log "passed in $((SECONDS - started)) s"
