# The X servers and traces the bench scripts share; sourced, not run.

# xvfb_start WORK: an Xvfb (1280x1024, 24 bits) on a display it picks itself, its log in
# WORK/xvfb.log; sets xvfb_pid and exports DISPLAY. Returns 1 if it has not started in 20 s.
xvfb_start() {
    : >"$1/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
    xvfb_pid=$!
    local until=$((SECONDS + 20))
    until [ -s "$1/display" ]; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.05
    done
    DISPLAY=":$(head -n1 "$1/display")"
    export DISPLAY
}

# openbox_start WORK: openbox on $DISPLAY, its log in WORK/openbox.log; sets openbox_pid.
# Returns 1 if it does not manage the screen within 20 s.
openbox_start() {
    openbox --sm-disable >"$1/openbox.log" 2>&1 &
    openbox_pid=$!
    local until=$((SECONDS + 20))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.05
    done
}

# xtrace_display: a free display number for xtrace's display in front of the X server.
xtrace_display() {
    local n
    for ((n = 70; n < 400; n++)); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo "$n"; return 0; }
    done
    return 1
}

# xtrace_socket_gone N: removes the socket file xtrace leaves for display N when it is killed,
# unless a server listens there now.
xtrace_socket_gone() {
    [ -n "$1" ] && command -v ss >/dev/null || return 0
    if ss -xl 2>/dev/null | grep -q "/tmp/.X11-unix/X$1 "; then return 0; fi
    rm -f "/tmp/.X11-unix/X$1"
}

# put_pixels XTRACE_LOG: the program's requests in a log of xtrace --timestamps, one a line as
# "TIME PIXELS": a PutImage's width times height, 0 for any other request.
put_pixels() {
    awk '/Request\(/ && $2 ~ /:<:/ {
        px = 0
        if ($0 ~ / PutImage /) {
            w = h = 0
            for (i = 3; i <= NF; i++) {
                split($i, kv, "=")
                if (kv[1] == "width") w = kv[2]
                if (kv[1] == "height") h = kv[2]
            }
            px = w * h
        }
        print $1, px
    }' "$1"
}
