#!/usr/bin/env bash
# `vardelk -c` against the three shared references of ../shared/anchors (the
# peer script peer_compare.py, floor.cpp and fast.cpp), on four pairs of ALT
# files made by vardelk-gen: the generated 32,767-net board against its
# shuffled copy, the sparse board against its shuffled copy, the generated
# board against its 1%-differing copy, and the 1,000-net board against its
# shuffled copy.
#
#   bench/compare-anchors.sh
#
# First checks that all four programs find each pair equal or not equal alike
# (and as the generator made it), and stops otherwise. Then, pinned to the
# cores CPUS (default 2,3), times the 16 commands in ROUNDS rounds (default
# 15), each round in a new random order, after two warm-up rounds; then the
# four `vardelk -c` runs alone in TAIL_ROUNDS rounds (default 31); in both
# series each run's page faults, kernel time, and the /proc/vmstat huge-page
# and compaction counters and the kilobytes of free memory the kernel has
# reported to the hypervisor (page_reporting's reported_kib, where the kernel
# has it), during the run and since the run before. Then, on the generated
# pair, `vardelk -c`, the same with transparent huge pages refused to it
# (prctl PR_SET_THP_DISABLE, set by a python3 wrapper that then execs the
# tool), that wrapper running `true` (its own cost) and fast, PAUSE_ROUNDS
# rounds (default 9) after each pause of PAUSES seconds before each run
# (default "0 1 3": 3 s is longer than the kernel waits before it reports
# freed memory to the hypervisor, page_reporting_delay_ms, 2,000 ms where it
# is shown, and 1 s is not), and after BUSY_PAUSE seconds (default 1) spent
# spinning on the same cores instead of sleeping. Then the peak memory of each
# command (/usr/bin/time -f %M, the median of MEM_RUNS runs, default 5).
# Prints the tables; the raw figures stay in build/bench/compare-anchors/.
#
# PYTHON (default: the interpreter `python3` starts, so that a launcher
# script in front of it, such as a version manager's shim, is not timed)
# runs the peer script and the timer. ANCHORS (default ../shared/anchors)
# is where the references are read from; they are built into
# build/bench/anchors and never copied into the repository.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BENCH_BUILD:-build/bench}
rounds=${ROUNDS:-15}
tail_rounds=${TAIL_ROUNDS:-31}
mem_runs=${MEM_RUNS:-5}
pause_rounds=${PAUSE_ROUNDS:-9}
pauses=${PAUSES:-0 1 3}
busy_pause=${BUSY_PAUSE:-1}
cpus=${CPUS:-2,3}
anchors=$(realpath "${ANCHORS:-../shared/anchors}")
python=${PYTHON:-$(python3 -c 'import sys; print(sys.executable)')}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARDELK_BENCH=ON -DVARDELK_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target vardelk vardelk-gen >/dev/null
mkdir -p "$build/anchors" "$build/compare-anchors"
for ref in floor fast; do
  g++ -O2 -std=c++17 -o "$build/anchors/$ref" "$anchors/$ref.cpp"
done
vardelk=$(realpath "$build/vardelk")
gen=$(realpath "$build/bench/vardelk-gen")
floor=$(realpath "$build/anchors/floor")
fast=$(realpath "$build/anchors/fast")
peer=$anchors/peer_compare.py
out=$(realpath "$build/compare-anchors")
reporting=/sys/module/page_reporting/parameters
counters=(--vmstat thp_fault,thp_collapse,compact_)
[ -r "$reporting/reported_kib" ] && counters+=(--counter "$reporting/reported_kib")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/generated" "$work/sparse" "$work/small"
"$gen" "$work/generated" 32767 1 > "$out/gen-generated.txt"
"$gen" "$work/sparse" 32767 1 sparse > "$out/gen-sparse.txt"
"$gen" "$work/small" 1000 1 > "$out/gen-1000.txt"

# name, first file, second file, what the generator made the pair
pairs=("generated $work/generated/board.alt $work/generated/board-shuffled.alt equal"
       "sparse $work/sparse/board.alt $work/sparse/board-shuffled.alt equal"
       "differing $work/generated/board.alt $work/generated/board-diff.alt differ"
       "1000 $work/small/board.alt $work/small/board-shuffled.alt equal")
