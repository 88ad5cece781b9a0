#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz, runs each of them once on the
# inputs at the readers' limits (fuzz/limit-inputs.sh), and then fuzzes each
# for a bounded time on a working copy of the seed corpus. The targets run
# side by side, one process each.
#
#   fuzz/run.sh [SECONDS] [TARGET...]    (default: 60 seconds, every target)
#
# Exits non-zero when a target found something; the input that shows it is
# kept under fuzz/corpus-work/findings/ and its path is printed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -eq 0 ] || shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(alt wrl net kicad compare)
build=$root/build/fuzz
work=$root/fuzz/corpus-work
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVARDELK_SANITIZE=address,undefined \
  -DVARDELK_TESTS=OFF -DVARDELK_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

rm -rf "$work/limits"
"$root/fuzz/limit-inputs.sh" "$work/limits"
mkdir -p "$work/logs"

# fuzz TARGET: runs one target; its log and exit status go to $work/logs.
fuzz() {
  local target=$1
  local corpus=$work/$target findings=$work/findings/$target log=$work/logs/$target.log
  local dict=$root/fuzz/$target.dict
  [ "$target" != compare ] || dict=$root/fuzz/alt.dict
  mkdir -p "$corpus" "$findings"
  # Seeds already in the working corpus are kept as they are.
  cp -n "$root/fuzz/corpus/$target/"* "$corpus/" || true
  local rc=0
  {
    "$build/fuzz/fuzz_$target" -timeout=60 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" "$work/limits/$target/"* &&
      "$build/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=65536 -dict="$dict" -print_final_stats=1 \
        -artifact_prefix="$findings/"
  } >"$log" 2>&1 || rc=$?
  echo "$rc" >"$log.status"
}

echo "== fuzzing ${targets[*]} for ${seconds}s each"
for target in "${targets[@]}"; do fuzz "$target" & done
wait

status=0
echo "== fuzzing summary (logs in $work/logs)"
for target in "${targets[@]}"; do
  log=$work/logs/$target.log
  rc=$(cat "$log.status")
  limits=$(grep -c '^Executed ' "$log" || true)
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  files=$(find "$work/$target" -type f | wc -l)
  line="fuzz_$target: $limits limit inputs, ${executions:-0} executions, corpus $files files"
  if [ "$rc" -eq 0 ]; then
    echo "$line, nothing found"
    continue
  fi
  status=1
  # A fuzzed input is written out; a limit input that fails is its own file.
  crash=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
  [ -n "$crash" ] || crash=$(sed -n 's/^Running: //p' "$log" | tail -n 1)
  echo "$line, FOUND (exit $rc): ${crash:-see $log}"
  grep -E '^(==[0-9]+==ERROR|SUMMARY|\*\*\* vardelk property failed)' "$log" |
    head -n 3 | sed 's/^/    /' || true
done
exit "$status"
