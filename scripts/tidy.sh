#!/usr/bin/env bash
# Runs clang-tidy over every source file of the game's layers (src/*) and the
# front ends (apps/) with the repository's .clang-tidy: the bug-prone
# patterns and needless copies everywhere, and the house names in our own
# layers (src/engine, src/ui and src/platform add them in their own
# .clang-tidy). Any finding fails. Needs a configured build (for
# compile_commands.json): scripts/build.sh makes one.
#
#   bash scripts/tidy.sh                      # every file
#   bash scripts/tidy.sh src/engine/Log.cpp   # some files
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${STATION_BUILD_DIR:-build}"
jobs="${STATION_JOBS:-$(nproc)}"
if [ ! -f "$dir/compile_commands.json" ]; then
  echo "tidy: no $dir/compile_commands.json; run scripts/build.sh first" >&2
  exit 1
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'src/*.cpp' 'apps/*.cpp')
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! printf '%s\n' "${files[@]}" |
    xargs -P "$jobs" -n 2 clang-tidy -p "$dir" --quiet >"$log" 2>&1; then
  grep -E "(warning|error):" "$log" | sort -u >&2 || cat "$log" >&2
  echo "tidy: findings (see .clang-tidy for the checks and how to answer them)" >&2
  exit 1
fi
echo "tidy: ${#files[@]} files, no findings"
