#!/usr/bin/env bash
# Builds the tool and its unit and end-to-end tests with AddressSanitizer
# (LeakSanitizer included) and UndefinedBehaviorSanitizer in build/asan and
# runs them. Any report fails the run: a sanitizer error ends the process
# with a non-zero status, and the end-to-end tests check the exit status of
# the tool they start, so a leak at the tool's exit fails them too.
#
#   .ci/sanitize.sh            (CXX selects the compiler; default g++)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/asan
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER="${CXX:-g++}" \
  -DVARDELK_SANITIZE=address,undefined -DVARDELK_TESTS=ON
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The tests that run the tool under an address-space limit or valgrind skip
# themselves here (neither can run an AddressSanitizer binary); they run in the
# plain build (make test).
ctest --test-dir "$build" --output-on-failure -j "$jobs"
