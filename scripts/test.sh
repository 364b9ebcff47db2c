#!/usr/bin/env bash
# Sets up the machine, checks the house style, builds, checks the names of
# our own layers, runs every test and a short run of the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/format.sh --check
bash scripts/build.sh
bash scripts/tidy.sh
dir="${STATION_BUILD_DIR:-build}"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
# A smoke run of every loader's fuzz target, a few seconds each, in a clang
# build of their own (scripts/fuzz.sh runs them for longer).
bash scripts/fuzz.sh --seconds 4 --jobs 2
