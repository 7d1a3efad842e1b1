#!/usr/bin/env bash
# One whole game on a real X server: the program starts in a fresh folder, figures are dropped
# with the Down key until the game is over, a name goes into the records table and "Нет" ends
# the program. Then the records file is checked byte for byte, and the settings file written at
# the start must be untouched, because that way out does not save the settings.
#
# usage: e2e_game.sh PROGRAM [SCREENSHOT_DIR]
#   PROGRAM         the built executable; its folder holds the sound folder beside it
#   SCREENSHOT_DIR  where the screenshots go (ZELMORA_SCREENSHOTS overrides it)
set -euo pipefail

program=${1:?usage: e2e_game.sh PROGRAM [SCREENSHOT_DIR]}
shots=${ZELMORA_SCREENSHOTS:-${2:-}}
name=${ZELMORA_E2E_NAME:-"Вася Bot"}  # a blank and Cyrillic letters, 8 characters
source "$(dirname "$0")/lib.sh"

start_display
# Before the program starts, so that it reads the map once and xdotool never has to change it.
keys_for "$name"
make_game_folder
start_program
# Read whole before it is searched: a search that stops at the first match would cut the long
# property's writer off, and the pipe would fail.
icon=$(xprop -id "$main" _NET_WM_ICON)
[[ $icon == *'Icon (64 x 64)'* ]] || fail "the main window has no icon"

# The first start writes a fresh records table and the current settings.
wait_for 10 test -s "$settings" || fail "no settings file after the start"
wait_for 10 test -s "$records" || fail "no records file after the start"
[ "$(od -An -c "$records" | tr -s ' \n' ' ')" = " T a v i k \r \n 0 \r \n " ] ||
    fail "fresh records file: $(od -c "$records")"
expect_crlf "$settings"
settings_sum=$(sha256sum <"$settings")
settings_time=$(stat -c %y "$settings")
log "settings file: $(wc -l <"$settings") lines"
if [ -n "$(ls -A "$work/elsewhere")" ]; then
    fail "files written to the starting folder: $(ls "$work/elsewhere")"
fi

sleep 1
shot main-start

# The main window must have the keyboard for the arrows to steer.
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"

drop_until_name_dialog "$zelmora" "the program" shot main-midgame
log "game over after $drops drops: name dialog $dialog"
sleep 0.5
shot name-dialog

# Each question stands with its frame centred on the main window's frame (within the pixel an
# odd difference of the sizes leaves) and offers neither minimise nor maximise.
expect_dialog_look() {
    local x y w h mx my mw mh
    read -r x y w h < <(frame_of "$1")
    read -r mx my mw mh < <(frame_of "$main")
    local dx=$((2 * x + w - 2 * mx - mw)) dy=$((2 * y + h - 2 * my - mh))
    if [ "${dx#-}" -gt 1 ] || [ "${dy#-}" -gt 1 ]; then
        fail "$2 not centred: frame $x $y $w $h on the main window's $mx $my $mw $mh"
    fi
    if grep -qE 'MINIMIZE|MAXIMIZE' <<<"$(allowed_actions "$1")"; then
        fail "$2 may be minimised or maximised: $(allowed_actions "$1" | tr '\n' ' ')"
    fi
    log "$2: frame $x $y $w $h centred on $mx $my $mw $mh"
}
expect_dialog_look "$dialog" "the name dialog"

# The preset name is selected, so the typed one replaces it; every letter has its own key
# (keys_for above). Enter is Ok.
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool type --delay 50 "$name"
xdotool key Return
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^ZelmoraPro$' | grep -qx '$dialog'" ||
    fail "the name dialog did not close on Enter"

wait_for 10 sh -c "xdotool search --onlyvisible --name '^ZelmoraPro$' | grep -qvx '$dialog'" ||
    fail "no game-over question after the name"
question=$(xdotool search --onlyvisible --name '^ZelmoraPro$' | grep -vx "$dialog" | head -n1)
log "game-over question $question"
sleep 0.5
shot game-over
expect_dialog_look "$question" "the game-over question"

# "Да" has the focus; Tab moves it to "Нет", space presses it.
xdotool windowactivate --sync "$question" 2>/dev/null || true
xdotool key Tab
sleep 0.2
xdotool key space
expect_ended 15 "after Нет"

# The records file: the new result above Tavik's 0, each line ending in CR LF, the name in
# Windows-1251 exactly as typed.
hex() { od -An -tx1 -v | tr -d ' \n'; }
name_hex=$(printf '%s' "$name" | iconv -f UTF-8 -t WINDOWS-1251 | hex)
got=$(hex <"$records")
pattern="^${name_hex}0d0a20((3[0-9])+)200d0a546176696b0d0a2030200d0a\$"
[[ $got =~ $pattern ]] || fail "records file: $(od -c "$records")"
score=$(printf '%s' "${BASH_REMATCH[1]}" | sed 's/3\(.\)/\1/g')
[ "${score:0:1}" != 0 ] || fail "score line with a leading zero: $(od -c "$records")"
log "records file holds \"$name\" with $score points above Tavik"

[ "$(sha256sum <"$settings")" = "$settings_sum" ] || fail "the settings file was rewritten"
[ "$(stat -c %y "$settings")" = "$settings_time" ] || fail "the settings file was touched"
log "settings file unchanged; passed in $((SECONDS - started)) s"
