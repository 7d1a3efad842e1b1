# Shared by the end-to-end scripts: a private X server with a window manager, a fresh program
# folder, the program started in it, and cleanup of everything started here.
# Needs: program (the executable), shots (screenshot folder or empty), and set -euo pipefail.
# ZELMORA_WM picks the window manager: openbox (the default), xfwm4, which draws each title bar
# from the window's own hints, or GNOME's mutter and KDE's kwin, each as an X11 window manager
# (kwin without compositing: Xvfb offers it no OpenGL).
# shellcheck disable=SC2034  # records and settings are for the scripts that source this
: "${program:?}"

wm=${ZELMORA_WM:-openbox}
case "$wm" in
openbox) wm_tools=(openbox) ;;
xfwm4) wm_tools=(xfwm4 dbus-daemon) ;;  # xfwm4 reads its settings over a session bus
mutter) wm_tools=(mutter dbus-daemon) ;;
kwin) wm_tools=(kwin_x11 dbus-daemon) ;;
# Wayland compositors with XWayland, headless: the program runs on their X server, whose root
# window holds no picture (so nothing is read from the screen there).
mutter-xwayland) wm_tools=(mutter dbus-daemon Xwayland) ;;
kwin-wayland) wm_tools=(kwin_wayland dbus-daemon Xwayland) ;;
*)
    echo "ZELMORA_WM=$wm: the tests run under openbox, xfwm4, mutter, kwin, mutter-xwayland or kwin-wayland"
    exit 2
    ;;
esac

for tool in Xvfb "${wm_tools[@]}" xdotool xmodmap wmctrl import xprop xwininfo iconv; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/setup.sh installs it)"
        exit 77
    fi
done

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-e2e.XXXXXX")
# The player's unstored results are kept in a state folder of the test's own.
export XDG_STATE_HOME=$work/xdg/state
game=$work/game
records=$game/ZelmoraFathers.txt
settings=$game/ZelmoraVelk.ini
pids=()
zelmora=
main=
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
        cat "$work"/zelmora*.log 2>/dev/null || true
        echo "--- files left in $game ---"
        ls -la "$game" 2>/dev/null || true
        local keep
        keep="${TMPDIR:-/tmp}/zelmora-e2e-failed-$(basename "$0" .sh)"
        rm -rf "$keep" && mv "$work" "$keep" && echo "kept in $keep"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT

# A screenshot of the screen, or of the part $2 (WxH+X+Y) of it.
shot() {
    [ -n "$shots" ] && screen_readable || return 0
    mkdir -p "$shots"
    import -window root ${2:+-crop "$2" +repage} "$shots/$1.png" 2>/dev/null ||
        log "no screenshot $1"
}

fail() {
    log "FAIL: $*"
    shot "failure-$(basename "$0" .sh)"
    exit 1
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

# The visible window with exactly this caption, or nothing.
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true; }

