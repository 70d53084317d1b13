#!/usr/bin/env bash
# A fuzzing campaign on one target of fuzz/:
#   scripts/fuzz.sh [--fast] TARGET SECONDS [libFuzzer options, e.g. -jobs=2 -workers=2]
# Builds the targets with Debian's clang (libFuzzer, AddressSanitizer, UndefinedBehavior-
# Sanitizer) into build-fuzz/, fuzzes TARGET for SECONDS starting from its corpus in the
# repository, and prints the runs and the coverage, in all and by function. New inputs go to
# build-fuzz/corpus/TARGET and findings to build-fuzz/findings/TARGET/; the repository's corpus
# is not touched (a finding, once fixed, is copied there as crash-<what> by hand).
# --fast: throughput, not bug finding. libFuzzer's coverage feedback only (no sanitizer), -O2,
# in build-fuzz-fast/ with its own corpus and findings there; it finds crashes and broken
# properties of the targets, not memory faults that do not crash. Replay what it grows in the
# default mode to check it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz
sanitize=ON
if [ "${1:-}" = "--fast" ]; then
  build=build-fuzz-fast
  sanitize=OFF
  shift
fi
if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh [--fast] TARGET SECONDS [libFuzzer options]" >&2
  echo "targets: $(ls fuzz/corpus | tr '\n' ' ')" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
if [ ! -d "fuzz/corpus/$target" ]; then
  echo "fuzz: no target '$target' (targets: $(ls fuzz/corpus | tr '\n' ' '))" >&2
  exit 2
fi

bash scripts/build.sh --folder "$build" "fuzz_$target" -- -DCALVOX_FUZZ=ON -DCALVOX_FUZZ_SANITIZE="$sanitize" \
  -DCALVOX_BENCH=OFF

work="$build/corpus/$target"
findings="$build/findings/$target/"
mkdir -p "$work" "$findings"
export QT_QPA_PLATFORM=offscreen
# llvm-symbolizer names the lines of a finding's report.
symbolizer=external_symbolizer_path=/usr/lib/llvm-14/bin/llvm-symbolizer
export ASAN_OPTIONS=$symbolizer
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:$symbolizer
# Leaks are findings, except the memory system libraries keep for the life of the process (the
# font library's caches that a widget's first font fills), as scripts/test.sh has it.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
program="$build/fuzz/fuzz_$target"
"$program" -max_total_time="$seconds" -artifact_prefix="$findings" -print_final_stats=1 "$@" "$work" \
  "fuzz/corpus/$target"

echo "fuzz: coverage of $target by function (edges covered/all), over $work and the seeds:"
"$program" -runs=0 -print_coverage=1 "$work" "fuzz/corpus/$target" 2>&1 | sed -n 's/^COVERED_FUNC: //p'
