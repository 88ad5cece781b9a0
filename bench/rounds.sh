#!/usr/bin/env bash
# Times commands in interleaved rounds, so that builds compared side by side
# see the same moments of a shared machine: each round is one `hyperfine -N`
# series of every command (2 warm-up runs, 6 timed), then one of
# `cat CATFILE` with its output sent to a file; the medians and minima are
# taken over the runs of all rounds.
#
#   CATFILE=board.net bench/rounds.sh DIR COMMAND...   # ROUNDS (default 5)
set -euo pipefail
dir=$1
shift
rounds=${ROUNDS:-5}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
cd "$dir"
for r in $(seq "$rounds"); do
  hyperfine -N -w 2 -r 6 --export-json "$results/run-$r.json" "$@" >/dev/null 2>&1
  if [ -n "${CATFILE:-}" ]; then
    hyperfine -N -w 2 -r 6 --output=./copy.out --export-json "$results/cat-$r.json" \
      "cat $CATFILE" >/dev/null 2>&1
  fi
done
python3 - "$results" <<'PY'
import glob, json, os, statistics, sys
runs = {}
for f in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    to_file = os.path.basename(f).startswith("cat-")
    for r in json.load(open(f))["results"]:
        runs.setdefault(r["command"] + (" > file" if to_file else ""), []).extend(r["times"])
for command, times in runs.items():
    print(f"{statistics.median(times) * 1000:8.2f} ({min(times) * 1000:7.2f})  n={len(times)}  {command}")
PY
