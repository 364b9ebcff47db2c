#!/usr/bin/env bash
# Sets up the machine, checks the house style, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/format.sh --check
bash scripts/build.sh
dir="${STATION_BUILD_DIR:-build}"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
