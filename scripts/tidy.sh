#!/usr/bin/env bash
# Checks the names in our own stand-in layers (src/engine, src/ui,
# src/platform) with clang-tidy and the repository's .clang-tidy. Needs a
# configured build (for compile_commands.json): scripts/build.sh makes one.
# The game's layers keep the names the rules give and are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${STATION_BUILD_DIR:-build}"
jobs="${STATION_JOBS:-$(nproc)}"
if [ ! -f "$dir/compile_commands.json" ]; then
  echo "tidy: no $dir/compile_commands.json; run scripts/build.sh first" >&2
  exit 1
fi
mapfile -t files < <(git ls-files 'src/engine/*.cpp' 'src/ui/*.cpp' 'src/platform/*.cpp')
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! printf '%s\n' "${files[@]}" |
    xargs -P "$jobs" -n 4 clang-tidy -p "$dir" --quiet >"$log" 2>&1; then
  grep -E "(warning|error):" "$log" | sort -u >&2 || cat "$log" >&2
  echo "tidy: names that break the house rules (see .clang-tidy)" >&2
  exit 1
fi
echo "tidy: ${#files[@]} files of our own layers, names as the house rules say"
