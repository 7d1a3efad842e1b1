#!/usr/bin/env bash
# The raw floor does the game's visible work by the cheapest means: checked from its X traffic
# (xtrace) and its writes on the socket (strace) under a private Xvfb, case by case.
#   - every pixel travels: no pixmap is created, nothing is copied on the server
#   - a tick between landings puts the case's rectangles and nothing else, in one write
#   - a landing puts its rectangles (none as large as the well), 9000 to 16000 pixels, in one
#     flush (xcb may split it in two writes)
#   - the window shows the well's grid colour (its pixels are in the screen's format)
# usage: raw_floor_check.sh RAW_FLOOR PAINT_PROBE
# exit status 77 (skipped) without Xvfb, xtrace, strace or xdotool.
set -euo pipefail
raw=${1:?usage: raw_floor_check.sh RAW_FLOOR PAINT_PROBE}
probe=${2:?usage: raw_floor_check.sh RAW_FLOOR PAINT_PROBE}
for tool in Xvfb xtrace strace xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/setup.sh installs it)"; exit 77; }
done
source "$(dirname "$0")/x_tools.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/raw-floor-check.XXXXXX")
fake=
xvfb_pid=
tracer_pid=
cleanup() {
    if [ -n "$tracer_pid" ]; then kill "$tracer_pid" 2>/dev/null || true; fi
    xtrace_socket_gone "$fake"
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

xvfb_start "$work" || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
# xtrace connects through the socket file (not the abstract socket Xvfb also listens on).
[ -S "/tmp/.X11-unix/X${DISPLAY#:}" ] || { echo "SKIP: no socket file for $DISPLAY"; exit 77; }
fake=$(xtrace_display) || { echo "SKIP: no free display number for xtrace"; exit 77; }

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# case, the images a tick between landings puts (the caption; at level 10 the fall too)
cases=("landing 1" "level10 2")
for entry in "${cases[@]}"; do
    read -r name between <<<"$entry"
    xt=$work/$name.xt st=$work/$name.st
    xtrace -d "$DISPLAY" -D ":$fake" -n --timestamps -o "$xt" -- \
        strace --seccomp-bpf -f -qq -s 0 -e trace=writev,sendmsg -ttt -o "$st" "$raw" "$name" \
        >"$work/$name.log" 2>&1 &
    tracer_pid=$!
    window=
    for ((i = 0; i < 200; i++)); do
        window=$(xdotool search --name '^Zelmora raw floor$' 2>/dev/null | head -n1 || true)
        [ -z "$window" ] || break
        sleep 0.05
    done
    [ -n "$window" ] || { fail "$name: no window"; cat "$work/$name.log"; continue; }
    "$probe" "$window" 96AFAF 5000 >/dev/null || fail "$name: the window does not show the well's grid"
    # A landing every 20 ticks or sooner: several in two seconds.
    sleep 2
    kill "$tracer_pid" 2>/dev/null || true
    wait "$tracer_pid" 2>/dev/null || true
    tracer_pid=
    xtrace_socket_gone "$fake"

    if grep -q -E 'Request\([0-9]+\): (CopyArea|CreatePixmap|CopyPlane) ' "$xt"; then
        fail "$name: copies on the server: $(grep -c -E 'CopyArea|CreatePixmap|CopyPlane' "$xt") requests"
    fi
    # Bursts of requests (a gap over 5 ms ends one) after the whole window's at the exposure and
    # before the next (level 10's well is full after 12 landings and starts over): images,
    # pixels and the largest image's pixels of each.
    put_pixels "$xt" | awk '
        function burst() { if (n) print images, pixels, largest; n = images = pixels = largest = 0 }
        {
            if ($1 - last > 0.005) burst()
            last = $1; n++
            if ($2 > 0) { images++; pixels += $2; if ($2 > largest) largest = $2 }
        }
        END { burst() }' | awk 'seen && $2 > 200000 { exit } seen && $2 > 0 { print } $2 > 200000 { seen = 1 }' >"$work/$name.bursts"
    landings=$(awk '$2 > 8000' "$work/$name.bursts" | wc -l)
    ticks=$(awk '$2 <= 8000' "$work/$name.bursts" | wc -l)
    [ "$landings" -ge 3 ] || fail "$name: $landings landings seen in two seconds"
    [ "$ticks" -ge 30 ] || fail "$name: $ticks ticks seen in two seconds"
    # A late wake-up does two ticks in one turn: at most one image more, and seldom.
    awk -v between="$between" '$2 <= 8000 { n++; if ($1 != between) odd++; if ($1 > between + 1) bad++ }
        END { exit bad > 0 || odd > n / 10 }' "$work/$name.bursts" ||
        fail "$name: ticks between landings put other than $between images: $(awk '$2 <= 8000 { print $1 }' "$work/$name.bursts" | sort | uniq -c | tr '\n' ';')"
    awk '$2 > 8000 && ($2 < 9000 || $2 > 16000 || $3 >= 233 * 433) { bad++ } END { exit bad > 0 }' "$work/$name.bursts" ||
        fail "$name: a landing puts other than its rectangles: $(awk '$2 > 8000' "$work/$name.bursts" | tr '\n' ';')"
    # Writes on the socket by bursts between the whole window's, the last (the end) left out:
    # one for a tick, at most two (xcb's buffer is 16 KB) for a landing.
    awk '
        function burst() { if (n) print n, bytes; n = bytes = 0 }
        /writev\(|sendmsg\(/ { if ($2 - last > 0.005) burst(); last = $2; n++; bytes += $NF }
        END { burst() }' "$st" | awk 'seen && $2 > 200000 { exit } seen { print } $2 > 200000 { seen = 1 }' | sed '$d' >"$work/$name.writes"
    [ -s "$work/$name.writes" ] || fail "$name: no writes seen after the first picture"
    awk '{ n++ } $1 > 2 { bad++ } $2 < 30000 && $1 != 1 { odd++ } END { exit bad > 0 || odd > n / 10 }' "$work/$name.writes" ||
        fail "$name: more writes than one flush a tick needs: $(sort | uniq -c <"$work/$name.writes" | tr '\n' ';')"
done

[ "$failures" -eq 0 ] || exit 1
echo "raw floor: pixels put, no server copies, one flush a tick, landings of their rectangles"
