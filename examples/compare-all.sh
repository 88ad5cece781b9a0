#!/bin/sh
# Compares each ALT netlist after the first with the first and sorts them into
# equal, differing, no nets (either file holds no net: the tool's warning
# follows) and trouble (the tool's error follows). Ends with status 0 when all
# are equal, 1 when any is not, 2 when no reference is given.
#   sh compare-all.sh reference.alt boards/*.alt
if [ $# -eq 0 ]; then
  echo "usage: sh compare-all.sh reference.alt file.alt..." >&2
  exit 2
fi
ref=$1
shift
status=0
for f in "$@"; do
  out=$(vardelk -c "$ref" "$f" 2>&1)
  case $? in
    0) case $out in
         *" warning: no nets in file "*)
           echo "no nets: $f"; printf '%s\n' "$out" | grep '^ warning'; status=1 ;;
         *" netlist equal "*) echo "equal: $f" ;;
         *) echo "differs: $f"; status=1 ;;
       esac ;;
    2) echo "trouble: $f"; printf '%s\n' "$out" | grep '^ error'; status=1 ;;
    *) echo "usage error: $f"; status=1 ;;
  esac
done
exit $status
