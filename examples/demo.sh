#!/bin/sh
# What `make demo` shows: vardelk and vardelk-diff on the example netlists, run in a folder
# that holds a copy of them. Each run is shown as the command typed, after a
# line that says what it shows, and followed by its exit status. Standard
# error is left on the terminal: the warning of a file without nets shows
# between the lines of standard output.

run() {
  echo
  echo "# $1"
  shift
  echo "\$ $*"
  "$@"
  echo "[exit status $?]"
}

echo "vardelk here is $(command -v vardelk); the files are in $(pwd)."
run "The schematic against the routed board, which has one wrong connection: a mismatch report, and exit status 0 (a difference is a result, not a failure)." \
  vardelk -c board-a.alt board-b.alt
run "The NET file converted to an ALT netlist, board-net.alt." \
  vardelk -tn board.net board-net.alt
run "The WRL wire list converted to an ALT netlist, board-wrl.alt." \
  vardelk -tw board.wrl board-wrl.alt
run "The converted NET file against the schematic's ALT netlist: equal." \
  vardelk -c board-a.alt board-net.alt
run "The converted wire list against the routed board: the same difference as at first." \
  vardelk -c board-wrl.alt board-b.alt
run "A netlist in a layout the tool does not read: board-geda.net holds the board as a gEDA PCB netlist (a net name, a tab, the pins). -tn finds no net in it and says so on standard error, yet it ends with ok! and exit status 0, and board-geda.alt holds no net." \
  vardelk -tn board-geda.net board-geda.alt
run "A file that is not there: a read failure, exit status 2." \
  vardelk -c board-a.alt missing.alt
run "vardelk-diff on the schematic and the routed board: the net that changed, pin by pin, and exit status 1 (different)." \
  vardelk-diff board-a.alt board-b.alt
run "vardelk-diff reads the NET file as it is, against the converted wire list: the same nets, exit status 0. A wire list has no component entries, so they are not compared." \
  vardelk-diff board.net board-wrl.alt
echo
echo "The files are in $(pwd):"
ls
