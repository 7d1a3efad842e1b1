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

for tool in Xvfb openbox xdotool import xprop iconv; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/setup.sh installs it)"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-e2e.XXXXXX")
pids=()
started=$SECONDS

log() { printf '[%3ds] %s\n' $((SECONDS - started)) "$*"; }

cleanup() {
    local status=$?
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
        echo "--- program output ---"
        cat "$work/zelmora.log" 2>/dev/null || true
        echo "--- files left in $work/game ---"
        ls -la "$work/game" 2>/dev/null || true
        keep="${TMPDIR:-/tmp}/zelmora-e2e-failed"
        rm -rf "$keep" && mv "$work" "$keep" && echo "kept in $keep"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT

fail() {
    log "FAIL: $*"
    shot failure
    exit 1
}

shot() {
    [ -n "$shots" ] || return 0
    mkdir -p "$shots"
    import -window root "$shots/$1.png" 2>/dev/null || log "no screenshot $1"
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local limit=$1
    shift
    local until=$((SECONDS + limit))
    while ! "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.1
    done
}

# The X server picks a free display itself and tells us which.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 20 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
log "X server on $DISPLAY"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "openbox did not start"

# A fresh program folder: the executable and its sounds, nothing else.
mkdir -p "$work/game" "$work/elsewhere"
cp "$program" "$work/game/"
if [ -d "$(dirname "$program")/sound" ]; then cp -r "$(dirname "$program")/sound" "$work/game/"; fi
game=$work/game
records=$game/ZelmoraFathers.txt
settings=$game/ZelmoraVelk.ini

# Started from another folder: the program must find its own.
(cd "$work/elsewhere" &&
    exec env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$game/$(basename "$program")") \
    >"$work/zelmora.log" 2>&1 &
zelmora=$!
pids+=("$zelmora")

main=
until=$((SECONDS + 30))
while [ -z "$main" ]; do
    kill -0 "$zelmora" 2>/dev/null || fail "the program ended before its window appeared"
    [ "$SECONDS" -lt "$until" ] || fail "the main window did not appear"
    main=$(timeout 1 xdotool search --sync --onlyvisible --name '^Zelmora XII VELK$' | head -n1 || true)
done
log "main window $main"
xprop -id "$main" _NET_WM_ICON | grep -aq 'Icon (64 x 64)' || fail "the main window has no icon"

# The first start writes a fresh records table and the current settings.
wait_for 10 test -s "$settings" || fail "no settings file after the start"
wait_for 10 test -s "$records" || fail "no records file after the start"
[ "$(od -An -c "$records" | tr -s ' \n' ' ')" = " T a v i k \r \n 0 \r \n " ] ||
    fail "fresh records file: $(od -c "$records")"
if grep -qv $'\r$' "$settings"; then fail "settings lines must end with CR LF: $(od -c "$settings")"; fi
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

dialog_of() { xdotool search --onlyvisible --name '^ZelmoraPro$' 2>/dev/null | head -n1 || true; }

# Down drops the falling figure; every new one starts at the same column, so the stack soon
# reaches the top. Each press waits for the figure to land before the next.
drops=0
dialog=
while [ -z "$dialog" ]; do
    kill -0 "$zelmora" 2>/dev/null || fail "the program ended during the game"
    [ "$drops" -lt 150 ] || fail "no game over after $drops drops"
    xdotool key Down
    drops=$((drops + 1))
    if [ "$drops" -eq 4 ]; then shot main-midgame; fi
    for _ in 1 2 3 4 5; do
        sleep 0.1
        dialog=$(dialog_of)
        if [ -n "$dialog" ]; then break; fi
    done
done
log "game over after $drops drops: name dialog $dialog"
sleep 0.5
shot name-dialog

# The name: replace whatever the box holds, then Enter.
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 "$name"
xdotool key Return
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^ZelmoraPro$' | grep -qx '$dialog'" ||
    fail "the name dialog did not close on Enter"

question=
wait_for 10 sh -c "xdotool search --onlyvisible --name '^ZelmoraPro$' | grep -qvx '$dialog'" ||
    fail "no game-over question after the name"
question=$(xdotool search --onlyvisible --name '^ZelmoraPro$' | grep -vx "$dialog" | head -n1)
log "game-over question $question"
sleep 0.5
shot game-over

# "Да" has the focus; Tab moves it to "Нет", space presses it.
xdotool windowactivate --sync "$question" 2>/dev/null || true
xdotool key Tab
sleep 0.2
xdotool key space

wait_for 15 sh -c "! kill -0 $zelmora" || fail "the program did not end after Нет"
status=0
wait "$zelmora" || status=$?
log "program ended with status $status"
[ "$status" -eq 0 ] || fail "exit status $status"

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
