#!/usr/bin/env bash
# Sets up, builds and runs the tests headless; each suite ends with ctest's summary, and the
# script fails when a suite does.
#   scripts/test.sh             what CI runs: GCC's check (scripts/gcc-check.sh: one test
#                               program's sources parsed, the platform layer built at -O2 with
#                               every warning failing it), --sanitize, then ThreadSanitizer over
#                               the threads' own tests (CALVOX_THREAD_PROGRAMS, label threads)
#   scripts/test.sh --sanitize  every target (program, tests, benchmarks, fuzz replays) built
#                               with AddressSanitizer and UBSan (build-asan/), every test run
#                               under them
#   scripts/test.sh --normal    the normal build (build/) and every test
#   scripts/test.sh --tsan      ThreadSanitizer (build-tsan/) over the test programs of
#                               CALVOX_TSAN_PROGRAMS (cmake/Calvox.cmake, label tsan): the
#                               transport, the channel, the stock plug-in, and every worker thread
# In each suite the tests that need a real X display (label xserver) run after the others, one
# at a time on each of two virtual X servers (xvfb-run) on Qt's xcb platform; the others run
# headless.
# Every build compiles with clang; what keeps both instrumented builds within CI's time on two
# cores is told in "The build" of docs/architecture.md.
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

# The tests for a real display of a build folder: under virtual X servers of 1024x768, one test at
# a time on each (a test that grabs the screen must see its own windows only). The ways out of the
# program, the longest entry and mostly waiting on its slow or silent servers, run on a server of
# their own beside the others; each server's number is searched from a base of its own, so that
# the two never take the same one.
xserver_tests() {
  local folder=$1
  # ctest treats an empty selection as a failure to find tests: say so plainly and go on.
  if ctest --test-dir "$folder" -N -L xserver | grep -q '^Total Tests: 0$'; then
    echo "No test needs a real X display in $folder."
    return 0
  fi
  local apart='^ProgramExitsOnXServer$'
  if ctest --test-dir "$folder" -N -L xserver -R "$apart" | grep -q '^Total Tests: 0$'; then
    QT_QPA_PLATFORM=xcb CALVOX_VIRTUAL_X=1 xvfb-run -a -s "-screen 0 1024x768x24" \
      ctest --test-dir "$folder" --output-on-failure -L xserver
    return
  fi
  local log="$folder/xserver-apart.log" apart_status=0 rest_status=0
  QT_QPA_PLATFORM=xcb CALVOX_VIRTUAL_X=1 xvfb-run -a -n 199 -s "-screen 0 1024x768x24" \
    ctest --test-dir "$folder" --output-on-failure -L xserver -R "$apart" >"$log" 2>&1 &
  local apart_pid=$!
  QT_QPA_PLATFORM=xcb CALVOX_VIRTUAL_X=1 xvfb-run -a -n 99 -s "-screen 0 1024x768x24" \
    ctest --test-dir "$folder" --output-on-failure -L xserver -E "$apart" || rest_status=$?
  wait "$apart_pid" || apart_status=$?
  cat "$log"
  [ "$rest_status" -eq 0 ] && [ "$apart_status" -eq 0 ]
}

normal_suite() {
  bash scripts/build.sh
  ctest --test-dir build --output-on-failure -j "$jobs" -LE xserver
  xserver_tests build
}

# A build with the given sanitizer and optimisation in its own folder, of the given targets (all
# when none), the program's own targets and the test programs compiled in unity batches
# (CALVOX_UNITY in cmake/Calvox.cmake). Line tables keep the instrumented build fast to compile while stack
# traces still name every line. AddressSanitizer and UBSan build at -O0: their checks cost the
# optimiser most of its time at -O1, and the suite runs in about the same time without it.
# ThreadSanitizer builds at -O1: at -O0 it compiles hardly faster and runs much slower.
sanitizer_build() {
  local folder=$1 sanitizer=$2 level=$3
  shift 3
  bash scripts/build.sh --folder "$folder" "$@" -- \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$level -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$level -gline-tables-only -DNDEBUG" \
    -DCALVOX_SANITIZE="$sanitizer" -DCALVOX_BENCH=ON -DCALVOX_UNITY=ON
}

sanitize_suite() {
  sanitizer_build build-asan address -O0
  # A finding ends the test it happens in (UBSan's too: -fno-sanitize-recover), with its stack;
  # leaks are reported when a test program ends, except system libraries' own (tests/lsan.supp).
  export ASAN_OPTIONS=$symbolizer
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:$symbolizer
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE xserver
  xserver_tests build-asan
}

# ThreadSanitizer over the test programs of a target, running the tests of a label.
tsan_suite() {
  local target=$1 label=$2
  sanitizer_build build-tsan thread -O1 "$target"
  # Qt is not instrumented: tests/tsan.supp leaves out what its libraries do through the C
  # library, so every report left is about our code.
  export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1:$symbolizer"
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L "$label" -LE xserver
}

case "$mode" in
  --normal) normal_suite ;;
  --sanitize) sanitize_suite ;;
  --tsan) tsan_suite CalvoxThreadTests tsan ;;
  all)
    # Debian's default compiler finds no warning in the tests' sources either (README).
    bash scripts/setup.sh
    bash scripts/gcc-check.sh
    sanitize_suite
    # The whole --tsan set does not fit CI's 30 minutes on two cores beside the sanitizer suite:
    # CI runs the threads' own tests (docs/architecture.md, "The build").
    tsan_suite CalvoxThreadOwnTests threads
    ;;
esac