programs=(vardelk peer floor fast)
command_of() {  # PROGRAM A B: the command line
  case $1 in
    vardelk) echo "$vardelk -c $2 $3" ;;
    peer) echo "$python $peer $2 $3" ;;
    floor) echo "$floor $2 $3" ;;
    fast) echo "$fast $2 $3" ;;
  esac
}
verdict() {  # PROGRAM A B: equal, differ, or what the program printed
  local text status=0
  text=$($(command_of "$@") 2>&1) || status=$?
  case "$1:$status:$text" in
    vardelk:0:*" netlist equal "*) echo equal ;;
    vardelk:0:*" Error 1 netlist"*) echo differ ;;
    peer:0:"equal "*) echo equal ;;
    peer:0:"only in 1:"*) echo differ ;;
    floor:0:"equal "* | fast:0:"equal "*) echo equal ;;
    floor:0:"unpaired "* | fast:0:"unpaired "*) echo differ ;;
    *) echo "status $status: ${text:0:200}" ;;
  esac
}

echo "== equal / not equal"
for pair in "${pairs[@]}"; do
  read -r name a b made <<< "$pair"
  for p in "${programs[@]}"; do
    found=$(verdict "$p" "$a" "$b")
    printf '  %-10s %-8s %s\n' "$name" "$p" "$found"
    if [ "$found" != "$made" ]; then
      echo "FAIL: $p finds the $name pair '$found'; the generator made it '$made'" >&2
      exit 1
    fi
  done
done

cmds=()
for pair in "${pairs[@]}"; do
  read -r name a b made <<< "$pair"
  for p in "${programs[@]}"; do cmds+=("$(command_of "$p" "$a" "$b")"); done
done
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "== $rounds shuffled rounds of all 16 commands, cores $cpus"
taskset -c "$cpus" "$python" bench/shuffled-rounds.py --rounds "$rounds" \
  "${counters[@]}" --json "$out/rounds.json" "${cmds[@]}" > "$out/rounds.txt"
cat "$out/rounds.txt"

tail_cmds=()
for pair in "${pairs[@]}"; do
  read -r name a b made <<< "$pair"
  tail_cmds+=("$(command_of vardelk "$a" "$b")")
done
echo "== $tail_rounds shuffled rounds of vardelk -c alone, cores $cpus"
{
  echo "transparent_hugepage/enabled: $(cat /sys/kernel/mm/transparent_hugepage/enabled)"
  echo "transparent_hugepage/defrag: $(cat /sys/kernel/mm/transparent_hugepage/defrag)"
  for f in page_reporting_order page_reporting_delay_ms; do
    [ -r "$reporting/$f" ] && echo "page_reporting/$f: $(cat "$reporting/$f")"
  done
} > "$out/memory-settings.txt"
grep -E '^(thp_|compact_)' /proc/vmstat > "$out/vmstat-before.txt"
taskset -c "$cpus" "$python" bench/shuffled-rounds.py --rounds "$tail_rounds" \
  "${counters[@]}" --json "$out/tail.json" "${tail_cmds[@]}" > "$out/tail.txt"
grep -E '^(thp_|compact_)' /proc/vmstat > "$out/vmstat-after.txt"
cat "$out/tail.txt"

# PR_SET_THP_DISABLE (41) is inherited across exec.
no_thp="$python -c 'import ctypes, os, sys; ctypes.CDLL(None).prctl(41, 1, 0, 0, 0) == 0 or sys.exit(3); os.execv(sys.argv[1], sys.argv[1:])'"
pair="$work/generated/board.alt $work/generated/board-shuffled.alt"
pause_cmds=("$vardelk -c $pair" "$no_thp $vardelk -c $pair" "$no_thp $(type -P true)" "$fast $pair")
for p in $pauses "$busy_pause busy"; do
  read -r seconds busy <<< "$p"
  echo "== $pause_rounds rounds, generated pair, a pause of $seconds s${busy:+, spinning,} before each run"
  taskset -c "$cpus" "$python" bench/shuffled-rounds.py --rounds "$pause_rounds" \
    --pause "$seconds" ${busy:+--busy} "${counters[@]}" --json "$out/pause-${p/ /-}.json" \
    "${pause_cmds[@]}" | tee "$out/pause-${p/ /-}.txt"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo "== peak memory, median of $mem_runs runs"
: > "$out/rss.txt"
for c in "${cmds[@]}"; do
  kib=$(for _ in $(seq "$mem_runs"); do
          /usr/bin/time -f %M $c 2>&1 >/dev/null | tail -1
        done | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  echo "$kib $c" >> "$out/rss.txt"
done

"$python" - "$out" "$rounds" "$tail_rounds" "$load_before" "$load_after" \
  "$pauses $busy_pause-busy" "$reporting/reported_kib" <<'PY'
import json, os, re, statistics, sys

out, rounds, tail_rounds, load_before, load_after, pauses, reported = sys.argv[1:]
boards = ["generated", "sparse", "differing", "1000"]
titles = {"generated": "generated, 32,767 nets", "sparse": "sparse, 32,767 nets",
          "differing": "generated against its 1%-differing copy", "1000": "1,000 nets"}
programs = ["vardelk", "peer", "floor", "fast"]


def pins(name):
    text = open(os.path.join(out, f"gen-{name}.txt")).read()
    return int(re.match(r"(\d+) nets, (\d+) pins", text).group(2))


def p90(values):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(0.9 * len(ordered)))]


