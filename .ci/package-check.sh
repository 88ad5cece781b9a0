#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it with dpkg,
# runs the installed vardelk and vardelk-diff from PATH on the installed
# examples against the expected bytes, finds their manual pages and the JSON
# schema, and removes the package again.
# Run as root on a machine where vardelk is not installed otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

make package
deb=$(ls build/package/vardelk_*_"$(dpkg --print-architecture)".deb)
lintian --fail-on error --display-info "$deb"

# Minimal images exclude manual pages and documents from every package (dpkg
# path-exclude); ours are let through so that the checks below see them.
dpkg -i --path-include='/usr/share/man/man1/vardelk*.1.gz' \
  --path-include='/usr/share/doc/vardelk/*' "$deb"
trap 'dpkg -r vardelk >/dev/null' EXIT

expected=$PWD/tests/release/expected
work=$(mktemp -d)
cp /usr/share/doc/vardelk/examples/board* "$work"
cd "$work"
[ "$(command -v vardelk)" = /usr/bin/vardelk ]
[ "$(command -v vardelk-diff)" = /usr/bin/vardelk-diff ]
status=0
vardelk-diff board-a.alt board-b.alt >diff-a-b.out || status=$?
[ "$status" = 1 ]
vardelk -c board-a.alt board-b.alt >compare-a-b.out
vardelk -c board-a.alt ./board-a.alt >compare-a-a.out
vardelk -tn board.net board-net.alt >convert.out
vardelk -tw board.wrl board-wrl.alt >convert-wrl.out
for f in compare-a-b.out compare-a-a.out convert.out board-net.alt board-wrl.alt diff-a-b.out; do
  cmp "$expected/$f" "$f"
done
cmp "$expected/convert.out" convert-wrl.out
cd - >/dev/null
rm -rf "$work"

man -w vardelk
man -w vardelk-diff
[ -f /usr/share/doc/vardelk/vardelk-diff.schema.json ]
dpkg -r vardelk
trap - EXIT
if [ -e /usr/bin/vardelk ] || [ -e /usr/bin/vardelk-diff ] ||
  [ -e /usr/share/man/man1/vardelk.1.gz ] || [ -e /usr/share/man/man1/vardelk-diff.1.gz ]; then
  echo "vardelk is still installed after dpkg -r"
  exit 1
fi
echo "package check passed: $deb"
