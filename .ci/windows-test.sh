#!/usr/bin/env bash
# Tests the Windows build under wine: the unit tests, cross-built with
# GoogleTest from its sources, and the end-to-end table of tests/e2e run by
# the build host's test program against build/windows/vardelk.exe, then the
# zip as a user unpacks it (tests/release/windows-zip.sh). Expects
# `make windows` to have built the .exe and the zip.
#
#   .ci/windows-test.sh      (needs g++-mingw-w64-x86-64-posix, wine64, libgtest-dev)
set -euo pipefail
# The wine64 here comes without wine's preloader, which keeps the addresses
# that a Windows process needs clear of the loader's own mappings: with the
# address space laid out at random, a process start fails now and then
# ("failed to map the shared user data"). Laid out the same way each time,
# every start finds them clear.
if [ -z "${VARDELK_WINE_NO_ASLR:-}" ] && command -v setarch >/dev/null; then
  VARDELK_WINE_NO_ASLR=1 exec setarch "$(uname -m)" -R "$0" "$@"
fi
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
exe=$PWD/build/windows/vardelk.exe
[ -x "$exe" ] || { echo "no $exe: run make windows first" >&2; exit 1; }

# A prefix of its own inside the build folder; no Mono or Gecko dialogs when
# it is made; file names and arguments in UTF-8.
export WINEPREFIX=$PWD/build/windows/wineprefix
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
# The first start makes the prefix (a few seconds). Then the wine server runs
# for the whole run, started here so that it holds no test's output pipe open
# (a server still running for this prefix is ended first).
"$wineserver" -k >/dev/null 2>&1 || true
"$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
"$wineserver" -w
"$wineserver" -p </dev/null >/dev/null 2>&1
trap '"$wineserver" -k >/dev/null 2>&1 || true' EXIT

cmake -S . -B build/windows-test -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVARDELK_TESTS=ON -DVARDELK_GTEST_SOURCE=/usr/src/googletest
cmake --build build/windows-test -j "$jobs" --target vardelk_unit_tests
"$wine" build/windows-test/tests/vardelk_unit_tests.exe
# Once more with a terminal, which wine turns into a console, for the test
# of console output (`script` gives the terminal and passes the status on).
VARDELK_TEST_CONSOLE=1 script -qec "$wine build/windows-test/tests/vardelk_unit_tests.exe \
  --gtest_filter=ConsoleWindowsTest.* --gtest_color=no" /dev/null </dev/null >/dev/null

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j "$jobs" --target vardelk_e2e_tests
VARDELK_TEST_BINARY=$exe VARDELK_TEST_RUNNER=$wine build/test/tests/vardelk_e2e_tests

# The zip as a user unpacks it: its files, README.txt, the stripped .exe and
# its version resource, and examples\compare-all.cmd under cmd.exe.
WINE=$wine tests/release/windows-zip.sh build/windows .
