#!/usr/bin/env bash
# The side windows under a real window manager: "Auto" lines them up beside the main window with
# each outer frame at its docked place, where a window hidden and shown again by its box, or
# docked again, comes back; a click on any of them hands the keyboard back to the main window,
# the user's close only hides them, and closing the main window saves which are shown, so the
# next start shows them again, minimised and restored with the main window.
#
# usage: [ZELMORA_WM=mutter|kwin|xfwm4] e2e_side_windows.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail

program=${1:?usage: e2e_side_windows.sh PROGRAM [SCREENSHOT_DIR]}
shots=${ZELMORA_SCREENSHOTS:-${2:-}}
source "$(dirname "$0")/lib.sh"

records_caption="The Best Of The Zelmora"
x_of() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^X=//p'; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
hidden() { [ -z "$(window_named "$1")" ]; }

start_display
make_game_folder
start_program
wait_for 10 test -s "$settings" || fail "no settings file after the start"
for caption in "$records_caption" Statistic Future; do
    hidden "$caption" || fail "$caption is shown at the first start"
done

# Room on the left for the records window.
xdotool windowmove --sync "$main" 300 100
xdotool windowactivate --sync "$main"
sleep 0.5

# "Auto" (0, 6960 twips, 855 x 255) docks and shows all three.
xdotool mousemove --window "$main" 28 472 click 1
wait_for 10 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^Future\$')\" ] &&
    [ -n \"\$(xdotool search --onlyvisible --name '^Statistic\$')\" ] &&
    [ -n \"\$(xdotool search --onlyvisible --name '^$records_caption\$')\" ]" ||
    fail "Auto did not show the three side windows"
rec=$(window_named "$records_caption")
stat=$(window_named Statistic)
fut=$(window_named Future)
sleep 0.5
shot side-windows-docked
if ! { [ "$(x_of "$rec")" -lt "$(x_of "$main")" ] && [ "$(x_of "$main")" -lt "$(x_of "$fut")" ] &&
    [ "$(x_of "$fut")" -lt "$(x_of "$stat")" ]; }; then
    fail "not docked records, main, future, statistics from left to right:" \
        "$(x_of "$rec") $(x_of "$main") $(x_of "$fut") $(x_of "$stat")"
fi
log "docked: records $(x_of "$rec"), main $(x_of "$main"), future $(x_of "$fut")," \
    "statistics $(x_of "$stat")"

# A click on a side window: the keyboard goes straight back to the main window.
for window in "$rec" "$stat" "$fut"; do
    xdotool mousemove --window "$window" 40 20 click 1
    # The window manager activates the clicked window first; the program answers at once, or a
    # moment later on a loaded machine.
    wait_for 5 active_is "$main" || fail "a click on $(xdotool getwindowname "$window") kept the focus"
done
log "every side window hands the focus back"

# Where "Auto" puts the outer frame of the window with caption $1: records 20 twips left of the
# main window's frame, future 20 twips right of it, statistics 40 twips beyond the future
# window's width, all with their tops level with the main window's; the gaps come to 1, 1 and 3
# pixels. A window shown anew may have a new id: each is found by its caption.
docked_frame_of() {
    local m r f
    read -r -a m <<<"$(outer_of "$main")"
    read -r -a r <<<"$(outer_of "$(window_named "$records_caption")")"
    read -r -a f <<<"$(outer_of "$(window_named Future)")"
    case "$1" in
    "$records_caption") echo $((m[0] - (r[1] - r[0]) - 1)) "${m[2]}" ;;
    Future) echo $((m[1] + 1)) "${m[2]}" ;;
    Statistic) echo $((m[1] + (f[1] - f[0]) + 3)) "${m[2]}" ;;
    esac
}
# Fails unless the outer frame of the window with caption $1 stands where docking puts it.
expect_docked() {
    local window o
    window=$(window_named "$1")
    read -r -a o <<<"$(outer_of "$window")" || fail "$1$2: no frame extents"
    [ "${o[0]} ${o[2]}" = "$(docked_frame_of "$1")" ] ||
        fail "$1$2: frame at ${o[0]} ${o[2]}, docked at $(docked_frame_of "$1")" \
            "(client area $(client_of "$window" | tr '\n' ' ')extents $(extents_of "$window"))"
}
for caption in "$records_caption" Statistic Future; do expect_docked "$caption" ""; done
log "every frame stands at its docked place"

