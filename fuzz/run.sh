#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz and runs each of them for a
# bounded time on a working copy of the seed corpus.
#
#   fuzz/run.sh [SECONDS] [TARGET...]    (default: 60 seconds, every target)
#
# Exits non-zero when a target found something; the input that shows it is
# kept under fuzz/corpus-work/findings/ and its path is printed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(alt wrl net compare)
build=$root/build/fuzz
work=$root/fuzz/corpus-work
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVARDELK_SANITIZE=address,undefined \
  -DVARDELK_TESTS=OFF -DVARDELK_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

# A line of exactly the largest length a string holds, and one longer, so the
# limits are in reach of the mutations from the start.
limit_seeds() {
  local dir=$1 head=$2
  { printf '%s' "$head"; head -c 65534 /dev/zero | tr '\0' 'A'; printf '\n'; } >"$dir/limit-line"
  { printf '%s' "$head"; head -c 65530 /dev/zero | tr '\0' 'B'; printf ' = A/1 B/2;\n'; } \
    >"$dir/limit-statement"
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
summary=()
for target in "${targets[@]}"; do
  corpus=$work/$target
  findings=$work/findings/$target
  log=$work/logs/$target.log
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  cp -n "$root/fuzz/corpus/$target/"* "$corpus/" 2>/dev/null || true
  dict=$root/fuzz/$target.dict
  [ "$target" != compare ] || dict=$root/fuzz/alt.dict
  case $target in
    alt) limit_seeds "$corpus" $'NETS\n' ;;
    compare) limit_seeds "$corpus" $'NETS\n' ;;
    *) limit_seeds "$corpus" '' ;;
  esac

  echo "== fuzz_$target for ${seconds}s"
  set +e
  "$build/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 -dict="$dict" -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$log" 2>&1
  rc=$?
  set -e

  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  files=$(find "$corpus" -type f | wc -l)
  if [ "$rc" -eq 0 ]; then
    result="nothing found"
  else
    status=1
    crash=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
    result="FOUND (exit $rc): ${crash:-see $log}"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|\*\*\* vardelk property failed)' "$log" | head -n 5 || true
  fi
  summary+=("fuzz_$target: ${executions:-?} executions, corpus $files files, $result")
done

echo "== fuzzing summary (${seconds}s per target; logs in $work/logs)"
printf '%s\n' "${summary[@]}"
exit "$status"
