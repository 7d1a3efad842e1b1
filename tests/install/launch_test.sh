#!/usr/bin/env bash
# Installs into a temporary home, into a folder whose name needs quoting in a menu entry, and
# starts the game the way a desktop's menu does: gio reads the entry's Exec and Path lines.
# The game must open its window in the installed folder and write its files there.
#
# usage: launch_test.sh SOURCE_DIR GAME_DIR ICON_DIR
set -euo pipefail

source_dir=${1:?usage: launch_test.sh SOURCE_DIR GAME_DIR ICON_DIR}
game_dir=${2:?}
icon_dir=${3:?}
program=$game_dir/zelmora  # lib.sh starts the program of this name from $game
shots=
if ! command -v gio >/dev/null; then
    echo "SKIP: gio is missing (scripts/setup.sh installs libglib2.0-bin)"
    exit 77
fi
# shellcheck source=../e2e/lib.sh
source "$source_dir/tests/e2e/lib.sh"

export HOME=$work/home
unset XDG_DATA_HOME
prefix="$work/Мои игры/zel \$mora \"VELK\""
entry=$HOME/.local/share/applications/zelmora-xii-velk.desktop
mkdir -p "$HOME"
PREFIX=$prefix bash "$source_dir/scripts/install.sh" install "$game_dir" "$icon_dir" >"$work/install.log" 2>&1 ||
    fail "install failed: $(cat "$work/install.log")"

start_display
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
(cd / && gio launch "$entry") >"$work/zelmora-gio.log" 2>&1 || fail "gio launch failed: $(cat "$work/zelmora-gio.log")"
wait_for 30 sh -c "xdotool search --onlyvisible --name '^Zelmora XII VELK\$' | grep -q ." ||
    fail "the main window did not appear after gio launch: $(cat "$work/zelmora-gio.log")"
main=$(window_named "Zelmora XII VELK")
zelmora=$(xdotool getwindowpid "$main")
pids+=("$zelmora")
log "started through the menu entry: process $zelmora, window $main"

[ "$(readlink -f "/proc/$zelmora/exe")" = "$prefix/zelmora" ] ||
    fail "the running program is $(readlink -f "/proc/$zelmora/exe"), not the installed one"
[ "$(readlink -f "/proc/$zelmora/cwd")" = "$prefix" ] ||
    fail "it runs in $(readlink -f "/proc/$zelmora/cwd"), not in its folder"
wait_for 10 test -s "$prefix/ZelmoraFathers.txt" || fail "no records file in the installed folder"
wait_for 10 test -s "$prefix/ZelmoraVelk.ini" || fail "no settings file in the installed folder"
log "the installed game writes its files in $prefix"
