#!/usr/bin/env bash
# Builds the loaders' fuzz targets (tests/fuzz) with clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in a build of their own, and
# runs each for a given time from its seed corpus.
#
#   bash scripts/fuzz.sh                    # every target, 5 s each (the test command's smoke run)
#   bash scripts/fuzz.sh --seconds 600 --jobs 5
#   bash scripts/fuzz.sh --seconds 60 nrbf config
#
# New inputs that reach new code go to <build>/corpus/<target> (the seeds in
# tests/fuzz/corpus stay as they are); a crash, leak, timeout or running out of
# memory stops that target, leaves its input in <build>/findings/, and makes
# the script exit 1. The last lines print executions and coverage per target.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=5
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
dir="${STATION_FUZZ_BUILD_DIR:-build-fuzz}"
build_jobs="${STATION_JOBS:-$(nproc)}"
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/fuzz_*.cpp; do t=$(basename "$f" .cpp); targets+=("${t#fuzz_}"); done
fi

flags="-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$flags" -DSTATION_BUILD_TESTS=OFF -DSTATION_BUILD_BENCH=OFF \
    -DSTATION_BUILD_FUZZERS=ON >/dev/null
fi
names=()
for t in "${targets[@]}"; do names+=("fuzz_$t"); done
cmake --build "$dir" -j "$build_jobs" --target "${names[@]}"

mkdir -p "$dir/corpus" "$dir/findings" "$dir/logs"
run_one() {
  local t="$1"
  mkdir -p "$dir/corpus/$t" "$dir/findings/$t"
  local dict=()
  [ -f "tests/fuzz/$t.dict" ] && dict=(-dict="tests/fuzz/$t.dict")
  local rc=0
  ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1" UBSAN_OPTIONS="print_stacktrace=1" \
    "$dir/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$dir/findings/$t/" "${dict[@]}" "$dir/corpus/$t" "tests/fuzz/corpus/$t" \
    >"$dir/logs/$t.log" 2>&1 || rc=$?
  echo "$rc" >"$dir/logs/$t.rc"
}
status=0
for t in "${targets[@]}"; do
  rm -f "$dir/logs/$t.rc"
  run_one "$t" &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
wait

printf '%-10s %14s %8s %8s  %s\n' target executions cov ft result
for t in "${targets[@]}"; do
  log="$dir/logs/$t.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" 2>/dev/null | tail -1 || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" 2>/dev/null | tail -1 | cut -d' ' -f2 || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" 2>/dev/null | tail -1 | cut -d' ' -f2 || true)
  result=ok
  if [ "$(cat "$dir/logs/$t.rc" 2>/dev/null || echo 1)" != 0 ] || grep -sqE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: ' "$log"; then
    result="FAILED (see $log)"
    status=1
  fi
  printf '%-10s %14s %8s %8s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
exit $status
