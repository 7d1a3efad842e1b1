#!/usr/bin/env bash
# The windows under a real window manager, openbox or (ZELMORA_WM=xfwm4) xfwm4. Each window asks
# for the title bar the design gives it, in its Motif hints and window type: the main window a
# window menu, a minimise and a close box and no maximise; the side windows no box and no menu;
# the name dialog, the game-over question and the help page a close box only. The window
# manager's allowed actions follow: nothing may be maximised, only the main window minimised.
# Under xfwm4, which draws what the hints say, the title bars on the screen show exactly those
# boxes, besides the shade box xfwm4 gives every framed window. Openbox draws a close box on
# every window and a maximise button on the main window whatever the hints say: there the
# button must leave the window as it was. Under both, a maximise request from outside does
# nothing, the main window stays exactly where it stood and stores that place at the close, and
# a stored place far beyond the screen brings the records window up whole in the corner.
# Under GNOME's mutter and KDE's kwin, which frame a window with exactly the boxes it allows and
# list only those actions, every window has a title bar on the screen (a frame above its client
# area with its caption in it), a close box is drawn exactly where the design gives one (read
# from the screen on the dialogs, the help page and the main window) and allowed exactly there;
# mutter draws no minimise box on any window (GNOME's own button layout), kwin draws it on the
# main window. Their Wayland compositors' XWayland (ZELMORA_WM=mutter-xwayland, kwin-wayland)
# offers no picture of its screen: there the title bar is read from the frame's extents.
#
# usage: [ZELMORA_WM=xfwm4|mutter|kwin|mutter-xwayland|kwin-wayland] e2e_window_manager.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail

program=${1:?usage: e2e_window_manager.sh PROGRAM [SCREENSHOT_DIR]}
shots=${ZELMORA_SCREENSHOTS:-${2:-}}
source "$(dirname "$0")/lib.sh"

client_of() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'; }

# mutter's frame window reaches past the frame it draws (by its invisible resize border): there
# the frame is the client area with the frame's extents around it.
if [[ $wm == mutter* || $wm == kwin* ]]; then
    frame_of() {
        local c e
        read -r -a c <<<"$(client_of "$1")"
        read -r -a e <<<"$(extents_of "$1")"
        [ "${#e[@]}" -eq 4 ] || e=(0 0 0 0)
        echo $((c[0] - e[0])) $((c[1] - e[2])) $((c[2] + e[0] + e[1])) $((c[3] + e[2] + e[3]))
    }
fi

# The boxes of each title bar, by caption; "menu" is the window menu.
declare -A design=(
    ["Zelmora XII VELK"]="menu minimise close"
    ["The Best Of The Zelmora"]=""
    [Statistic]=""
    [Future]=""
    [ZelmoraPro]="close"
    ["Справка"]="close"
)
has() { [[ " $1 " == *" $2 "* ]]; }

