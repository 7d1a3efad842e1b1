#!/usr/bin/env bash
# The game as a screen reader hears it, over a private accessibility bus (AT-SPI) under openbox:
# with the side windows shown, figures land while the keys steer the main window, and no focus
# event goes into the statistics or the records list (the game's selection of their newest line
# is no focus change); the help page's text takes the focus with its whole text as its name; the
# well and the four pad buttons have names that say what they are; and the name box, tabbed back
# to, is labelled by "Введите Ваше имя".
#
# usage: e2e_screen_reader.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail

program=${1:?usage: e2e_screen_reader.sh PROGRAM [SCREENSHOT_DIR]}
shots=${ZELMORA_SCREENSHOTS:-${2:-}}
source "$(dirname "$0")/lib.sh"

# Debian's Python, which python3-pyatspi installs into, whatever python3 comes first on the path.
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher
for tool in dbus-daemon dbus-send "$launcher" "$python"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/setup.sh installs it)"; exit 77; }
done
"$python" -c 'import pyatspi' 2>/dev/null ||
    { echo "SKIP: python3-pyatspi is missing (scripts/setup.sh installs it)"; exit 77; }

heard=$work/heard.tsv
stop=$work/stop
# The focus events the screen reader was told of, and the tree once the watcher has stopped.
focus_events() { grep '^focus' "$heard" || true; }
nodes() { grep '^node' "$heard" || true; }

start_display
make_game_folder

# A session bus of the test's own, and on it the accessibility bus with its registry.
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" 2>"$work/dbus.log" &
pids+=($!)
wait_for 20 test -s "$work/bus" || fail "no session bus: $(cat "$work/dbus.log")"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
"$launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
pids+=($!)
# Asked only whether the launcher holds its name: a call to the bus would have it started again.
a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q 'boolean true'
}
wait_for 20 a11y_bus_up ||
    fail "no accessibility bus: $(cat "$work/at-spi.log")"
"$python" "$here/screen_reader_watch.py" zelmora "$heard" "$stop" 120 2>"$work/watch.log" &
watcher=$!
pids+=("$watcher")
wait_for 20 grep -q '^ready' "$heard" || fail "the watcher did not start: $(cat "$work/watch.log")"
log "accessibility bus and registry up, watcher listening"

# Qt speaks to the accessibility bus without asking whether a screen reader runs.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
start_program
xdotool windowmove --sync "$main" 300 100
xdotool windowactivate --sync "$main"
sleep 0.5
# "Auto" (0, 6960 twips) shows and docks the three side windows.
xdotool mousemove --window "$main" 28 472 click 1
wait_for 10 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^Statistic\$')\" ]" ||
    fail "Auto did not show the statistics"
xdotool windowactivate --sync "$main"

# "Help" (4086, 7596 twips): the first page opens as a strip and widens; then "Закрыть".
xdotool mousemove --window "$main" 272 506 click 1
wait_for 10 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^Справка\$')\" ]" ||
    fail "Help showed no page"
page=$(window_named "Справка")
sleep 1
shot screen-reader-help
xdotool mousemove --window "$page" 52 168 click 1
wait_for 10 sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^Справка\$')\" ]" ||
    fail "Закрыть did not end the tour"
xdotool windowactivate --sync "$main"

drop_until_name_dialog "$zelmora" "the game"
log "name dialog after $drops drops"
sleep 0.5
# From the name box to "Ok" and back.
xdotool key Tab
sleep 0.3
xdotool key shift+Tab
sleep 0.5
shot screen-reader-name-dialog
touch "$stop"
wait_for 20 grep -q '^done' "$heard" || fail "the watcher did not finish: $(cat "$work/watch.log")"
log "$(focus_events | wc -l) focus events heard"

# The landings were heard: the statistics list holds a line for each.
statistic_lines=$(nodes | awk -F'\t' '$2 == "list item" && $4 == "Statistic"' | wc -l)
[ "$statistic_lines" -ge "$drops" ] || fail "the statistics list has $statistic_lines lines after $drops drops"

into_lists=$(focus_events | awk -F'\t' '$4 == "Statistic" || $4 == "The Best Of The Zelmora"')
[ -z "$into_lists" ] || fail "focus events into the side windows' lists: $(echo "$into_lists" | head -n5)"
log "no focus event went into the statistics ($statistic_lines lines) or the records list"

page_focus=$(focus_events | awk -F'\t' '$4 == "Справка" && $2 == "text"' | head -n1)
[ -n "$page_focus" ] || fail "the help page's text never took the focus: $(focus_events | cut -c1-100)"
[ "$(cut -f6 <<<"$page_focus")" = yes ] || fail "the help page's text is not its name: $page_focus"
words=$(cut -f3 <<<"$page_focus" | wc -w)
[ "$words" -gt 3 ] || fail "the help page is read as \"$(cut -f3 <<<"$page_focus")\""
log "the help page is read with its whole text, $words words"

for name in "Игровое поле" "Повернуть" "Влево" "Вправо" "Бросить"; do
    nodes | awk -F'\t' -v n="$name" '$3 == n && $4 == "Zelmora XII VELK"' | grep -q . ||
        fail "no control named \"$name\" in the main window: $(nodes | head -n40)"
done
glyphs=$(nodes | awk -F'\t' '$2 == "push button" && ($3 == "^" || $3 == "<" || $3 == ">" || $3 == "V")')
[ -z "$glyphs" ] || fail "pad buttons read by their glyphs: $glyphs"
log "the well and the pad buttons are named"

name_box=$(focus_events | awk -F'\t' '$4 == "ZelmoraPro" && $2 == "text"' | tail -n1)
[ -n "$name_box" ] || fail "the name box never took the focus: $(focus_events | tail -n5)"
[ "$(cut -f5 <<<"$name_box")" = "Введите Ваше имя" ] || fail "the name box is not labelled: $name_box"
[ "$(cut -f3 <<<"$name_box")" = "Введите Ваше имя" ] || fail "the name box is not named by its label: $name_box"
log "the name box, tabbed back to, is labelled \"Введите Ваше имя\""
log "PASS"
