#!/usr/bin/env bash
# The measured pacing of docs/economy.md: the eager player (station run
# --autoplay greedy) plays a new player's station for 8 game hours on each
# seed, two runs at a time, and `station pacing` prints the table of when each
# facility opened and the longest wait between purchases.
#   bash scripts/pacing.sh [SEED...]      (default: seeds 1 and 2; MINUTES=480)
# The reports stay in $PACING_DIR (default: a new temporary folder).
set -euo pipefail
cd "$(dirname "$0")/.."
station="${STATION_BUILD_DIR:-build}/apps/station/station"
[ -x "$station" ] || bash scripts/build.sh --target station >/dev/null
minutes="${MINUTES:-480}"
out="${PACING_DIR:-$(mktemp -d)}"
mkdir -p "$out"
[ $# -gt 0 ] || set -- 1 2
reports=()
for seed in "$@"; do
  reports+=("$out/report-$seed.json")
  "$station" run --minutes "$minutes" --autoplay greedy --step 0.1 --seed "$seed" \
    --data "$out/data-$seed" --report "$out/report-$seed.json" >"$out/run-$seed.log" &
  if [ "$(jobs -rp | wc -l)" -ge 2 ]; then wait -n; fi
done
wait
echo "reports and logs in $out" >&2
"$station" pacing "${reports[@]}"
