#!/usr/bin/env bash
# The help tour under a real window manager. "Help" opens a page beside the main window with
# the records list lit red; "Далее", clicked for real, walks all 35 pages, each a window of its
# own standing 20 twips right of the main window with the bottoms level and widened to 3600
# twips; the well is lit blue on its page. The game goes on beneath every page, and after the
# last one "Help" is unticked: the next click starts a new tour, which the close box ends. A
# game that ends under a page closes it; "Да" goes on with the tour, "Нет" ends the program.
#
# usage: e2e_help.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail

program=${1:?usage: e2e_help.sh PROGRAM [SCREENSHOT_DIR]}
shots=${ZELMORA_SCREENSHOTS:-${2:-}}
source "$(dirname "$0")/lib.sh"

help_caption="Справка"
pages=35
well_page=17  # the records page, then picZelmora is the 16th control

# The colour of a screen pixel as #RRGGBB.
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-F]\{6\}'
}
# A picture of the main window's client area, as a checksum.
main_picture() {
    local c
    mapfile -t c < <(client_of "$main")
    import -window root -crop "${c[2]}x${c[3]}+${c[0]}+${c[1]}" rgb:- 2>/dev/null | md5sum
}
# The page on the screen other than $1, once it has widened to its full 3600 twips (240 px).
page_shown() {
    local w o
    w=$(window_named "$help_caption")
    [ -n "$w" ] && [ "$w" != "$1" ] || return 1
    read -r -a o <<<"$(outer_of "$w")" || return 1
    [ $((o[1] - o[0])) -eq 240 ] || return 1
    echo "$w"
}
wait_page() {
    local until=$((SECONDS + 10)) w=
    while ! w=$(page_shown "$1"); do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.05
    done
    echo "$w"
}
# The main window's picture changes within a few seconds: the time bonus counts down, and the
# figure falls a row every 150 ticks, 2.3 s, at the first level.
game_goes_on() {
    local before until=$((SECONDS + 8))
    before=$(main_picture)
    while [ "$(main_picture)" = "$before" ]; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.2
    done
}
click_main() { xdotool mousemove --window "$main" "$1" "$2" click 1; }

start_display
make_game_folder
start_program

# Room on the left for the records window; "Auto" (0, 6960 twips) docks all three side windows.
xdotool windowmove --sync "$main" 300 100
xdotool windowactivate --sync "$main"
sleep 0.5
click_main 28 472
wait_for 10 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^The Best Of The Zelmora\$')\" ]" ||
    fail "Auto did not show the records window"
records=$(window_named "The Best Of The Zelmora")
sleep 0.5
mapfile -t rec < <(client_of "$records")
list_x=$((rec[0] + rec[2] - 10))
list_y=$((rec[1] + rec[3] - 10))
[ "$(pixel "$list_x" "$list_y")" = "#000000" ] || fail "the records list is not black at the start"
mapfile -t mc < <(client_of "$main")
# The middle of an empty cell half way down the well, away from its grid lines: the well stands
# at 120, 100 twips, 233 x 433 px with a 2 px border, and has 3760 x 7760 units of 250 a cell.
well_x=$((mc[0] + 8 + 2 + (9 * 250 + 125) * 229 / 3760))
well_y=$((mc[1] + 7 + 2 + (16 * 250 + 125) * 429 / 7760))

