#!/usr/bin/env bash
# Starts the game from its program folder; says so plainly when there is no display to show it on.
set -u
exe=$1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "zelmora: no display to open the window on (set DISPLAY; without a screen, install xvfb and start it with xvfb-run -a make run)."
  exit 1
fi
exec "$exe"