# Presses Down in the active game of process $1 (called $2 in messages) until its name dialog
# shows; every new figure starts at the same column, so the stack soon reaches the top. Each
# press waits for the figure to land before the next. Sets `dialog` and `drops`; calls the
# command after the two arguments, if any, after the fourth drop.
drop_until_name_dialog() {
    local pid=$1 what=$2
    shift 2
    drops=0
    dialog=
    while [ -z "$dialog" ]; do
        kill -0 "$pid" 2>/dev/null || fail "$what ended during its game"
        [ "$drops" -lt 150 ] || fail "$what: no game over after $drops drops"
        xdotool key Down
        drops=$((drops + 1))
        if [ "$drops" -eq 4 ] && [ $# -gt 0 ]; then "$@"; fi
        for _ in 1 2 3 4 5; do
            sleep 0.1
            dialog=$(xdotool search --all --onlyvisible --pid "$pid" --name '^ZelmoraPro$' 2>/dev/null | head -n1 || true)
            [ -z "$dialog" ] || break
        done
    done
}

# Whether the screen can be read (import -window root): not on a compositor's XWayland.
screen_readable() { [ "$wm" != mutter-xwayland ] && [ "$wm" != kwin-wayland ]; }

# A headless Wayland compositor with XWayland on a session bus of its own; sets DISPLAY (and
# XAUTHORITY where the compositor asks for one) to its X server.
start_compositor() {
    local runtime=$work/xdg/runtime
    mkdir -p "$runtime" && chmod 700 "$runtime"
    local session=(env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$work/xdg/config"
        XDG_CACHE_HOME="$work/xdg/cache" XDG_DATA_HOME="$work/xdg/data" XDG_RUNTIME_DIR="$runtime"
        NO_AT_BRIDGE=1)
    "${session[@]}" dbus-daemon --session --nofork --print-address=3 3>"$work/bus" \
        2>"$work/dbus.log" &
    pids+=($!)
    wait_for 20 test -s "$work/bus" || fail "no session bus: $(cat "$work/dbus.log")"
    session+=(DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")")
    case "$wm" in
    mutter-xwayland)
        "${session[@]}" mutter --headless --virtual-monitor 1280x1024 --wayland \
            --wayland-display=zelmora-wl --sm-disable >"$work/$wm.log" 2>&1 &
        pids+=($!)
        wait_for 60 grep -q 'Using public X11 display' "$work/$wm.log" ||
            fail "mutter offers no XWayland: $(cat "$work/$wm.log")"
        DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/$wm.log")
        XAUTHORITY=$(ls "$runtime"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1)
        export XAUTHORITY
        ;;
    kwin-wayland)
        # Debian gives kwin_wayland a file capability, which this sandbox refuses to exec: a copy
        # has none. kwin tells the program it starts where its X server is.
        cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
        # The program it starts stands for the session: it notes its id and the session's
        # variables, then waits, to be stopped with the rest.
        printf '#!/bin/sh\necho $$ >"%s.pid"\nenv >"%s"\nexec sleep 1000\n' "$work/kwin-session" \
            "$work/kwin-session" >"$work/session.sh"
        chmod +x "$work/session.sh"
        "${session[@]}" QT_QPA_PLATFORM=wayland "$work/kwin_wayland" --virtual --xwayland \
            --width 1280 --height 1024 --socket zelmora-wl "$work/session.sh" >"$work/$wm.log" 2>&1 &
        pids+=($!)
        wait_for 60 grep -q '^DISPLAY=' "$work/kwin-session" ||
            fail "kwin_wayland offers no XWayland: $(cat "$work/$wm.log")"
        pids+=("$(cat "$work/kwin-session.pid")")
        DISPLAY=$(sed -n 's/^DISPLAY=//p' "$work/kwin-session")
        if grep -q '^XAUTHORITY=' "$work/kwin-session"; then
            XAUTHORITY=$(sed -n 's/^XAUTHORITY=//p' "$work/kwin-session")
            export XAUTHORITY
        fi
        ;;
    esac
    export DISPLAY
    wait_for 60 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        fail "$wm's X window manager did not start: $(cat "$work/$wm.log")"
    log "$wm with XWayland on $DISPLAY"
}

start_display() {
    if ! screen_readable; then
        start_compositor
        return
    fi
    if [ -n "${ZELMORA_SMB_NAMESPACES:-}" ]; then
        # In a process namespace of its own (the SMB share's) every display's lock file names a
        # process this namespace cannot see, so the X server would take for free a display that
        # another test's server holds, and break it. Such a test takes a number far above the
        # ones the others count up from, and tries the next where one is taken.
        local n
        for n in $((300 + RANDOM % 300)) $((600 + RANDOM % 300)) $((900 + RANDOM % 300)); do
            [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
            Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp 2>"$work/xvfb.log" &
            pids+=($!)
            if wait_for 20 test -e "/tmp/.X11-unix/X$n"; then
                echo "$n" >"$work/display"
                break
            fi
        done
    else
        # The X server picks a free display itself and tells us which.
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
        pids+=($!)
    fi
    wait_for 20 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
    log "X server on $DISPLAY"
    case "$wm" in
    openbox)
        openbox --sm-disable >"$work/$wm.log" 2>&1 &
        pids+=($!)
        ;;
    xfwm4 | mutter | kwin)
        # A session bus of the test's own: xfwm4 reads its settings through xfconfd on it, mutter
        # and kwin ask for their names and services there. Each keeps its files in the work
        # folder. The program is not told of the bus.
        mkdir -p "$work/xdg" "$work/xdg/runtime"
        chmod 700 "$work/xdg/runtime"
        XDG_CONFIG_HOME=$work/xdg/config XDG_CACHE_HOME=$work/xdg/cache \
            XDG_DATA_HOME=$work/xdg/data XDG_RUNTIME_DIR=$work/xdg/runtime \
            dbus-daemon --session --nofork --print-address=3 3>"$work/bus" 2>"$work/dbus.log" &
        pids+=($!)
        wait_for 20 test -s "$work/bus" || fail "no session bus: $(cat "$work/dbus.log")"
        local session=(env DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")"
            XDG_CONFIG_HOME="$work/xdg/config" XDG_CACHE_HOME="$work/xdg/cache"
            XDG_DATA_HOME="$work/xdg/data" XDG_RUNTIME_DIR="$work/xdg/runtime" NO_AT_BRIDGE=1)
        case "$wm" in
        xfwm4) "${session[@]}" xfwm4 --compositor=off --sm-client-disable >"$work/$wm.log" 2>&1 & ;;
        # GNOME's own button layout: a close box only, on every window.
        mutter) "${session[@]}" mutter --x11 --replace --sm-disable >"$work/$wm.log" 2>&1 & ;;
        kwin) "${session[@]}" QT_QPA_PLATFORM=xcb KWIN_COMPOSE=N kwin_x11 --replace \
            >"$work/$wm.log" 2>&1 & ;;
        esac
        pids+=($!)
        ;;
    esac
    wait_for 60 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        fail "$wm did not start: $(cat "$work/$wm.log")"
    log "window manager $wm"
}

