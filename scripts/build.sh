#!/usr/bin/env bash
# Configures and builds the project into build/ (or $STATION_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${STATION_BUILD_DIR:-build}"
jobs="${STATION_JOBS:-$(nproc)}"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$dir" -j "$jobs" "$@"
