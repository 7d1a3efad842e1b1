#!/usr/bin/env bash
# A program folder that others write too, with no regular file at the names the game opens: a
# FIFO at the records file's name and at a sound's, another user's link at the settings file's
# name leading to a file of the player's. The game must show its window at once, play a whole
# game with its name dialog, keep the result listed, close, and leave every one of those
# entries as it was.
#
# usage: e2e_hostile_folder.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail

program=${1:?usage: e2e_hostile_folder.sh PROGRAM [SCREENSHOT_DIR]}
shots=${ZELMORA_SCREENSHOTS:-${2:-}}
source "$(dirname "$0")/lib.sh"

[ "$(id -u)" -eq 0 ] || { echo "SKIP: giving a link to another user needs root"; exit 77; }

start_display
make_game_folder
mkfifo "$records"
rm -f "$game/sound/left1.wav"
mkfifo "$game/sound/left1.wav"
mine=$work/mine.ini
printf 'the player'\''s own file\r\n' >"$mine"
ln -s "$mine" "$settings"
chown -h 65533:65533 "$settings"
mine_sum=$(sha256sum <"$mine")

start_program
log "main window shown in $((SECONDS - started)) s with a FIFO for the records and a sound"
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key Left Left
drop_until_name_dialog "$zelmora" "the game"
xdotool type --delay 50 "Kot"
xdotool key Return
wait_for 15 sh -c "xdotool search --all --onlyvisible --pid $zelmora --name '^ZelmoraPro\$' | grep -vqx '$dialog'" ||
    fail "no game-over question after the name"
log "game over after $drops drops; the name went in"
shot hostile-folder-game-over
xdotool key Return  # «Да»: a new game, the result still listed
sleep 1
wmctrl -c 'Zelmora XII VELK'
expect_ended 15 "the close did not end it"

[ -p "$records" ] || fail "the records FIFO was replaced: $(ls -la "$game")"
[ -p "$game/sound/left1.wav" ] || fail "the sound FIFO was replaced"
[ -L "$settings" ] && [ "$(stat -c %u "$settings")" -eq 65533 ] || fail "the link was replaced"
[ "$(sha256sum <"$mine")" = "$mine_sum" ] || fail "the player's own file was written: $(cat -A "$mine")"
[ "$(ls -A "$game" | sort | tr '\n' ' ')" = "ZelmoraFathers.txt ZelmoraVelk.ini sound zelmora " ] ||
    fail "files left in the folder: $(ls -A "$game")"
log "every entry as it was; passed in $((SECONDS - started)) s"
