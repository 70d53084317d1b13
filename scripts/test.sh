#!/usr/bin/env bash
# Sets up, builds and runs the tests headless; each suite ends with ctest's summary, and the
# script fails when a suite does.
#   scripts/test.sh             the normal build and every test, then the readers of outside
#                               bytes under AddressSanitizer and UBSan (CI; see below)
#   scripts/test.sh --normal    the normal build and every test only
#   scripts/test.sh --sanitize  AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/),
#                               every test
#   scripts/test.sh --tsan      ThreadSanitizer (build-tsan/), the transport and channel tests
#                               and the stock plug-in's (label pentrix)
# The default run keeps CI short: under the sanitizers it builds and runs only the tests of the
# areas that read bytes from outside (labels channel, transport, settings, common, platform
# and the fuzz corpora); --sanitize builds and runs everything. The sanitizer builds use Debian's
# clang (installed by setup.sh --clang), which compiles the instrumented code in a third of the
# time g++ takes.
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
# A sanitizer's report names files and lines through this program (setup.sh --clang installs it).
symbolizer=external_symbolizer_path=/usr/lib/llvm-14/bin/llvm-symbolizer

# The readers of outside bytes: their labels, and the test programs that carry them (with the
# channel library, which a channel test loads).
outside_labels='channel|transport|settings|common|platform|fuzz'
# Every fuzz target's replay program, read from the list that declares them, so a new target is
# never left out of the sanitizer run.
mapfile -t replay_targets < <(sed -n 's/^calvox_add_fuzz_target(\([a-z_0-9]*\) .*/replay_\1/p' fuzz/CMakeLists.txt)
outside_targets=(PlatformTests CommonTests SettingsTests TransportTests ChannelTests FaultyNetworkTests Kyvern
  "${replay_targets[@]}")
# What --tsan builds and runs: the transport and the channel, and the stock plug-in with its
# conditional-order engine and windows, whose worker shares the group store with the UI thread.
tsan_targets=(TransportTests ChannelTests FaultyNetworkTests Kyvern Pentrix PentrixTests PentrixEndToEndTests)
tsan_labels='transport|channel|pentrix'

normal_suite() {
  bash scripts/build.sh
  ctest --test-dir build --output-on-failure -j "$jobs"
}

# A build with clang and the given sanitizer in its own folder, of the given targets (all when
# none). -O1 and line tables keep the instrumented build fast to compile while stack traces
# still name every line.
sanitizer_build() {
  local folder=$1 sanitizer=$2
  shift 2
  bash scripts/build.sh --clang "$folder" "$@" -- \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCALVOX_SANITIZE="$sanitizer" -DCALVOX_BENCH=OFF
}

# labels: empty for every test, else a ctest label expression (and only its programs are built).
sanitize_suite() {
  local labels=${1:-}
  if [ -n "$labels" ]; then
    sanitizer_build build-asan address "${outside_targets[@]}"
  else
    sanitizer_build build-asan address
  fi
  # A finding ends the test it happens in (UBSan's too: -fno-sanitize-recover), with its stack;
  # leaks are reported when a test program ends, except system libraries' own (tests/lsan.supp).
  export ASAN_OPTIONS=$symbolizer
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:$symbolizer
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  ctest --test-dir build-asan --output-on-failure -j "$jobs" ${labels:+-L "$labels"}
}

tsan_suite() {
  sanitizer_build build-tsan thread "${tsan_targets[@]}"
  # Qt is not instrumented: tests/tsan.supp leaves out what its libraries do through the C
  # library, so every report left is about our code.
  export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1:$symbolizer"
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L "$tsan_labels"
}

case "$mode" in
  --normal) normal_suite ;;
  --sanitize) sanitize_suite ;;
  --tsan) tsan_suite ;;
  all)
    normal_suite
    sanitize_suite "$outside_labels"
    ;;
esac
