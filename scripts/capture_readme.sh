#!/usr/bin/env bash
# Makes the README's pictures from the real program under Xvfb and openbox (make
# readme-pictures): the demo playing by itself with the side windows docked, as an animated GIF
# and as a still of its last moment; a page of the help tour; the two questions at a game's end;
# the records table with that game's result in it. The records table starts as a small sample,
# so that its window and the place shown in the main window have something to show. The pictures
# replace those in OUTPUT_DIR only when all of them were made.
#
# usage: capture_readme.sh PROGRAM [OUTPUT_DIR]   (OUTPUT_DIR: docs/readme of this repository)
#   ZELMORA_WARM_UP       seconds of demo play before the animation starts (40)
#   ZELMORA_DEMO_SECONDS  the animation's length in seconds (12)
set -euo pipefail

program=${1:?usage: capture_readme.sh PROGRAM [OUTPUT_DIR]}
dest=${2:-$(cd "$(dirname "$0")/.." && pwd)/docs/readme}
shots=  # lib.sh's full-screen screenshots stay off; the pictures here are cropped to the windows
# shellcheck source-path=SCRIPTDIR source=../tests/e2e/lib.sh
source "$(dirname "$0")/../tests/e2e/lib.sh"
command -v convert >/dev/null || fail "convert is missing (scripts/setup.sh installs ImageMagick)"

warm_up=${ZELMORA_WARM_UP:-40}
demo_seconds=${ZELMORA_DEMO_SECONDS:-12}
name="Маша"  # typed into the name dialog
out=$work/pictures
frames=$work/frames
mkdir -p "$out" "$frames"

records_caption="The Best Of The Zelmora"
help_caption="Справка"
help_page=17  # the page on the well, which lights it blue
click_main() { xdotool mousemove --window "$main" "$1" "$2" click 1; }
# Every visible window of the program with this caption.
dialogs() {
    xdotool search --all --onlyvisible --pid "$zelmora" --name "^$1\$" 2>/dev/null || true
}

# The sample table: a name line and a score line per entry, best first, Windows-1251, CR LF.
sample_records() {
    local line
    for line in "Василиса" " 41250 " "Tavik" " 27815 " "Пётр" " 12300 " "Lena" " 5475 " \
        "Гоша" " 1020 " "Dima" " 610 "; do
        printf '%s\r\n' "$line"
    done | iconv -f UTF-8 -t WINDOWS-1251 >"$records"
}

# The union of the frames of the windows after the margin $1, as WxH+X+Y on the screen.
area_of() {
    local margin=$1 w x y fw fh l=100000 t=100000 r=0 b=0
    shift
    for w in "$@"; do
        read -r x y fw fh < <(frame_of "$w")
        ((x < l)) && l=$x
        ((y < t)) && t=$y
        ((x + fw > r)) && r=$((x + fw))
        ((y + fh > b)) && b=$((y + fh))
    done
    ((l - margin >= 0)) && l=$((l - margin)) || l=0
    ((t - margin >= 0)) && t=$((t - margin)) || t=0
    echo "$((r + margin - l))x$((b + margin - t))+$l+$t"
}
grab() {
    import -window root -crop "$1" +repage "$2" 2>/dev/null || fail "no picture $(basename "$2")"
}

start_display
keys_for "$name"
make_game_folder
sample_records
start_program

