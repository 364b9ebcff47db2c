#!/usr/bin/env bash
# The measured pacing of docs/economy.md: one kind of player (station run
# --autoplay PERSONA) plays a new player's station on each seed, two runs at a
# time, and `station pacing` prints the table of when each facility opened, the
# longest waits, the income shown against the income credited and the first
# coin; with SVG=FILE it also draws the runs' money and income over time.
#   bash scripts/pacing.sh [SEED...]      (default: seeds 1 and 2)
#   PERSONA=greedy|payback|visits (default greedy), MINUTES=N of game time
#   (default 480; for visits, absences included), STEP=S (default 0.1)
# The reports stay in $PACING_DIR (default: a new temporary folder).
set -euo pipefail
cd "$(dirname "$0")/.."
station="${STATION_BUILD_DIR:-build}/apps/station/station"
[ -x "$station" ] || bash scripts/build.sh --target station >/dev/null
persona="${PERSONA:-greedy}"
minutes="${MINUTES:-480}"
step="${STEP:-0.1}"
out="${PACING_DIR:-$(mktemp -d)}"
mkdir -p "$out"
[ $# -gt 0 ] || set -- 1 2
reports=()
for seed in "$@"; do
  reports+=("$out/$persona-$seed.json")
  "$station" run --minutes "$minutes" --autoplay "$persona" --step "$step" --seed "$seed" \
    --data "$out/data-$persona-$seed" --report "$out/$persona-$seed.json" >"$out/run-$persona-$seed.log" &
  if [ "$(jobs -rp | wc -l)" -ge 2 ]; then wait -n; fi
done
wait
echo "reports and logs in $out" >&2
"$station" pacing "${reports[@]}" ${SVG:+--svg "$SVG"}
