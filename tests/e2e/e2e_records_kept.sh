#!/usr/bin/env bash
# A result the records table cannot take at the game's end outlives the program: the player is
# told over the well before the game-over question, answers «Нет», and the next start stores it.
# Twice: with the program folder's disk full at the end (then space again), and with the lock
# taken by something else and the program ended by TERM while it waits, right after the name.
#
# usage: e2e_records_kept.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail

program=${1:?usage: e2e_records_kept.sh PROGRAM [SCREENSHOT_DIR]}
shots=${ZELMORA_SCREENSHOTS:-${2:-}}
source "$(dirname "$0")/lib.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: mounting a small disk for the program folder needs root"
    exit 77
fi
mkdir -p "$game"
if ! mount -t tmpfs -o size=40m tmpfs "$game"; then
    echo "SKIP: cannot mount a tmpfs here"
    exit 77
fi
unmount_game() { umount -l "$game" 2>/dev/null || true; }
trap 'unmount_game; cleanup' EXIT

start_display
keys_for "Kept Full"
keys_for "Kept Term"
make_game_folder
printf 'Best\r\n 90000 \r\nLow\r\n 1 \r\n' >"$records"
old_table=$(sha256sum <"$records")

# Plays until the name dialog, types the name and presses Enter.
play_and_name() {
    xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
    drop_until_name_dialog "$zelmora" "the program"
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    xdotool type --delay 50 "$1"
    xdotool key Return
}

# The game-over question of the running program.
question_of() {
    xdotool search --onlyvisible --pid "$zelmora" --name '^ZelmoraPro$' 2>/dev/null |
        grep -vx "$dialog" | head -n1 || true
}

answer_no() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    xdotool key Tab
    sleep 0.2
    xdotool key space
    expect_ended 15 "after Нет"
}

holds() { iconv -f WINDOWS-1251 -t UTF-8 <"$records" | tr -d '\r' | grep -qx "$1"; }

# --- A full disk at the game's end --------------------------------------------------------------
start_program
filler=$game/filler
dd if=/dev/zero of="$filler" bs=1M 2>/dev/null || true
log "disk full: $(df -h --output=avail "$game" | tail -n1)"
play_and_name "Kept Full"
wait_for 30 sh -c "[ -n \"\$(xdotool search --onlyvisible --pid $zelmora --name '^ZelmoraPro$' | grep -vx $dialog)\" ]" ||
    fail "no game-over question after the name"
question=$(question_of)
sleep 0.5
shot records-kept-full-disk
[ "$(sha256sum <"$records")" = "$old_table" ] || fail "the table changed on a full disk"
kept=$(ls "$XDG_STATE_HOME/zelmora-xii-velk"/result-*.txt 2>/dev/null | wc -l)
[ "$kept" -eq 1 ] || fail "the player's store holds $kept results, not 1"
answer_no "$question"
holds "Kept Full" && fail "the result is in the table although the disk was full"

rm -f "$filler"
start_program
wait_for 10 holds "Kept Full" || fail "the next start did not store the kept result: $(cat -A "$records")"
log "the next start stored the result kept from the full disk"
[ -z "$(ls "$XDG_STATE_HOME/zelmora-xii-velk"/result-*.txt 2>/dev/null)" ] ||
    fail "the stored result is still in the player's store"

# --- Ended by TERM while the game end waits for a lock that is not the game's ---------------------
# A folder of the player's at the lock's name: never broken, so the game end waits it out.
mkdir "$records.lock"
echo "mine" >"$records.lock/notes.txt"
dialog=
play_and_name "Kept Term"
# Past the stale time: what stands there is not taken for an abandoned lock of the game's.
sleep 8
shot records-waiting
kill -TERM "$zelmora"
wait "$zelmora" 2>/dev/null || true
[ -f "$records.lock/notes.txt" ] || fail "the player's folder at the lock's name was emptied"
holds "Kept Term" && fail "the result is in the table although the lock was not the game's"
rm -r "$records.lock"

start_program
wait_for 10 holds "Kept Term" || fail "the next start did not store the result of the killed game"
log "the next start stored the result of the game ended by TERM"
holds "Kept Full" || fail "the earlier result went missing"
[ "$(grep -c . <"$records")" -eq 8 ] || fail "the table has other entries than expected: $(cat -A "$records")"
