#!/bin/sh
# The README's example script, examples/compare-all.sh: the README shows it
# as it is, and it sorts equal, differing, net-less and failed comparisons
# apart, with the status the README gives.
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
cp "$src/examples/board-a.alt" "$src/examples/board-b.alt" "$src/examples/board.net" \
  "$src/examples/board.wrl" "$dir"
cd "$dir"
here=$(pwd -P)
export PATH="$bin:$PATH"
vardelk -tn board.net board-net.alt >/dev/null
# An ALT file with component entries and no NETS section.
printf 'PARTS\n10K = R1, R2;\n' >parts-only.alt

failed=0
# check STATUS OUTPUT ARGUMENTS...: the script's status and its standard
# output and standard error together.
check() {
  want_status=$1
  want=$2
  shift 2
  status=0
  out=$(sh "$script" "$@" 2>&1) || status=$?
  if [ "$out" != "$want" ] || [ "$status" -ne "$want_status" ]; then
    printf 'compare-all.sh %s\nwanted (status %s):\n%s\ngot (status %s):\n%s\n\n' \
      "$*" "$want_status" "$want" "$status" "$out"
    failed=1
  fi
}

#     status  output                                          arguments
check 0 "equal: board-net.alt"                                board-a.alt board-net.alt
check 0 "equal: board-net.alt
equal: ./board-a.alt"                                         board-a.alt board-net.alt ./board-a.alt
check 1 "differs: board-b.alt"                                board-a.alt board-b.alt
check 1 "no nets: board.wrl
 warning: no nets in file $here/board.wrl"                    board-a.alt board.wrl
check 1 "no nets: parts-only.alt
 warning: no nets in file $here/board.wrl
 warning: no nets in file $here/parts-only.alt"               board.wrl parts-only.alt
check 1 "trouble: missing.alt
 error read file $here/missing.alt"                           board-a.alt missing.alt
check 1 "usage error: board-a.alt"                            board-a.alt board-a.alt
check 0 ""                                                    board-a.alt
check 2 "usage: sh compare-all.sh reference.alt file.alt..."
check 1 "equal: board-net.alt
differs: board-b.alt
no nets: board.wrl
 warning: no nets in file $here/board.wrl
trouble: missing.alt
 error read file $here/missing.alt
usage error: board-a.alt"                                     board-a.alt board-net.alt board-b.alt \
                                                              board.wrl missing.alt board-a.alt
exit $failed
