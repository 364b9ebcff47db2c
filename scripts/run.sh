#!/usr/bin/env bash
# Sets up the machine, builds, and starts the game: the headless runner with a
# live status line. With no arguments it plays 10 seconds in real time and
# prints what the station did; any arguments go to `station run` instead
# (for example --seconds 600, --data DIR, or none of --seconds to play until Ctrl-C).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh --target station >/dev/null
if [ $# -eq 0 ]; then set -- --seconds 10 --realtime; fi
exec "${STATION_BUILD_DIR:-build}/apps/station/station" run "$@"
