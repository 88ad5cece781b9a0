#!/bin/sh
# The README's example script, examples/compare-all.sh: the README shows it
# as it is, and it sorts equal, differing and failed comparisons apart.
#   script-example.sh BIN_DIR SOURCE_DIR
set -eu
bin=$1
src=$2
script="$src/examples/compare-all.sh"

shown=$(awk '/^<!-- examples\/compare-all.sh -->$/ { on = 1; next }
             on && /^```/ { if (inside) exit; inside = 1; next }
             inside { print }' "$src/README.md")
if [ "$shown" != "$(cat "$script")" ]; then
  echo "README.md does not show examples/compare-all.sh as it is"
  exit 1
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$src/examples/board-a.alt" "$src/examples/board-b.alt" "$src/examples/board.net" "$dir"
cd "$dir"
export PATH="$bin:$PATH"
vardelk -tn board.net board-net.alt >/dev/null

status=0
out=$(sh "$script" board-a.alt board-net.alt board-b.alt missing.alt board-a.alt) || status=$?
expected="equal: board-net.alt
differs: board-b.alt
trouble: missing.alt
 error read file $(pwd -P)/missing.alt
usage error: board-a.alt"
if [ "$out" != "$expected" ] || [ $status -ne 1 ]; then
  printf 'got (status %s):\n%s\n' "$status" "$out"
  exit 1
fi
out=$(sh "$script" board-a.alt board-net.alt ./board-a.alt)
[ "$out" = "equal: board-net.alt
equal: ./board-a.alt" ] || { printf 'got:\n%s\n' "$out"; exit 1; }
