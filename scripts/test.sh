#!/usr/bin/env bash
# Sets up, builds and runs the tests headless; each suite ends with ctest's summary, and the
# script fails when a suite does.
#   scripts/test.sh             every target (program, tests, benchmarks, fuzz replays) built
#                               with AddressSanitizer and UBSan (build-asan/), every test run
#                               under them: what CI runs
#   scripts/test.sh --sanitize  the same
#   scripts/test.sh --normal    the normal build (build/) and every test
#   scripts/test.sh --tsan      ThreadSanitizer (build-tsan/), the transport and channel tests
#                               and the stock plug-in's (label pentrix)
# In each suite the tests that need a real X display (label xserver) run after the others, one
# at a time under a virtual X server (xvfb-run) on Qt's xcb platform; the others run headless.
# One instrumented build serves CI: built with clang, as every build is, it takes about as long
# as the normal build, and a second build would not fit CI's time on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-all}
case "$mode" in
  all | --normal | --sanitize | --tsan) ;;
  *)
    echo "usage: scripts/test.sh [--normal | --sanitize | --tsan]" >&2
    exit 2
    ;;
esac
export QT_QPA_PLATFORM=offscreen
# Each test program runs as a few processes that share its tests, not one process per test:
# the run pays start-ups by the dozen instead of by the thousand. A failing test is named in
# its program's output; `scripts/build.sh` then lists every test by name again for ctest -R.
export CALVOX_TESTS_PER_PROGRAM=ON
jobs=$(nproc)
# A sanitizer's report names files and lines through this program (setup.sh installs it).
symbolizer=external_symbolizer_path=/usr/lib/llvm-14/bin/llvm-symbolizer

# What --tsan builds and runs: the transport and the channel, and the stock plug-in with its
# conditional-order engine and windows, whose worker shares the group store with the UI thread.
tsan_targets=(TransportTests ChannelTests FaultyNetworkTests Kyvern Pentrix PentrixTests PentrixEndToEndTests)
tsan_labels='transport|channel|pentrix'

# The tests for a real display of a build folder: under a virtual X server of 1024x768, one at a
# time (a test that grabs the screen must see its own windows only).
xserver_tests() {
  local folder=$1
  # ctest treats an empty selection as a failure to find tests: say so plainly and go on.
  if ctest --test-dir "$folder" -N -L xserver | grep -q '^Total Tests: 0$'; then
    echo "No test needs a real X display in $folder."
    return 0
  fi
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
    ctest --test-dir "$folder" --output-on-failure -L xserver
}

normal_suite() {
  bash scripts/build.sh
  ctest --test-dir build --output-on-failure -j "$jobs" -LE xserver
  xserver_tests build
}

# A build with the given sanitizer in its own folder, of the given targets (all when none).
# -O1 and line tables keep the instrumented build fast to compile while stack traces still name
# every line.
sanitizer_build() {
  local folder=$1 sanitizer=$2
  shift 2
  bash scripts/build.sh --folder "$folder" "$@" -- \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCALVOX_SANITIZE="$sanitizer" -DCALVOX_BENCH=ON
}

sanitize_suite() {
  sanitizer_build build-asan address
  # A finding ends the test it happens in (UBSan's too: -fno-sanitize-recover), with its stack;
  # leaks are reported when a test program ends, except system libraries' own (tests/lsan.supp).
  export ASAN_OPTIONS=$symbolizer
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:$symbolizer
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE xserver
  xserver_tests build-asan
}

tsan_suite() {
  sanitizer_build build-tsan thread "${tsan_targets[@]}"
  # Qt is not instrumented: tests/tsan.supp leaves out what its libraries do through the C
  # library, so every report left is about our code.
  export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1:$symbolizer"
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L "$tsan_labels" -LE xserver
}

case "$mode" in
  --normal) normal_suite ;;
  all | --sanitize) sanitize_suite ;;
  --tsan) tsan_suite ;;
esac