def load(name):
    """The commands of one series; each run gains "reported", the MiB of free
    memory reported to the hypervisor from the start of the run before it (of
    any command) to its own start."""
    with open(os.path.join(out, name)) as f:
        commands = json.load(f)["commands"]
    for c in commands:
        bad = [r["status"] for r in c["runs"] if r["status"] != 0]
        if bad:
            sys.exit(f"FAIL: exit status {bad[0]} in {name}: {c['command']}")
    in_order = sorted((r for c in commands for r in c["runs"]),
                      key=lambda r: (r["round"], r["place"]))
    previous = {}
    for r in in_order:
        r["reported"] = (previous.get(reported, 0) + r["before"].get(reported, 0)) / 1024
        previous = r["during"]
    return commands


def ms(runs, kind):
    values = [r["wall"] if kind == "wall" else r["user"] + r["sys"] for r in runs]
    return statistics.median(values) * 1e3, p90(values) * 1e3


def mean(runs, f):
    return statistics.mean(f(r) for r in runs) if runs else float("nan")


def correlation(xs, ys):
    try:
        return f"{statistics.correlation(xs, ys):.2f}"
    except statistics.StatisticsError:
        return "none (a constant)"


table = load("rounds.json")
med = {}
print(f"\n`vardelk -c` and the references: {rounds} shuffled rounds, ms, median (90th percentile)"
      f"; load average {load_before} before, {load_after} after\n")
print("| pair | program | wall | CPU | wall p90 / median |")
print("|---|---|---:|---:|---:|")
for b, board in enumerate(boards):
    for p, program in enumerate(programs):
        runs = table[4 * b + p]["runs"]
        wall, cpu = ms(runs, "wall"), ms(runs, "cpu")
        med[board, program] = (wall[0], cpu[0])
        print(f"| {titles[board]} | {program} | {wall[0]:,.2f} ({wall[1]:,.2f}) "
              f"| {cpu[0]:,.2f} ({cpu[1]:,.2f}) | {wall[1] / wall[0]:.2f} |")

print("\nRatios of medians, wall (CPU):\n")
print("| pair | peer / vardelk | vardelk / floor | vardelk / fast |")
print("|---|---:|---:|---:|")
for board in boards:
    cells = []
    for num, den in (("peer", "vardelk"), ("vardelk", "floor"), ("vardelk", "fast")):
        n, d = med[board, num], med[board, den]
        cells.append(f"{n[0] / d[0]:.2f} ({n[1] / d[1]:.2f})")
    print(f"| {titles[board]} | " + " | ".join(cells) + " |")

big, small = pins("generated"), pins("1000")
print(f"\nGrowth from 1,000 to 32,767 nets ({small:,} to {big:,} pins, x{big / small:.1f}),"
      " medians, wall (CPU):")
for program in programs:
    g, s = med["generated", program], med["1000", program]
    print(f"  {program}: x{g[0] / s[0]:.1f} (x{g[1] / s[1]:.1f})")

tail = load("tail.json")
print(f"\nvardelk -c alone, {tail_rounds} shuffled rounds, ms, median (90th percentile)\n")
print("| pair | wall | p90 / median | CPU | p90 / median | system | minor faults |")
print("|---|---:|---:|---:|---:|---:|---:|")
for board, entry in zip(boards, tail):
    runs = entry["runs"]
    wall, cpu = ms(runs, "wall"), ms(runs, "cpu")
    system = [r["sys"] * 1e3 for r in runs]
    faults = [r["minflt"] for r in runs]
    print(f"| {titles[board]} | {wall[0]:.2f} ({wall[1]:.2f}) | {wall[1] / wall[0]:.3f} "
          f"| {cpu[0]:.2f} ({cpu[1]:.2f}) | {cpu[1] / cpu[0]:.3f} "
          f"| {statistics.median(system):.2f} ({p90(system):.2f}) "
          f"| {statistics.median(faults):,.0f} ({min(faults):,}-{max(faults):,}) |")

