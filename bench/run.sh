#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all: the generator's tests,
# the end-to-end timing of the tool's commands, and the Google Benchmark cases,
# with a table of their medians and the ratio between successive sizes.
#
#   bench/run.sh                   # from anywhere; a few minutes
#   RUNS=15 MIN_TIME=0.5 bench/run.sh
#
# Results are printed and kept in build/bench/results/.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BENCH_BUILD:-build/bench}
runs=${RUNS:-7}
min_time=${MIN_TIME:-0.2}
repetitions=${REPETITIONS:-3}
jobs=$(nproc 2>/dev/null || echo 2)
results="$build/results"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARDELK_BENCH=ON -DVARDELK_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target vardelk vardelk-gen vardelk-benchmarks \
  vardelk-bench-e2e vardelk_bench_tests
mkdir -p "$results"

echo
echo "## Machine"
echo
echo "- CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores"
echo "- memory: $(free -g | awk '/^Mem:/ {print $2}') GB; $(uname -sr); $(c++ --version | head -1)"
echo "- load average when started: $(cut -d" " -f1-3 /proc/loadavg)"
if git rev-parse --git-dir >/dev/null 2>&1; then
  echo "- source: commit $(git rev-parse --short HEAD 2>/dev/null || echo none)," \
    "$(git status --porcelain -- src | wc -l | tr -d ' ') files under src/ changed since"
fi

echo
echo "## Generator tests"
echo
"$build/bench/vardelk_bench_tests" --gtest_brief=1

echo
echo "## End to end: the built tool, median of $runs runs"
echo
"$build/bench/vardelk-bench-e2e" "$build/vardelk" --runs "$runs" | tee "$results/e2e.md"

echo
echo "## Hot paths (Google Benchmark, median of $repetitions repetitions)"
echo
"$build/bench/vardelk-benchmarks" --benchmark_min_time="$min_time" \
  --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_out="$results/benchmarks.csv" --benchmark_out_format=csv >"$results/benchmarks.txt"

# One row per case: the median time at each size, then the ratio of each size's
# time to the one before it (the sizes double, the last step is x2.05).
awk -F, '
  /_median"?,/ {
    name = $1; gsub(/"/, "", name)
    n = split(name, part, "/")
    bench = part[1]; sub(/^BM_/, "", bench)
    size = "-"
    for (i = 2; i <= n; i++) if (part[i] ~ /^nets:/) { size = part[i]; sub(/^nets:/, "", size) }
    ms = $3
    if ($5 == "ns") ms = ms / 1e6; else if ($5 == "us") ms = ms / 1e3; else if ($5 == "s") ms = ms * 1e3
    if (!(bench in seen)) { seen[bench] = 1; order[++cases] = bench }
    if (!((bench, size) in time)) { count[bench]++; sizes[bench, count[bench]] = size }
    time[bench, size] = ms
  }
  END {
    print "| case | nets: ms (x previous size) |"
    print "|---|---|"
    for (c = 1; c <= cases; c++) {
      b = order[c]; line = ""; prev = 0
      for (k = 1; k <= count[b]; k++) {
        s = sizes[b, k]; t = time[b, s]
        cell = (s == "-" ? "" : s ": ") sprintf("%.3f", t)
        if (prev > 0) cell = cell sprintf(" (x%.2f)", t / prev)
        line = line (k > 1 ? ", " : "") cell; prev = t
      }
      print "| " b " | " line " |"
    }
  }' "$results/benchmarks.csv" | tee "$results/benchmarks.md"
echo
echo "Full Google Benchmark output (rates, counters): $results/benchmarks.txt"