# Gives every character of $1 that the US keyboard lacks a key of its own, on keycodes that have
# none, before the program starts. Otherwise xdotool type would bind each such character to a
# spare key for one press and unbind it right after: the program learns of each change only by
# a notice and then asks the server for the map, which may by then hold the next character or
# none, so letters were lost or doubled under load. Needs a client that stays connected (the
# window manager): when the last one leaves, the X server resets and forgets the map.
keys_for() {
    local points point symbol added used=0 spare
    points=$(printf '%s' "$1" | iconv -f UTF-8 -t UTF-32BE | od -An -v -tx1 | tr -d ' \n' |
        fold -w8 | sort -u)
    mapfile -t spare < <(xmodmap -pke | sed -n 's/^keycode *\([0-9]*\) =$/\1/p' | awk '$1 > 8')
    for point in $points; do
        ((16#$point >= 0x80)) || continue
        [ "$used" -lt "${#spare[@]}" ] || fail "no free key left for \"$1\""
        symbol=$(printf 'U%04X' $((16#$point)))
        xmodmap -e "keycode ${spare[used]} = $symbol $symbol" || fail "xmodmap refused $symbol"
        added=$'\n'"keycode +${spare[used]} = $symbol "
        [[ $'\n'$(xmodmap -pke) =~ $added ]] ||
            fail "$symbol did not reach the keyboard map: $(xmodmap -pke | grep " ${spare[used]} =")"
        used=$((used + 1))
    done
    log "keyboard: $used keys added for \"$1\""
}

# A fresh program folder: the executable and its sounds, nothing else.
make_game_folder() {
    mkdir -p "$game" "$work/elsewhere"
    cp "$program" "$game/"
    if [ -d "$(dirname "$program")/sound" ]; then cp -r "$(dirname "$program")/sound" "$game/"; fi
}

# Starts the program from another folder (it must find its own) and waits for its window.
runs=0
start_program() {
    runs=$((runs + 1))
    (cd "$work/elsewhere" &&
        exec env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
            LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
            "$game/$(basename "$program")") \
        >"$work/zelmora-$runs.log" 2>&1 &
    zelmora=$!
    pids+=("$zelmora")
    main=
    local until=$((SECONDS + 30))
    while [ -z "$main" ]; do
        kill -0 "$zelmora" 2>/dev/null || fail "the program ended before its window appeared"
        [ "$SECONDS" -lt "$until" ] || fail "the main window did not appear"
        main=$(timeout 1 xdotool search --sync --onlyvisible --name '^Zelmora XII VELK$' |
            head -n1 || true)
    done
    log "program $zelmora started, main window $main"
}

# Waits for the program to end and fails unless it ended with status 0.
expect_ended() {
    wait_for "$1" sh -c "! kill -0 $zelmora" || fail "the program did not end: $2"
    local status=0
    wait "$zelmora" || status=$?
    log "program ended with status $status"
    [ "$status" -eq 0 ] || fail "exit status $status"
}

expect_crlf() {
    if grep -qv $'\r$' "$1"; then fail "lines of $(basename "$1") must end with CR LF: $(od -c "$1")"; fi
}

# The window manager's frame around a window: "left top width height" on the screen.
frame_of() {
    local parent
    parent=$(xwininfo -id "$1" -tree | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    xwininfo -id "$parent" |
        awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
             /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# What the window manager lets the user do with a window, one action a line.
allowed_actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed 's/.*= //' | tr -d ' ' | tr , '\n'; }

# A window's client area: left, top, width and height, one a line.
client_of() {
    xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left [XY]: *//p; s/^ *\(Width\|Height\): *//p'
}
# The frame the window manager puts around a window: its left, right, top and bottom extents.
extents_of() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //; s/,//gp'; }
# The window's outer frame: left, right edge (exclusive), top and bottom edge (exclusive).
outer_of() {
    local c f
    mapfile -t c < <(client_of "$1")
    read -r -a f <<<"$(extents_of "$1")"
    [ "${#f[@]}" -eq 4 ] || return 1
    echo $((c[0] - f[0])) $((c[0] + c[2] + f[1])) $((c[1] - f[2])) $((c[1] + c[3] + f[3]))
}
