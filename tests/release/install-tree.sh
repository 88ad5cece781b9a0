#!/bin/sh
# `cmake --install` into a scratch DESTDIR gives exactly the documented tree,
# and the installed programs run.
#   install-tree.sh CMAKE BUILD_DIR
set -eu
cmake=$1
build=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" "$cmake" --install "$build" --prefix /opt/vardelk >/dev/null
listing=$(cd "$stage" && find . | LC_ALL=C sort)
expected='.
./opt
./opt/vardelk
./opt/vardelk/bin
./opt/vardelk/bin/vardelk
./opt/vardelk/bin/vardelk-diff
./opt/vardelk/share
./opt/vardelk/share/doc
./opt/vardelk/share/doc/vardelk
./opt/vardelk/share/doc/vardelk/CHANGELOG.md
./opt/vardelk/share/doc/vardelk/LICENSE
./opt/vardelk/share/doc/vardelk/README.md
./opt/vardelk/share/doc/vardelk/examples
./opt/vardelk/share/doc/vardelk/examples/README.md
./opt/vardelk/share/doc/vardelk/examples/board-a.alt
./opt/vardelk/share/doc/vardelk/examples/board-b.alt
./opt/vardelk/share/doc/vardelk/examples/board-geda.net
./opt/vardelk/share/doc/vardelk/examples/board.net
./opt/vardelk/share/doc/vardelk/examples/board.wrl
./opt/vardelk/share/doc/vardelk/examples/compare-all.sh
./opt/vardelk/share/doc/vardelk/vardelk-diff.schema.json
./opt/vardelk/share/man
./opt/vardelk/share/man/man1
./opt/vardelk/share/man/man1/vardelk-diff.1
./opt/vardelk/share/man/man1/vardelk.1'
if [ "$listing" != "$expected" ]; then
  echo "installed tree:"
  echo "$listing"
  exit 1
fi
echo "$listing"
test -x "$stage/opt/vardelk/bin/vardelk"
test -x "$stage/opt/vardelk/bin/vardelk-diff"
test -x "$stage/opt/vardelk/share/doc/vardelk/examples/compare-all.sh"
cd "$stage/opt/vardelk/share/doc/vardelk/examples"
out=$("$stage/opt/vardelk/bin/vardelk" -c board-a.alt ./board-a.alt)
[ "$out" = " Compare netlist
 netlist equal 7 nets! 
ok!" ] || { echo "installed tool: $out"; exit 1; }
status=0
out=$("$stage/opt/vardelk/bin/vardelk-diff" board-a.alt board.net) || status=$?
[ "$status" = 0 ] && [ "$out" = "same: nets 7 in 1, 7 in 2, 7 match; parts 8 in 1, 8 in 2, 8 match" ] ||
  { echo "installed vardelk-diff (status $status): $out"; exit 1; }
