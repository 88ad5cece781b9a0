#!/bin/sh
# Compares each ALT netlist after the first with the first and sorts them into
# equal, differing and trouble. Ends with status 1 when any is not equal.
#   sh compare-all.sh reference.alt boards/*.alt
ref=$1
shift
status=0
for f in "$@"; do
  out=$(vardelk -c "$ref" "$f")
  case $? in
    0) case $out in
         *" netlist equal "*) echo "equal: $f" ;;
         *) echo "differs: $f"; status=1 ;;
       esac ;;
    2) echo "trouble: $f"; printf '%s\n' "$out" | grep '^ error'; status=1 ;;
    *) echo "usage error: $f"; status=1 ;;
  esac
done
exit $status
