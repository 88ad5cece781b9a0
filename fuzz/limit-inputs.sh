#!/usr/bin/env bash
# Writes inputs that sit at the limits of the readers into DIR/<target>/:
# lines of 65534 and 65535 characters, statements whose gathered text or
# whose ALT form is just within or just past a string, the largest net, and
# more nets and entries than a list holds; for the KiCad reader, atoms and
# pins just within and just past a string, lists nested a million deep, and
# a netlist on one long line. They are too large to be good
# mutation seeds; fuzz/run.sh runs each of them once through the properties.
#
#   fuzz/limit-inputs.sh DIR
set -eu  # no pipefail: `yes` ends on SIGPIPE

dir=$1
mkdir -p "$dir/alt" "$dir/wrl" "$dir/net" "$dir/kicad" "$dir/compare"

# chars N C: N copies of the character C.
chars() { head -c "$1" /dev/zero | tr '\0' "$2"; }
# lines N TEXT: N lines of TEXT.
lines() { yes "$1" | head -n "$2"; }
# items N TEXT SEP: N copies of TEXT joined by SEP (one character).
items() { yes "$2" | head -n "$1" | tr '\n' "$3" | head -c -1; }

alt=$dir/alt
{ printf 'NETS\n'; chars 65534 A; printf '\n'; } >"$alt/line-65534"
{ printf 'NETS\n'; chars 65535 A; printf '\n'; } >"$alt/line-65535"
{ printf 'NETS\n'; chars 65535 A; } >"$alt/line-65535-last"
# Read within the limit; written as "NAME = A/1 , B/1;" one character past it.
{ printf 'NETS\n'; chars 65525 N; printf '=A/1 B/1;\n'; } >"$alt/name-written-too-long"
# An entry written as exactly 65534 characters, and one character more.
{ printf 'PARTS\n'; chars 65528 C; printf '=R1;\n'; } >"$alt/entry-written-65534"
{ printf 'PARTS\n'; chars 65529 C; printf '=R1;\n'; } >"$alt/entry-written-65535"
# Gathered within the limit; its written form with " , " and line breaks is not.
{ printf 'NETS\nN='; items 16000 A/1 ,; printf ';\n'; } >"$alt/statement-written-too-long"
# 32767 pins, the most a net holds: 65534 characters gathered over two lines.
{ printf 'NETS\nN='; items 16383 X ' '; printf '\n'; items 16384 X ' '; printf ';\n'; } \
  >"$alt/pins-32767"
# One character more, with the same number of pins.
{ printf 'NETS\nN='; items 16383 X ' '; printf '\nXX '; items 16383 X ' '; printf ';\n'; } \
  >"$alt/statement-65535"
{ printf 'NETS\n'; lines '=X X;' 32768; } >"$alt/nets-32768"
{ printf 'PARTS\n='; items 30000 R ' '; printf ';\n='; items 3000 R ' '; printf ';\n'; } \
  >"$alt/entries-33000"

wrl=$dir/wrl
{ chars 65534 A; printf '\n'; } >"$wrl/line-65534"
{ chars 65535 A; printf '\n'; } >"$wrl/line-65535"
{ printf 'N A-1\n'; lines '       A-1 A-1 A-1 A-1 A-1 A-1 A-1 A-1' 2100; } >"$wrl/statement-too-long"
{ printf 'N '; items 16000 A-1 ' '; printf '\n'; } >"$wrl/statement-written-too-long"
{ lines 'N A-1 B-1' 32768; } >"$wrl/nets-32768"

net=$dir/net
{ chars 65535 A; printf '\n'; } >"$net/line-65535"
# The type text goes in with a space on either side: 65532 characters fit.
{ printf '[\nR1\n'; chars 65532 T; printf '\n]\n'; } >"$net/type-65532"
{ printf '[\nR1\n'; chars 65533 T; printf '\n]\n'; } >"$net/type-65533"
{ printf '(\nN\n'; lines A-1 17000; printf ')\n'; } >"$net/statement-too-long"
{ printf '[\n'; items 32000 R ,; printf '\nT\n]\n[\n'; items 1000 R ,; printf '\nT\n]\n'; } \
  >"$net/entries-33000"

kicad=$dir/kicad
# kicad_net NAME NODES: an export of one net named NAME (as written) with the
# node lists NODES.
kicad_net() { printf '(export (nets (net (name %s) %s)))\n' "$1" "$2"; }
two_nodes='(node (ref A) (pin 1)) (node (ref B) (pin 1))'
kicad_net "$(chars 65534 N)" "$two_nodes" >"$kicad/atom-65534"
kicad_net "$(chars 65535 N)" "$two_nodes" >"$kicad/atom-65535"
kicad_net "\"$(chars 65535 N)\"" "$two_nodes" >"$kicad/quoted-atom-65535"
# REF/PIN of 65534 characters, and one more.
kicad_net N "(node (ref $(chars 40000 R)) (pin $(chars 25533 P))) (node (ref X) (pin 1))" \
  >"$kicad/pin-65534"
kicad_net N "(node (ref $(chars 40000 R)) (pin $(chars 25534 P))) (node (ref X) (pin 1))" \
  >"$kicad/pin-65535"
{ printf '(export (nets\n'; lines "(net (name N) $two_nodes)" 32768; printf '))\n'; } \
  >"$kicad/nets-32768"
{ printf '(export (nets (net (name N)\n'; lines '(node (ref U1) (pin 1))' 32768; printf ')))\n'; } \
  >"$kicad/pins-32768"
{ printf '(export (components\n'; lines '(comp (ref R1) (value 1k))' 32768; printf '))\n'; } \
  >"$kicad/entries-32768"
# A million lists nested in a skipped one, closed and left open.
{ printf '(export (design '; chars 1000000 '('; chars 1000000 ')'; printf ') '
  printf '(nets (net (name N) %s)))' "$two_nodes"; } >"$kicad/nested-1000000"
{ printf '(export (design '; chars 1000000 '('; } >"$kicad/nested-1000000-open"
# The whole netlist on one line of 5000 nets, past what a line of the other
# formats may hold.
{ printf '(export (nets'; lines "(net (name N) $two_nodes)" 5000 | tr -d '\n'; printf '))'; } \
  >"$kicad/one-line-5000-nets"

cmp=$dir/compare
{ cat "$alt/statement-written-too-long"; printf '\0'; cat "$alt/statement-written-too-long"; } \
  >"$cmp/long-statement-twice"
{ cat "$alt/pins-32767"; printf '\0'; printf 'NETS\nM = X Y;\n'; } >"$cmp/largest-net"
{ cat "$alt/line-65535"; printf '\0'; printf 'NETS\nM = X Y;\n'; } >"$cmp/line-65535"
{ cat "$alt/nets-32768"; printf '\0'; cat "$alt/nets-32768"; } >"$cmp/nets-32768-twice"