# "Help" (3000 + 720, 7200 + 240 twips in the menu frame) starts the tour.
click_main 272 506
previous=
for ((page = 1; page <= pages; page++)); do
    help=$(wait_page "$previous") || fail "page $page did not open and widen"
    read -r -a h <<<"$(outer_of "$help")"
    read -r -a m <<<"$(outer_of "$main")"
    [ "${h[0]}" -eq $((m[1] + 1)) ] || fail "page $page: left edge ${h[0]}, main window's right ${m[1]} (page's client area $(client_of "$help" | tr '\n' ' ')extents $(extents_of "$help"))"
    [ "${h[3]}" -eq "${m[3]}" ] || fail "page $page: bottom ${h[3]}, main window's ${m[3]}"
    if [ "$page" -eq 1 ]; then
        [ "$(pixel "$list_x" "$list_y")" = "#FF0000" ] || fail "the records list is not lit red: $(pixel "$list_x" "$list_y") at $list_x $list_y"
        game_goes_on || fail "the game stands still under a page"
        shot help-records
    elif [ "$page" -eq 2 ]; then
        [ "$(pixel "$list_x" "$list_y")" = "#000000" ] || fail "the records list stayed red"
    elif [ "$page" -eq "$well_page" ]; then
        [ "$(pixel "$well_x" "$well_y")" = "#0000FF" ] || fail "the well is not lit blue on its page"
        shot help-control
    elif [ "$page" -eq $((well_page + 1)) ]; then
        [ "$(pixel "$well_x" "$well_y")" = "#000000" ] || fail "the well is not black after its page"
    fi
    # "Далее" at 2040, 2400 twips, 1332 x 252.
    xdotool mousemove --window "$help" 180 168 click 1
    previous=$help
done
log "$pages pages walked with Далее"
sleep 1.5
[ -z "$(window_named "$help_caption")" ] || fail "a page after the last one"
kill -0 "$zelmora" 2>/dev/null || fail "the program ended during the tour"
game_goes_on || fail "the game stands still after the tour"

# "Help" is unticked again: a click starts a new tour, and its close box ends it at once.
click_main 272 506
help=$(wait_page "") || fail "a second click on Help opened no page"
wmctrl -c "$help_caption"
wait_for 5 sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^$help_caption\$')\" ]" ||
    fail "the close box did not close the page"
sleep 1.5
[ -z "$(window_named "$help_caption")" ] || fail "the tour went on after the close box"
click_main 272 506
help=$(wait_page "") || fail "Help stayed ticked after the close box"
# "Закрыть" at 120, 2400 twips.
xdotool mousemove --window "$help" 52 168 click 1
sleep 1.5
[ -z "$(window_named "$help_caption")" ] || fail "the tour went on after Закрыть"
log "the close box and Закрыть end a tour; Help is unticked after each"

# A game that ends under a page: drops pile the figures up to row 7 of the well, then a tour
# starts and the next landings end the game. The page closes before the name is asked; after
# "Да" the tour goes on with its next page, after "Нет" the program ends cleanly.
cell_x() { echo $((mc[0] + 8 + 2 + ($1 * 250 + 125) * 229 / 3760)); }
cell_y() { echo $((mc[1] + 7 + 2 + ($1 * 250 + 125) * 429 / 7760)); }
stack_high() {
    local column
    for column in 4 5 6 7 8; do
        [ "$(pixel "$(cell_x "$column")" "$(cell_y 7)")" = "#000000" ] || return 0
    done
    return 1
}
game_over_under_a_page() {
    local drops=0
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    while ! stack_high; do
        [ "$drops" -lt 60 ] || fail "the figures do not pile up"
        xdotool key Down
        drops=$((drops + 1))
        sleep 0.6
    done
    [ -z "$(window_named ZelmoraPro)" ] || fail "the game ended before the tour"
    click_main 272 506
    wait_page "" >/dev/null || fail "no page for the game over"
    wait_for 120 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^ZelmoraPro\$')\" ]" ||
        fail "the game did not end under the page"
    [ -z "$(window_named "$help_caption")" ] || fail "the page stayed open at the game over"
    log "game over under a page after $drops drops; the page closed"
    local dialog
    dialog=$(window_named ZelmoraPro)
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    xdotool key Return
    wait_for 10 sh -c "xdotool search --onlyvisible --name '^ZelmoraPro\$' | grep -qvx '$dialog'" ||
        fail "no game-over question after the name"
    question=$(xdotool search --onlyvisible --name '^ZelmoraPro$' | grep -vx "$dialog" | head -n1)
    xdotool windowactivate --sync "$question" 2>/dev/null || true
}

game_over_under_a_page
xdotool key space  # "Да" has the focus
help=$(wait_page "") || fail "the tour did not go on after Да"
xdotool mousemove --window "$help" 52 168 click 1
log "after Да the tour went on"

game_over_under_a_page
xdotool key Tab
sleep 0.2
xdotool key space  # "Нет"
expect_ended 15 "after Нет with a tour running"
log "passed in $((SECONDS - started)) s"