# Room on the left for the records window; "Auto" (0, 6960 twips) docks all three side windows.
xdotool windowmove --sync "$main" 220 60
xdotool windowactivate --sync "$main"
sleep 0.5
click_main 28 472
wait_for 10 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^Future\$')\" ] &&
    [ -n \"\$(xdotool search --onlyvisible --name '^Statistic\$')\" ] &&
    [ -n \"\$(xdotool search --onlyvisible --name '^$records_caption\$')\" ]" ||
    fail "Auto did not show the three side windows"
rec=$(window_named "$records_caption")
stat=$(window_named Statistic)
fut=$(window_named Future)
sleep 0.5
docked=$(area_of 6 "$rec" "$main" "$fut" "$stat")
log "the docked windows stand in $docked"

# "Demo" (3000 + 1440, 7200 + 240 twips in the menu frame) lets the game play itself.
click_main 320 506
log "demo on; $warm_up s of play before the animation"
sleep "$warm_up"
n=0
stamps=()
until=$((SECONDS + demo_seconds))
while [ "$SECONDS" -lt "$until" ]; do
    kill -0 "$zelmora" 2>/dev/null || fail "the program ended during the demo"
    [ -z "$(dialogs ZelmoraPro)" ] || fail "the demo's game ended before its animation was made"
    stamps+=("$(date +%s%N)")
    grab "$docked" "$(printf '%s/%04d.png' "$frames" "$n")"
    n=$((n + 1))
done
stamps+=("$(date +%s%N)")
log "$n frames in $demo_seconds s"
cp "$(printf '%s/%04d.png' "$frames" $((n - 1)))" "$out/game.png"

# One palette for all frames, taken from three of them, so that a pixel that stays keeps its
# index and the frames store only what changed. Each frame stays as long as it stood on the
# screen, in hundredths of a second.
convert "$frames/0000.png" "$(printf '%s/%04d.png' "$frames" $((n / 2)))" "$out/game.png" \
    +append +dither -colors 64 -unique-colors "$work/palette.png"
args=()
for ((i = 0; i < n; i++)); do
    args+=(-delay $(((stamps[i + 1] - stamps[i] + 5000000) / 10000000))
        "$(printf '%s/%04d.png' "$frames" "$i")")
done
convert "${args[@]}" +dither -remap "$work/palette.png" -loop 0 -layers OptimizeTransparency \
    "$out/demo.gif"
log "demo.gif: $(stat -c %s "$out/demo.gif") bytes"

# Demo off; "Help" (3000 + 720, 7200 + 240 twips) starts the tour, "Далее" (2040, 2400 twips
# on a page) walks it to the page on the well, "Закрыть" (120, 2400 twips) ends it.
click_main 320 506
sleep 0.3
click_main 272 506
# A page is a window of its own; it opens narrow and widens to 3600 twips (240 px) before its
# buttons stand where they belong.
page_width() { local x y w _; read -r x y w _ < <(frame_of "$1"); echo "$w"; }
help=
for ((page = 1; page <= help_page; page++)); do
    until=$((SECONDS + 10))
    while :; do
        w=$(window_named "$help_caption")
        if [ -n "$w" ] && [ "$w" != "$help" ] && [ "$(page_width "$w")" -ge 240 ]; then break; fi
        [ "$SECONDS" -lt "$until" ] || fail "page $page of the tour did not open and widen"
        sleep 0.05
    done
    help=$w
    [ "$page" -lt "$help_page" ] || break
    xdotool mousemove --window "$help" 180 168 click 1
done
sleep 0.5
grab "$(area_of 6 "$rec" "$main" "$help" "$fut" "$stat")" "$out/help-tour.png"
xdotool mousemove --window "$help" 52 168 click 1
wait_for 5 sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^$help_caption\$')\" ]" ||
    fail "Закрыть did not end the tour"

# The end of a game: figures dropped until the name is asked, a name typed (every letter has a
# key of its own: keys_for above), Enter; then the question of a new game, and "Да".
xdotool windowactivate --sync "$main" 2>/dev/null || true
drop_until_name_dialog "$zelmora" "the program"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool type --delay 50 "$name"
sleep 0.5
grab "$(area_of 0 "$main")" "$work/name.png"
xdotool key Return
wait_for 10 sh -c "xdotool search --onlyvisible --name '^ZelmoraPro$' | grep -qvx '$dialog'" ||
    fail "no game-over question after the name"
question=$(dialogs ZelmoraPro | grep -vx "$dialog" | head -n1)
sleep 0.5
grab "$(area_of 0 "$main")" "$work/question.png"
convert "$work/name.png" "$work/question.png" -background white -splice 16x0 +append \
    -gravity West -chop 16x0 "$out/game-over.png"
xdotool windowactivate --sync "$question" 2>/dev/null || true
xdotool key space  # "Да" has the focus
wait_for 10 sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^ZelmoraPro\$')\" ]" ||
    fail "the question stayed after Да"
sleep 1.5
grab "$(area_of 0 "$rec" "$main")" "$out/records.png"

wmctrl -c "Zelmora XII VELK"
expect_ended 15 "after the main window's close"

mkdir -p "$dest"
cp "$out"/* "$dest/"
for f in "$out"/*; do log "$dest/$(basename "$f"): $(stat -c %s "$f") bytes"; done
