#!/usr/bin/env bash
# Sets up the machine, builds, and starts the game. Extra arguments go to the
# game (for example --data DIR, --seconds N).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh station >/dev/null
exec "${STATION_BUILD_DIR:-build}/apps/station/station" run "$@"
