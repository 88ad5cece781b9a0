#!/usr/bin/env bash
# vardelk-diff against `vardelk -c` on the two pairs of its speed targets,
# made by vardelk-gen at each size of SIZES (default "8192 16384 32767"):
# the generated board against its copy with a pin of every net moved to the
# next net (board.alt, board-moved.alt: every net changed), and two boards
# whose nets all share the ground pin GND/1 and differ in their other pin
# (ground-1.alt, ground-2.alt: no net shares any other pin).
#
#   bench/diff-rounds.sh
#
# First checks what both programs find: every net without a partner on each
# side, every net of the moved pair paired as changed, no net of the ground
# pair paired (the ground pin, held by every net, is passed over); it stops
# otherwise. Then, pinned to the cores CPUS (default 2,3), times the commands
# of all sizes in ROUNDS rounds (default 15), each round in a new random
# order after two warm-up rounds (bench/shuffled-rounds.py), and prints the
# medians and 90th percentiles. PYTHON (default: the interpreter `python3`
# starts, so that a launcher script in front of it is not timed) runs the
# timer. The boards stay in build/bench/diff-rounds/.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BENCH_BUILD:-build/bench}
rounds=${ROUNDS:-15}
cpus=${CPUS:-2,3}
sizes=${SIZES:-8192 16384 32767}
python=${PYTHON:-$(python3 -c 'import sys; print(sys.executable)')}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARDELK_BENCH=ON -DVARDELK_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target vardelk vardelk-diff vardelk-gen >/dev/null
vardelk=$(realpath "$build/vardelk")
diff=$(realpath "$build/vardelk-diff")
gen=$(realpath "$build/bench/vardelk-gen")
work=$build/diff-rounds

# expect WHAT TEXT PATTERN: stops unless TEXT holds a line matching PATTERN.
expect() {
  grep -qx -- "$3" <<<"$2" || { echo "$1: no line '$3'" >&2; exit 1; }
}

commands=()
for n in $sizes; do
  dir=$work/$n
  mkdir -p "$dir"
  "$gen" "$dir" "$n" 1 >/dev/null
  for pair in "board.alt board-moved.alt" "ground-1.alt ground-2.alt"; do
    read -r a b <<<"$pair"
    c=$(cd "$dir" && "$vardelk" -c "$a" "$b")
    expect "vardelk -c $a $b ($n nets)" "$c" "$n Error"
    status=0
    d=$(cd "$dir" && "$diff" "$a" "$b") || status=$?
    [ "$status" = 1 ] || { echo "vardelk-diff $a $b ($n nets): status $status" >&2; exit 1; }
    if [ "$a" = board.alt ]; then
      expect "vardelk-diff $a $b ($n nets)" "$d" "changed nets: $n"
    else
      expect "vardelk-diff $a $b ($n nets)" "$d" "nets only in 1: $n"
      expect "vardelk-diff $a $b ($n nets)" "$d" "nets only in 2: $n"
    fi
    commands+=("$vardelk -c $n/$a $n/$b" "$diff $n/$a $n/$b")
  done
done
echo "checked: each pair differs in every net, as both programs find"

taskset -c "$cpus" "$python" bench/shuffled-rounds.py --rounds "$rounds" --cwd "$work" \
  --json "$work/rounds.json" -- "${commands[@]}"
