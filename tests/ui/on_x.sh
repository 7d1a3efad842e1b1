#!/usr/bin/env bash
# The repaint tests, and the records wait's, once more on a real X server (Xvfb, no window
# manager): there the screen is what the program flushed to the server, not its backing store, so
# a drawing that never reaches the server fails them.
# usage: on_x.sh UI_TESTS_PROGRAM
set -euo pipefail
program=${1:?usage: on_x.sh UI_TESTS_PROGRAM}
if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is missing (scripts/setup.sh installs it)"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-on-x.XXXXXX")
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for ((i = 0; i < 200; i++)); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
display=":$(head -n1 "$work/display")"
filter='RepaintTest.*:WellCanvasRepaints.*:DirectRepaints.*:MainWindowFixture.*RecordsLock*'
# As the game runs (the turn's direct repaints put straight on the window, Qt's own flushes
# through X's shared memory), then without shared memory, as over a network: every flush then
# goes through the copy of the window that Qt keeps on the server, which an expose shows.
DISPLAY=$display QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$program" --gtest_filter="$filter"
DISPLAY=$display QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy QT_XCB_NO_MITSHM=1 \
    "$program" --gtest_filter="$filter"
