#!/usr/bin/env bash
# Counts the instructions of -tw, -tn and -c on the generated and the sparse
# 32,767-net boards with valgrind's callgrind: the same count for the same
# binary and inputs, whatever else the machine is doing, so two builds can be
# compared by one run of each.
#
#   bench/instructions.sh [VARDELK [BOARDS]]
#
# VARDELK defaults to build/bench/vardelk (built here when missing); BOARDS,
# a folder for the generated boards, defaults to build/bench/boards.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench
tool=${1:-$build/vardelk}
boards=${2:-$build/boards}
if [ ! -x "$build/bench/vardelk-gen" ] || [ "$#" -eq 0 ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARDELK_BENCH=ON -DVARDELK_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target vardelk vardelk-gen >/dev/null
fi
[ -f "$boards/board.alt" ] || "$build/bench/vardelk-gen" "$boards" 32767 1 >/dev/null
[ -f "$boards/sparse/board.alt" ] || "$build/bench/vardelk-gen" "$boards/sparse" 32767 1 sparse >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-8s %-4s %14s\n' board command instructions
for board in "$boards" "$boards/sparse"; do
  name=generated
  [ "$board" = "$boards" ] || name=sparse
  for args in "-tw $board/board.wrl $out/o.alt" "-tn $board/board.net $out/o.alt" \
    "-c $board/board.alt $board/board-shuffled.alt"; do
    # shellcheck disable=SC2086
    count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$tool" $args 2>&1 >/dev/null |
      sed -n 's/.*refs: *//p' | tr -d ,)
    printf '%-8s %-4s %14s\n' "$name" "${args%% *}" "$count"
  done
done