# The boxes xfwm4 draws in the title bar of window $1, read from the screen. A box is the shape
# of its picture in xfwm4's theme found whole among the title bar's dark pixels: its glyph, with
# the glyph's shadow too, which is dark on an active window's title bar and light on another's.
# The window menu is the window's icon, the only colour on the theme's grey title bar.
xfwm4_theme=/usr/share/themes/Default/xfwm4
title_boxes() {
    local fx fy fw fh top box picture shape mismatches fewest coloured
    read -r fx fy fw fh < <(frame_of "$1")
    top=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //' | cut -d, -f3 | tr -d ' ')
    import -window root "$work/screen.png"
    # Below the frame's top edge, as high as the theme's pictures less their top and bottom rows.
    convert "$work/screen.png" -crop "${fw}x$((top - 2))+$fx+$((fy + 1))" +repage "$work/title.png"
    convert "$work/title.png" -colorspace gray -threshold 80% "$work/title-ink.png"
    for box in shade:shade minimise:hide maximise:maximize close:close; do
        picture=$xfwm4_theme/${box#*:}-active.xpm
        [ -f "$picture" ] || fail "xfwm4's theme has no $picture"
        fewest=
        for shape in 50 65; do  # the glyph's pixels are black, its shadow's grey (58 %)
            convert "$picture" -background white -flatten -colorspace gray -threshold "$shape%" \
                -crop "x$((top - 2))+0+1" +repage "$work/box.png"
            mismatches=$(compare -metric AE -dissimilarity-threshold 1000000 -subimage-search \
                "$work/title-ink.png" "$work/box.png" null: 2>&1 | cut -d' ' -f1 || true)
            [[ $mismatches =~ ^[0-9]+$ ]] || fail "no comparison with $picture: $mismatches"
            if [ -z "$fewest" ] || [ "$mismatches" -lt "$fewest" ]; then fewest=$mismatches; fi
        done
        if [ "$fewest" -le 2 ]; then echo "${box%%:*}"; fi
    done
    coloured=$(convert "$work/title.png" -colorspace HSB -channel G -separate +channel \
        -threshold 50% -format '%[fx:round(mean * w * h)]' info:)
    if [ "$coloured" -gt 10 ]; then echo menu; fi
}

# The number of pixels in the part WxH+X+Y ($2) of the screenshot $1 that stand out from the
# colour at the point X,Y ($3): a glyph's or a caption's.
ink_in() {
    local back
    back=$(convert "$1" -crop "1x1+$3" -colorspace gray -format '%[fx:p.r]' info:)
    convert "$1" -crop "$2" +repage -colorspace gray -fx "abs(u - $back) > 0.2 ? 1 : 0" \
        -format '%[fx:round(mean * w * h)]' info:
}

# Under mutter and kwin, what the screen shows of window $1's title bar: "title" when a frame
# stands above its client area with a caption in it, and "close" when the right end of that
# title bar holds a glyph. Each box these window managers draw stands within 26 pixels of the
# frame's right edge; a side window's caption may reach that far, so only windows whose caption
# is short ask for the close box to be read ($2 "with-close").
title_bar_of() {
    local cx cy cw ch top middle
    read -r cx cy cw ch < <(client_of "$1")
    top=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //' | cut -d, -f3 | tr -d ' ')
    [[ $top =~ ^[0-9]+$ ]] && [ "$top" -ge 12 ] || return 0
    import -window root "$work/screen.png"
    middle=$((cy - top / 2))
    # The caption: the middle third of the title bar, read against its left end.
    if [ "$(ink_in "$work/screen.png" "$((cw / 3))x$((top / 2))+$((cx + cw / 3))+$((cy - top * 3 / 4))" \
        "$((cx + 3)),$middle")" -gt 10 ]; then echo title; fi
    if [ "${2:-}" = with-close ] &&
        [ "$(ink_in "$work/screen.png" "20x$((top / 2))+$((cx + cw - 26))+$((cy - top * 3 / 4))" \
            "$((cx + 3)),$middle")" -gt 8 ]; then echo close; fi
}

# Checks window $1 against the design for caption $2: its Motif hints, the actions the window
# manager allows it and, under xfwm4, the boxes on the screen.
check_window() {
    local window=$1 caption=$2 boxes functions=0 decorations=8 flags f d actions seen expected until
    boxes=${design[$caption]}
    # Motif functions: minimise 8, maximise 16, close 32; decorations: title 8, menu 16,
    # minimise 32, maximise 64.
    if has "$boxes" minimise; then functions=$((functions | 8)) decorations=$((decorations | 32)); fi
    if has "$boxes" close; then functions=$((functions | 32)); fi
    if has "$boxes" menu; then decorations=$((decorations | 16)); fi
    read -r flags f d _ < <(xprop -id "$window" _MOTIF_WM_HINTS | sed 's/.*= //' | tr -d ',')
    (((flags & 3) == 3)) || fail "$caption: Motif hints without functions and decorations: $flags"
    (((f & 0x38) == functions)) || fail "$caption: Motif functions $f, the design's are $functions"
    (((d & 0x78) == decorations)) || fail "$caption: Motif decorations $d, the design's are $decorations"
    actions=$(allowed_actions "$window" | tr '\n' ' ')
    [[ $actions != *MAXIMIZE* ]] || fail "$caption may be maximised: $actions"
    if has "$boxes" minimise; then
        [[ $actions == *_MINIMIZE* ]] || fail "$caption may not be minimised: $actions"
    else
        [[ $actions != *MINIMIZE* ]] || fail "$caption may be minimised: $actions"
    fi
    # Both window managers allow every window a close: openbox by its policy, xfwm4 in its list.
    if has "$boxes" close; then
        [[ $actions == *_CLOSE* ]] || fail "$caption may not be closed: $actions"
    fi
    if [[ $wm == mutter* || $wm == kwin* ]]; then
        # They offer a close exactly where the Motif functions allow one.
        if ! has "$boxes" close; then
            [[ $actions != *CLOSE* ]] || fail "$caption may be closed: $actions"
        fi
        if ! screen_readable; then
            # Only the frame's extents tell of a title bar on a screen that cannot be read.
            local top
            top=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //' | cut -d, -f3 | tr -d ' ')
            [[ $top =~ ^[0-9]+$ ]] && [ "$top" -ge 12 ] ||
                fail "$caption: $wm frames it with no title bar: $(xprop -id "$window" _NET_FRAME_EXTENTS)"
            seen="(frame extents) a title bar of $top px"
        else
            local read_close=
            if has "$boxes" close; then read_close=with-close; fi
            expected=title
            if has "$boxes" close; then expected="title close"; fi
            until=$((SECONDS + 5))
            while seen=$(title_bar_of "$window" "$read_close" | xargs) && [ "$seen" != "$expected" ]; do
                [ "$SECONDS" -lt "$until" ] || fail "$caption: $wm shows '$seen' of its title bar, the design gives '$expected'"
                sleep 0.2
            done
        fi
    fi
    if [ "$wm" = xfwm4 ]; then
        # xfwm4 draws a frame once it has mapped it: a window just shown may not have its boxes yet.
        expected=$(printf '%s\n' "$boxes" shade | xargs -n1 | sort | xargs)
        until=$((SECONDS + 5))
        while seen=$(title_boxes "$window" | sort | xargs) && [ "$seen" != "$expected" ]; do
            [ "$SECONDS" -lt "$until" ] || fail "$caption: xfwm4 draws '$seen', the design gives '$expected'"
            sleep 0.2
        done
    fi
    log "$caption: ${boxes:-no box}${seen:+, on the screen $seen}"
}

# The part of the screen around the frames of the windows given, with a margin: WxH+X+Y.
around() {
    local window
    for window in "$@"; do frame_of "$window"; done | awk -v m=12 '
        NR == 1 || $1 < l {l = $1} NR == 1 || $2 < t {t = $2}
        NR == 1 || $1 + $3 > r {r = $1 + $3} NR == 1 || $2 + $4 > b {b = $2 + $4}
        END {l = l < m ? 0 : l - m; t = t < m ? 0 : t - m; printf "%dx%d+%d+%d\n", r + m - l, b + m - t, l, t}'
}

# The frames of dialog $1 and of the main window have the same centre, to a pixel of rounding.
centred() {
    local d m
    read -r -a d <<<"$(frame_of "$1")"
    read -r -a m <<<"$(frame_of "$main")"
    local dx=$(((2 * d[0] + d[2]) - (2 * m[0] + m[2]))) dy=$(((2 * d[1] + d[3]) - (2 * m[1] + m[3])))
    ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}
expect_centred() {
    wait_for 5 centred "$1" || fail "$2 not centred on the main window: frame $(frame_of "$1")," \
        "the main window's $(frame_of "$main")"
    log "$2 centred on the main window"
}

shown() { wait_for 10 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^$1\$')\" ]"; }

start_display
make_game_folder
start_program
wait_for 10 test -s "$settings" || fail "no settings file after the start"
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')

xdotool windowmove --sync "$main" 300 100
sleep 0.5
read -r fx fy fw fh < <(frame_of "$main")
[ "$fx $fy" = "300 100" ] || fail "the main window's frame is at $fx,$fy, not 300,100"
place=$(client_of "$main")
log "main window: frame $fx $fy $fw $fh, client $place"

if [ "$wm" = openbox ]; then
    # Openbox draws a maximise button on every window: the second from the right.
    xdotool mousemove $((fx + fw - 28)) $((fy + 10)) click 1
    sleep 1
    [ "$(client_of "$main")" = "$place" ] || fail "the maximise button moved the window: $(client_of "$main")"
fi
wmctrl -r "Zelmora XII VELK" -b add,maximized_vert,maximized_horz
sleep 1
[ "$(client_of "$main")" = "$place" ] || fail "a maximise request moved the window: $(client_of "$main")"
log "maximise request: still $place"

# The pointer rests away from every title bar, whose boxes it would light up.
xdotool mousemove 0 $((screen_h - 1))
check_window "$main" "Zelmora XII VELK"

# "Auto" (0, 6960 twips) shows the side windows.
xdotool mousemove --window "$main" 28 472 click 1
xdotool mousemove 0 $((screen_h - 1))
side=()
for caption in "The Best Of The Zelmora" Statistic Future; do
    shown "$caption" || fail "Auto did not show $caption"
done
for caption in "The Best Of The Zelmora" Statistic Future; do
    side+=("$(window_named "$caption")")
    check_window "${side[-1]}" "$caption"
done
shot "$wm-title-bars" "$(around "$main" "${side[@]}")"

# "Help" (3000 + 720, 7200 + 240 twips in the menu frame) opens the first page, which widens
# to its full 3600 twips (240 px); the close box ends the tour.
xdotool mousemove --window "$main" 272 506 click 1
xdotool mousemove 0 $((screen_h - 1))
help_wide() {
    local w
    w=$(window_named "Справка")
    [ -n "$w" ] && [ "$(frame_of "$w" | cut -d' ' -f3)" -eq 240 ]
}
wait_for 10 help_wide || fail "no help page of 240 px: $(window_named "Справка")"
help=$(window_named "Справка")
check_window "$help" "Справка"
read -r -a help_frame <<<"$(frame_of "$help")"
read -r -a main_frame <<<"$(frame_of "$main")"
gap=$((help_frame[0] - main_frame[0] - main_frame[2]))
[ $((help_frame[1] + help_frame[3])) = $((main_frame[1] + main_frame[3])) ] && [ "$gap" -ge 0 ] &&
    [ "$gap" -le 2 ] || fail "the help page's frame ${help_frame[*]} is not against the main" \
    "window's ${main_frame[*]}, bottoms level"
log "the help page against the main window's right edge, bottoms level"
shot "$wm-help" "$(around "$main" "$help")"
wmctrl -c "Справка"
wait_for 5 sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^Справка\$')\" ]" ||
    fail "the help page's close did not close it"

# A game to its end: the name dialog, then the game-over question; "Да" starts a new game.
xdotool windowactivate --sync "$main"
drop_until_name_dialog "$zelmora" "the program"
xdotool mousemove 0 $((screen_h - 1))
check_window "$dialog" ZelmoraPro
expect_centred "$dialog" "the name dialog"
shot "$wm-name-dialog" "$(around "$main" "$dialog")"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key Return
wait_for 10 sh -c "xdotool search --onlyvisible --name '^ZelmoraPro\$' | grep -qvx '$dialog'" ||
    fail "no game-over question after the name"
question=$(xdotool search --onlyvisible --name '^ZelmoraPro$' | grep -vx "$dialog" | head -n1)
check_window "$question" ZelmoraPro
expect_centred "$question" "the game-over question"
shot "$wm-game-over" "$(around "$main" "$question")"
xdotool windowactivate --sync "$question" 2>/dev/null || true
xdotool key space
wait_for 10 sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^ZelmoraPro\$')\" ]" ||
    fail "the game-over question stayed after Да"
log "a game over $drops drops; Да goes on"

# The close stores the place where the window stood all along.
[ "$(client_of "$main")" = "$place" ] || fail "the main window moved to $(client_of "$main")"
wmctrl -c "Zelmora XII VELK"
expect_ended 15 "after the main window's close"
mapfile -t lines < <(tr -d '\r' <"$settings")
[ "${lines[0]} ${lines[1]}" = " $((fx * 15))   $((fy * 15)) " ] ||
    fail "stored place '${lines[0]}' '${lines[1]}', the frame stood at $fx,$fy"

# A place beyond the screen and beyond the 16 bits of X coordinates (900000 twips are 60000
# pixels): the records window comes up whole in the screen's bottom right corner, and the next
# close stores that place.
printf '%s\r\n' "${lines[0]}" "${lines[1]}" True " 900000 " " 900000 " False False " 0 " >"$settings"
start_program
caption="The Best Of The Zelmora"
shown "$caption" || fail "the records window is not shown at the start"
sleep 1
records_window=$(window_named "$caption")
read -r rx ry rw rh < <(frame_of "$records_window")
[ "$rx $ry" = "$((screen_w - rw)) $((screen_h - rh))" ] ||
    fail "the records window's frame $rx $ry $rw $rh is not in the corner of $screen_w x $screen_h"
shot "$wm-off-screen-restored"
wmctrl -c "Zelmora XII VELK"
expect_ended 15 "after the second close"
mapfile -t lines < <(tr -d '\r' <"$settings")
[ "${lines[3]} ${lines[4]}" = " $((rx * 15))   $((ry * 15)) " ] ||
    fail "stored records place '${lines[3]}' '${lines[4]}', the frame stood at $rx,$ry"
log "records window from 900000 twips: frame at $rx,$ry, stored so"
log "passed in $((SECONDS - started)) s"
