#!/usr/bin/env bash
# Sets up the machine, builds, and starts the game: the desktop window when a
# display is there, else the headless runner with a live status line.
# Arguments go to the program that starts (station-desktop's --lang CODE,
# --unlock-all, ...; or station run's --minutes N, --data DIR, ...). Without a
# display and without arguments, the headless station plays 10 seconds in real time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  bash scripts/build.sh --target station-desktop >/dev/null
  exec "${STATION_BUILD_DIR:-build}/apps/desktop/station-desktop" "$@"
fi
bash scripts/build.sh --target station >/dev/null
if [ $# -eq 0 ]; then set -- --seconds 10 --realtime; fi
exec "${STATION_BUILD_DIR:-build}/apps/station/station" run "$@"
