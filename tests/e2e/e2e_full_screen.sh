#!/usr/bin/env bash
# The main window has no maximised or full-screen state: when the window manager gives it one
# anyway (the player's shortcut for full screen, which openbox and xfwm4 both carry out), the
# game undoes it and the window comes back to where it stood, at its own size. xfwm4 widens the
# window before it moves it to the top left and says it is full screen.
#
# usage: e2e_full_screen.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail

program=${1:?usage: e2e_full_screen.sh PROGRAM [SCREENSHOT_DIR]}
shots=${ZELMORA_SCREENSHOTS:-${2:-}}
source "$(dirname "$0")/lib.sh"
command -v xev >/dev/null || { echo "SKIP: xev is missing (scripts/setup.sh installs it)"; exit 77; }

start_display
make_game_folder
start_program
xdotool windowmove --sync "$main" 300 200
xdotool windowactivate --sync "$main"
sleep 0.5
mapfile -t before < <(client_of "$main")
log "client area at ${before[*]}"

for request in fullscreen maximized_vert,maximized_horz; do
    # What the window manager did to the window, as the window hears it.
    xev -id "$main" -event structure >"$work/events-$request" 2>&1 &
    xev=$!
    pids+=("$xev")
    sleep 0.3
    wmctrl -i -r "$main" -b "add,$request"
    # The window manager acts within moments and the game answers at once; then it must rest.
    sleep 1.5
    kill "$xev" 2>/dev/null || true
    mapfile -t after < <(client_of "$main")
    state=$(xprop -id "$main" _NET_WM_STATE)
    acted=no
    grep -q "ConfigureNotify" "$work/events-$request" && acted=yes
    log "$request: the window manager moved or resized the window: $acted; now at ${after[*]}, $state"
    case "$state" in
    *FULLSCREEN* | *MAXIMIZED*) fail "$request: the window stays so: $state" ;;
    esac
    [ "${after[*]}" = "${before[*]}" ] ||
        { shot "failure-full-screen"; fail "$request: the window came back at ${after[*]}, not ${before[*]}"; }
done
# Under both window managers full screen is carried out: the test saw the undo, not a refusal.
grep -q "ConfigureNotify" "$work/events-fullscreen" || fail "the window manager did not make the window full screen"
log "PASS"
