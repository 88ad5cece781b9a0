#!/usr/bin/env bash
# The side-by-side figures of bench/README.md: `vardelk -c` against the peer
# script (bench/peer_compare.py) and vardelk-no-model (the tool's text rules,
# no model) on the generated 32,767-net board and on a sparse one; -tn and -tw
# against `cat` of their input; the colliding input against an ordinary one;
# peak memory; and the growth from 1,000 to 32,767 nets. Needs hyperfine and
# python3.
#
#   bench/side-by-side.sh [OTHER_VARDELK]   # OTHER_VARDELK: a second build to time beside
#
# RUNS (default 15) runs per command; results in build/bench/side-by-side/.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BENCH_BUILD:-build/bench}
runs=${RUNS:-15}
other=${1:-}
out="$build/side-by-side"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARDELK_BENCH=ON -DVARDELK_TESTS=OFF >/dev/null
cmake --build "$build" -j 8 --target vardelk vardelk-gen vardelk-no-model vardelk-collide >/dev/null
vardelk=$(realpath "$build/vardelk")
gen=$(realpath "$build/bench/vardelk-gen")
nomodel=$(realpath "$build/bench/vardelk-no-model")
peer=$(realpath bench/peer_compare.py)
[ -n "$other" ] && other=$(realpath "$other")
mkdir -p "$out"
out=$(realpath "$out")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/dense" "$work/sparse" "$work/small" "$work/collide"
"$gen" "$work/dense" 32767 1 >/dev/null
"$gen" "$work/sparse" 32767 1 sparse >/dev/null
"$gen" "$work/small" 1000 1 >/dev/null
"$build/bench/vardelk-collide" "$work/collide"

time_all() {  # NAME DIR COMMAND...
  local name=$1 dir=$2
  shift 2
  (cd "$dir" && hyperfine -N -w 3 -r "$runs" --export-json "$out/$name.json" "$@" >/dev/null)
}

for board in dense sparse small; do
  cmds=("$vardelk -c board.alt board-shuffled.alt" "$nomodel board.alt board-shuffled.alt"
        "python3 $peer board.alt board-shuffled.alt")
  [ -n "$other" ] && cmds+=("$other -c board.alt board-shuffled.alt")
  time_all "compare-$board" "$work/$board" "${cmds[@]}"
  cmds=("$vardelk -tn board.net out.alt" "cat board.net" "$vardelk -tw board.wrl out.alt"
        "cat board.wrl" "dd if=board.net of=copy.net bs=128K conv=fsync status=none"
        "dd if=board.wrl of=copy.wrl bs=128K conv=fsync status=none")
  [ -n "$other" ] && cmds+=("$other -tn board.net out.alt" "$other -tw board.wrl out.alt")
  time_all "convert-$board" "$work/$board" "${cmds[@]}"
  # `cat board.net > copy.net`: hyperfine itself sends the output to the file.
  (cd "$work/$board" && hyperfine -N -w 3 -r "$runs" --output=./copy.net \
     --export-json "$out/cat-net-$board.json" "cat board.net" >/dev/null &&
   hyperfine -N -w 3 -r "$runs" --output=./copy.wrl \
     --export-json "$out/cat-wrl-$board.json" "cat board.wrl" >/dev/null)
done

# The time a conversion spends in the durable replacement of its output file:
# fsync of the file, rename, fsync of the directory (strace -T, per run).
sync_ms() {  # DIR COMMAND...: the median over runs of that time, in ms
  (cd "$1" && shift && for _ in $(seq "$runs"); do
     strace -T -e trace=fsync,rename,renameat,renameat2 "$@" 2>&1 >/dev/null |
       sed -n 's/.*<\([0-9.]*\)>$/\1/p' | awk '{t += $1} END {print t * 1000}'
   done | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
}
if command -v strace >/dev/null; then
  {
    echo "-tn $(sync_ms "$work/dense" "$vardelk" -tn board.net out.alt)"
    echo "-tw $(sync_ms "$work/dense" "$vardelk" -tw board.wrl out.alt)"
  } > "$out/sync.txt"
fi
cmds=("$vardelk -c colliding.alt colliding-shuffled.alt" "$vardelk -c ordinary.alt ordinary-shuffled.alt")
[ -n "$other" ] && cmds+=("$other -c colliding.alt colliding-shuffled.alt"
                          "$other -c ordinary.alt ordinary-shuffled.alt")
time_all collide "$work/collide" "${cmds[@]}"

rss() {  # DIR COMMAND...: max RSS in KiB
  (cd "$1" && shift && /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1)
}
{
  for tool in "$vardelk" $other; do
    echo "$tool -c dense $(rss "$work/dense" "$tool" -c board.alt board-shuffled.alt)"
    echo "$tool -c sparse $(rss "$work/sparse" "$tool" -c board.alt board-shuffled.alt)"
    echo "$tool -tn dense $(rss "$work/dense" "$tool" -tn board.net out.alt)"
    echo "$tool -tw dense $(rss "$work/dense" "$tool" -tw board.wrl out.alt)"
  done
  echo "no-model -c dense $(rss "$work/dense" "$nomodel" board.alt board-shuffled.alt)"
  echo "peer -c dense $(rss "$work/dense" python3 "$peer" board.alt board-shuffled.alt)"
} > "$out/rss.txt"

python3 - "$out" <<'PY'
import json, os, sys
out = sys.argv[1]
def medians(name):
    with open(os.path.join(out, name + ".json")) as f:
        return [(r["command"], r["median"] * 1000, r["min"] * 1000) for r in json.load(f)["results"]]
for name in ["compare-dense", "compare-sparse", "compare-small", "convert-dense",
             "convert-sparse", "convert-small", "collide"]:
    rows = medians(name)
    print(f"\n{name}: median ms (min ms)")
    for command, median, low in rows:
        print(f"  {median:9.2f} ({low:8.2f})  {command}")
    first = rows[0][1]
    if name.startswith("compare"):
        print(f"  peer / vardelk = {rows[2][1] / first:.2f}, vardelk / no-model = {first / rows[1][1]:.2f}")
    elif name.startswith("convert"):
        board = name.split("-")[1]
        to_file = [medians(f"cat-{kind}-{board}")[0] for kind in ("net", "wrl")]
        for command, median, low in to_file:
            print(f"  {median:9.2f} ({low:8.2f})  {command} > copy (to a file)")
        print(f"  -tn / cat = {rows[0][1] / rows[1][1]:.2f}, -tw / cat = {rows[2][1] / rows[3][1]:.2f}")
        print(f"  -tn / (cat > file) = {rows[0][1] / to_file[0][1]:.2f}, "
              f"-tw / (cat > file) = {rows[2][1] / to_file[1][1]:.2f}")
        print(f"  -tn / (dd conv=fsync) = {rows[0][1] / rows[4][1]:.2f}, "
              f"-tw / (dd conv=fsync) = {rows[2][1] / rows[5][1]:.2f}")
        sync = os.path.join(out, "sync.txt")
        if board == "dense" and os.path.exists(sync):
            spent = dict(line.split() for line in open(sync))
            for k, i in (("-tn", 0), ("-tw", 2)):
                s = float(spent[k])
                print(f"  {k}: {s:.2f} ms in fsync and rename (median, strace -T); without it "
                      f"{rows[i][1] - s:.2f} ms, {(rows[i][1] - s) / to_file[i // 2][1]:.2f} "
                      f"times cat > file")
    else:
        print(f"  colliding / ordinary = {rows[0][1] / rows[1][1]:.2f}")
print("\nmax RSS (KiB):")
print(open(os.path.join(out, "rss.txt")).read())
PY
