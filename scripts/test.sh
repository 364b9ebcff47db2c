#!/usr/bin/env bash
# Sets up the machine, checks the house style, builds with warnings as
# errors, runs clang-tidy over every layer, runs every test and a short run of
# the fuzz targets. CI runs it as it stands.
#
#   bash scripts/test.sh              # the whole check
#   bash scripts/test.sh --sanitize   # and then every test again in a build with
#                                     # AddressSanitizer and UndefinedBehaviorSanitizer
#                                     # (build-sanitize/, or $STATION_SANITIZE_BUILD_DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) echo "test.sh: unknown option \"$arg\" (see --help)" >&2; exit 2 ;;
  esac
done
jobs="${STATION_JOBS:-$(nproc)}"
bash scripts/setup.sh
bash scripts/format.sh --check
dir="${STATION_BUILD_DIR:-build}"
# Warnings are errors here (the option stays on in this build folder).
cmake -S . -B "$dir" -G Ninja -DSTATION_WERROR=ON >/dev/null
bash scripts/build.sh
bash scripts/tidy.sh
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
# A smoke run of every loader's fuzz target, a few seconds each, in a clang
# build of their own (scripts/fuzz.sh runs them for longer).
bash scripts/fuzz.sh --seconds 4 --jobs 2
if [ "$sanitize" = 1 ]; then
  sdir="${STATION_SANITIZE_BUILD_DIR:-build-sanitize}"
  cmake -S . -B "$sdir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTATION_SANITIZE=ON -DSTATION_WERROR=ON \
    -DSTATION_BUILD_BENCH=OFF >/dev/null
  cmake --build "$sdir" -j "$jobs"
  # A leak, an overflow, a use after free or undefined behaviour fails the test
  # that met it, with the stack (tests/sanitize.supp: what is not the game's
  # and why). The live-window test plays under a real X
  # server, whose client and GL driver libraries keep allocations to the end
  # and are unloaded before the leak check could name them: it runs with every
  # check but that one (those leaks are not the game's).
  asan="strict_string_checks=1:check_initialization_order=1"
  ubsan="print_stacktrace=1:halt_on_error=1"
  ASAN_OPTIONS="detect_leaks=1:$asan" UBSAN_OPTIONS="$ubsan" \
    LSAN_OPTIONS="suppressions=$PWD/tests/sanitize.supp:print_suppressions=0" \
    ctest --test-dir "$sdir" --output-on-failure -j "$jobs" -E '^LiveWindow[.]'
  ASAN_OPTIONS="detect_leaks=0:$asan" UBSAN_OPTIONS="$ubsan" \
    ctest --test-dir "$sdir" --output-on-failure -j "$jobs" -R '^LiveWindow[.]'
fi