for title, series in ((f"the {rounds} rounds of all 16 commands", [table[4 * b] for b in range(4)]),
                      (f"the {tail_rounds} rounds of vardelk -c alone", tail)):
    print(f"\nvardelk -c, {title}: the runs at or above the 90th percentile of wall time"
          " (slow) against the others, means; huge pages, fallbacks and compaction stalls"
          " count the whole machine during the run, MiB reported free from the start of the"
          " run before\n")
    print("| pair | runs | wall, ms | user, ms | system, ms | minor faults | huge pages taken"
          " | huge-page fallbacks | compaction stalls | MiB reported free |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for board, entry in zip(boards, series):
        runs = entry["runs"]
        limit = p90([r["wall"] for r in runs])
        for label, group in (("slow", [r for r in runs if r["wall"] >= limit]),
                             ("other", [r for r in runs if r["wall"] < limit])):
            def during(name):
                return mean(group, lambda r: r["during"].get(name, 0))
            print(f"| {titles[board]} | {len(group)} {label} "
                  f"| {mean(group, lambda r: r['wall']) * 1e3:.2f} "
                  f"| {mean(group, lambda r: r['user']) * 1e3:.2f} "
                  f"| {mean(group, lambda r: r['sys']) * 1e3:.2f} "
                  f"| {mean(group, lambda r: r['minflt']):,.0f} | {during('thp_fault_alloc'):.1f} "
                  f"| {during('thp_fault_fallback'):.1f} | {during('compact_stall'):.1f} "
                  f"| {mean(group, lambda r: r['reported']):.1f} |")
    for board, entry in zip(boards, series):
        runs = entry["runs"]
        print(f"  {titles[board]}: correlation of wall with system time "
              f"{correlation([r['wall'] for r in runs], [r['sys'] for r in runs])}, "
              f"with user time {correlation([r['wall'] for r in runs], [r['user'] for r in runs])}")

print("\nThe generated pair after a pause before each run, ms, median (90th percentile);"
      " the runs with free memory reported to the hypervisor since the run before began"
      " against the others, medians:\n")
print("| program | pause | wall | user | system | minor faults | runs after a report "
      "| their wall, system | the others' wall, system |")
print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
for program_index, program in enumerate(("vardelk", "vardelk, no huge pages",
                                         "the wrapper alone", "fast")):
    for p in pauses.split():
        runs = load(f"pause-{p}.json")[program_index]["runs"]
        wall = ms(runs, "wall")
        user = [r["user"] * 1e3 for r in runs]
        system = [r["sys"] * 1e3 for r in runs]
        def medians(group):
            if not group:
                return "-"
            return (f"{statistics.median(r['wall'] for r in group) * 1e3:.2f}, "
                    f"{statistics.median(r['sys'] for r in group) * 1e3:.2f}")
        after = [r for r in runs if r["reported"] > 0]
        others = [r for r in runs if r["reported"] == 0]
        print(f"| {program} | {p.replace('-busy', ' s, spinning')}"
              f"{'' if p.endswith('-busy') else ' s'} | {wall[0]:.2f} ({wall[1]:.2f}) "
              f"| {statistics.median(user):.2f} ({p90(user):.2f}) "
              f"| {statistics.median(system):.2f} ({p90(system):.2f}) "
              f"| {statistics.median(r['minflt'] for r in runs):,.0f} "
              f"| {len(after)} of {len(runs)} | {medians(after)} | {medians(others)} |")

print("\n" + open(os.path.join(out, "memory-settings.txt")).read().rstrip())
before = dict(l.split() for l in open(os.path.join(out, "vmstat-before.txt")))
after = dict(l.split() for l in open(os.path.join(out, "vmstat-after.txt")))
changed = {k: int(after[k]) - int(before[k]) for k in after if after[k] != before.get(k)}
print(f"/proc/vmstat over the {tail_rounds} rounds of vardelk -c alone: "
      + (", ".join(f"{k} +{v:,}" for k, v in changed.items()) or "no thp_ or compact_ counter moved"))

print("\nPeak memory (max RSS, KiB, median):\n")
print("| pair | vardelk | peer | floor | fast | vardelk, bytes per pin read |")
print("|---|---:|---:|---:|---:|---:|")
rss = [int(l.split()[0]) for l in open(os.path.join(out, "rss.txt"))]
for b, board in enumerate(boards):
    row = rss[4 * b:4 * b + 4]
    # The shuffled copies hold the same pins as the board; the differing copy
    # has a few more, so its figure is left out.
    per_pin = "" if board == "differing" else f"{row[0] * 1024 / (2 * pins(board)):.1f}"
    print(f"| {titles[board]} | {row[0]:,} | {row[1]:,} | {row[2]:,} | {row[3]:,} | {per_pin} |")
grown = (rss[0] - rss[12]) * 1024 / (2 * (big - small))
print(f"\nvardelk, from 1,000 to 32,767 nets: {grown:.1f} bytes more per pin read "
      "(both files; the shuffled copy holds the board's pins)")
PY
