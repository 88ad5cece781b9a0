#!/usr/bin/env bash
# Times `vardelk -tn` and `-tw` against `cat` of their input to a file, in
# interleaved rounds (each round: 2 warm-up runs and 6 timed runs of every
# command), in the two ways a file can be written:
#
# - to a new file: before each run the output file is removed, so neither
#   the conversion nor cat replaces anything (`--prepare 'rm -f ...'`; cat's
#   output goes to the file through hyperfine's `--output`);
# - over the file of the run before: the conversion replaces its output file,
#   and cat is run by the shell as `cat IN > copy`, so that it too drops the
#   old file's contents within its time (hyperfine takes the shell's own
#   start-up off).
#
# Prints the median and the minimum of each command over all rounds and the
# ratio of the medians to cat's.
#
#   bench/conversion-rounds.sh DIR VARDELK...   # DIR holds board.net and board.wrl; ROUNDS (default 8)
set -euo pipefail
dir=$1
shift
rounds=${ROUNDS:-8}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
cd "$dir"
for r in $(seq "$rounds"); do
  for tool in "$@"; do
    tag=$(basename "$tool")-$(printf '%s' "$tool" | cksum | cut -d' ' -f1)
    hyperfine -N -w 2 -r 6 --prepare "rm -f out.alt" --export-json "$results/new-$r-$tag.json" \
      "$tool -tn board.net out.alt" "$tool -tw board.wrl out.alt" >/dev/null 2>&1
    hyperfine -N -w 2 -r 6 --export-json "$results/over-$r-$tag.json" \
      "$tool -tn board.net out.alt" "$tool -tw board.wrl out.alt" >/dev/null 2>&1
  done
  hyperfine -N -w 2 -r 6 --prepare "rm -f copy.out" --output=./copy.out \
    --export-json "$results/new-$r-cat.json" "cat board.net" "cat board.wrl" >/dev/null 2>&1
  hyperfine -w 2 -r 6 --export-json "$results/over-$r-cat.json" \
    "cat board.net > copy.out" "cat board.wrl > copy.out" >/dev/null 2>&1
done
python3 - "$results" <<'PY'
import glob, json, os, statistics, sys
for mode, title in (("new", "to a new file"), ("over", "over the file of the run before")):
    runs = {}
    for f in sorted(glob.glob(os.path.join(sys.argv[1], mode + "-*.json"))):
        for r in json.load(open(f))["results"]:
            runs.setdefault(r["command"], []).extend(r["times"])
    cat = {k: statistics.median(t) for c, t in runs.items() for k in ("net", "wrl")
           if c.startswith("cat board." + k)}
    print(title + ":")
    for command, times in runs.items():
        m = statistics.median(times)
        kind = "net" if "board.net" in command else "wrl"
        print(f"  {m * 1000:8.2f} ({min(times) * 1000:6.2f})  x{m / cat[kind]:5.2f}  n={len(times)}  {command}")
PY
