#!/usr/bin/env bash
# The demo on a real X server: with the game paused nothing moves in the well until "Demo" is
# ticked by a click; then the figure moves by itself although the game stays paused. Unticked,
# the well stands still again. After the pause is released, the demo moves the falling figure
# and drops figures until some have landed.
#
# usage: e2e_demo.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail

program=${1:?usage: e2e_demo.sh PROGRAM [SCREENSHOT_DIR]}
shots=${ZELMORA_SCREENSHOTS:-${2:-}}
source "$(dirname "$0")/lib.sh"

# Places in the main window's client area, in pixels: the well's picture (120, 100 twips,
# 3495 x 6495) and, in the menu frame at 3000, 7200, the boxes "Pause" (0, 240) and
# "Demo" (1440, 240), 732 x 312 each.
well_crop=233x433+8+7
click_pause() { xdotool mousemove --window "$main" 224 506 click 1; }
click_demo() { xdotool mousemove --window "$main" 320 506 click 1; }

# The well as it shows now, saved as $1.
grab_well() { import -window "$main" -crop "$well_crop" +repage "$work/$1.png"; }
same_well() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = 0 ]; }
# The box around the falling figure's cells (their cyan border): WxH+X+Y.
figure_box() { convert "$work/$1.png" -fill black +opaque '#00FFFF' -format '%@' info: 2>/dev/null; }
box_x() { local b=${1#*+}; echo "${b%%+*}"; }
# A sideways move shifts the box and keeps its size; a turn changes its size.
sideways() { [ "${1%%+*}" = "${2%%+*}" ] && [ "$(box_x "$1")" != "$(box_x "$2")" ]; }
# Fixed cells are yellow: the box around them changes when a figure lands.
fixed_box() { convert "$work/$1.png" -fill black +opaque '#FFFF00' -format '%@' info: 2>/dev/null; }

start_display
make_game_folder
start_program
xdotool windowactivate --sync "$main" 2>/dev/null || true
sleep 0.5

# Paused, the well stands still: at level 0 the figure would fall a row every 2.3 s.
click_pause
sleep 0.5
grab_well paused
sleep 3
grab_well paused-later
same_well paused paused-later || fail "the well changed while paused without the demo"
start_box=$(figure_box paused)
log "paused; the figure's box is $start_box"

# Demo on: the figure moves sideways by itself.
click_demo
last=$start_box
moved=
for i in $(seq 1 100); do
    sleep 0.1
    grab_well "demo-$i"
    box=$(figure_box "demo-$i")
    if sideways "$last" "$box"; then
        moved="$last -> $box"
        break
    fi
    last=$box
done
[ -n "$moved" ] || fail "with Demo ticked the paused figure did not move sideways in 10 s"
log "the demo moved the paused figure: $moved"
sleep 2
shot demo-paused

# Demo off: the well stands still again, still paused.
click_demo
sleep 0.5
grab_well stopped
sleep 3
grab_well stopped-later
same_well stopped stopped-later || fail "the well changed after Demo was unticked"
log "Demo unticked: nothing moves"

# Running with the demo on: the figure moves sideways, and a figure lands well before gravity
# alone could bring it down the 31 rows (over 70 s at level 0): the demo drops it.
click_pause
click_demo
sleep 0.5
grab_well running
last=$(figure_box running)
moved=
landed=
until=$((SECONDS + 60))
while [ -z "$moved" ] || [ -z "$landed" ]; do
    [ "$SECONDS" -lt "$until" ] || fail "the running demo: sideways '$moved', landed '$landed'"
    kill -0 "$zelmora" 2>/dev/null || fail "the program ended during the demo"
    sleep 0.2
    grab_well now
    box=$(figure_box now)
    if sideways "$last" "$box"; then moved="$last -> $box"; fi
    last=$box
    if [ "$(fixed_box now)" != "$(fixed_box running)" ]; then landed=$(fixed_box now); fi
done
log "running: the figure moved sideways ($moved), fixed cells now $landed"
shot demo-running

wmctrl -c "Zelmora XII VELK"
expect_ended 15 "after the main window's close"
log "passed in $((SECONDS - started)) s"
