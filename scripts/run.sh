#!/usr/bin/env bash
# Starts the game from its program folder; says so plainly when there is no display to show it on.
set -u
exe=$1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "zelmora: no display to open the window on (set DISPLAY, or start it with xvfb-run make run)."
  exit 1
fi
exec "$exe"
