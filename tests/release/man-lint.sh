#!/bin/sh
# The manual page renders without a single warning, in groff and, where it is
# installed, in mandoc.
#   man-lint.sh PAGE
set -u
page=$1
status=0
out=$(groff -man -ww -z "$page" 2>&1) || status=1
if [ -n "$out" ]; then
  printf 'groff: %s\n' "$out"
  status=1
fi
if command -v mandoc >/dev/null 2>&1; then
  out=$(mandoc -Tlint -W warning "$page" 2>&1) || status=1
  if [ -n "$out" ]; then
    printf 'mandoc: %s\n' "$out"
    status=1
  fi
fi
exit $status