# Hidden by its box and shown again by it, each docked window comes back with its frame where it
# was docked, not with its client area there. Boxes "Best", "Stat", "Future" at 0, 7440, 7680
# and 7200 twips.
for entry in "$records_caption:504" "Statistic:520" "Future:488"; do
    caption=${entry%:*}
    box_y=${entry#*:}
    xdotool mousemove --window "$main" 28 "$box_y" click 1
    wait_for 5 hidden "$caption" || fail "unticking its box left $caption shown"
    xdotool mousemove --window "$main" 28 "$box_y" click 1
    wait_for 10 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^$caption\$')\" ]" ||
        fail "ticking its box did not show $caption again"
    sleep 0.5
    expect_docked "$caption" " shown again by its box"
done
log "hidden and shown again by their boxes, the frames stand at their docked places"

# Hidden by their boxes and docked again by "Auto" (unticked, then ticked), the frames come back
# to the same places.
for box_y in 504 520 488; do xdotool mousemove --window "$main" 28 "$box_y" click 1; done
for caption in "$records_caption" Statistic Future; do
    wait_for 5 hidden "$caption" || fail "unticking its box left $caption shown"
done
xdotool mousemove --window "$main" 28 472 click 1
sleep 0.2
xdotool mousemove --window "$main" 28 472 click 1
for caption in "$records_caption" Statistic Future; do
    wait_for 10 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^$caption\$')\" ]" ||
        fail "Auto did not show $caption again"
done
sleep 0.5
for caption in "$records_caption" Statistic Future; do expect_docked "$caption" " docked again"; done
log "hidden and docked again, the frames stand at their docked places"

# The user's close only hides. Where the window manager allows the window no close (kwin), the
# close is refused on the way and the box hides the window.
for entry in Statistic:520 Future:488; do
    caption=${entry%:*}
    if [[ $(allowed_actions "$(window_named "$caption")" | tr '\n' ' ') == *CLOSE* ]]; then
        wmctrl -c "$caption"
    else
        xdotool mousemove --window "$main" 28 "${entry#*:}" click 1
    fi
    wait_for 5 hidden "$caption" || fail "$caption stayed on the screen after its close"
done
kill -0 "$zelmora" || fail "the program ended when a side window was closed"
log "closed by the user: Statistic and Future hidden"

# Closing the main window saves the settings with only the records window shown.
wmctrl -c "Zelmora XII VELK"
expect_ended 15 "after the main window's close"
expect_crlf "$settings"
mapfile -t lines < <(tr -d '\r' <"$settings")
if ! { [ "${#lines[@]}" -eq 8 ] && [ "${lines[2]}" = True ] && [ "${lines[5]}" = False ] &&
    [ "${lines[6]}" = False ]; }; then
    fail "settings after the close: $(od -c "$settings")"
fi
for i in 0 1 3 4 7; do
    [[ ${lines[i]} =~ ^[\ -][0-9]+\ $ ]] || fail "line $((i + 1)) of the settings: '${lines[i]}'"
done
log "settings: ${lines[*]}"

# The next start shows the records window again, and only that one; it is put away from the
# main window for the docking below.
printf '%s\r\n' "${lines[0]}" "${lines[1]}" True " 1500 " " 9000 " False False "${lines[7]}" \
    >"$settings"
start_program
wait_for 10 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^$records_caption\$')\" ]" ||
    fail "the records window is not shown again at the next start"
sleep 1
if ! hidden Statistic || ! hidden Future; then fail "a window hidden at the close is shown again"; fi
shot side-windows-restored

# Shown from the settings at the start, the records window is transient for a main window that
# is mapped: it goes with the main window when that is minimised and comes back with it, and the
# window manager offers no minimise of its own for it. (Mapped before the main window, it stayed
# on the screen under mutter and openbox, and kwin gave it a minimise box.)
wm_state() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'; }
records_window=$(window_named "$records_caption")
[[ $(allowed_actions "$records_window" | tr '\n' ' ') != *MINIMIZE* ]] ||
    fail "the records window from the settings may be minimised: $(allowed_actions "$records_window" | xargs)"
xdotool windowminimize "$main"
wait_for 10 sh -c "xprop -id $records_window WM_STATE | grep -q 'window state: Iconic'" ||
    fail "the main window minimised, the records window from the settings stays $(wm_state "$records_window")"
xdotool windowactivate "$main" 2>/dev/null || true
wait_for 10 sh -c "xprop -id $records_window WM_STATE | grep -q 'window state: Normal'" ||
    fail "the main window restored, the records window stays $(wm_state "$records_window")"
wait_for 10 sh -c "xprop -id $main WM_STATE | grep -q 'window state: Normal'" ||
    fail "the main window was not restored: $(wm_state "$main")"
log "the records window from the settings minimised and restored with the main window"

# Hidden by its box ("Best", 0, 7440 twips) and docked by "Auto", the restored records window
# comes back level with the main window: framed as at a first show, not a title bar higher.
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool mousemove --window "$main" 28 504 click 1
wait_for 5 hidden "$records_caption" || fail "unticking Best left the records window shown"
xdotool mousemove --window "$main" 28 472 click 1
wait_for 10 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^$records_caption\$')\" ]" ||
    fail "Auto did not show the records window again"
sleep 0.5
top_of() { outer_of "$1" | cut -d' ' -f3; }
for caption in "$records_caption" Statistic Future; do
    window=$(window_named "$caption")
    [ "$(top_of "$window")" = "$(top_of "$main")" ] ||
        fail "$caption's frame docked at y $(top_of "$window"), the main window's at $(top_of "$main")"
done
log "docked after a restore: all frames' tops level at $(top_of "$main")"
wmctrl -c "Zelmora XII VELK"
expect_ended 15 "after the second close"
log "passed in $((SECONDS - started)) s"
