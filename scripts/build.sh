#!/usr/bin/env bash
# Sets up the machine (Debian packages) and builds with Debian's clang.
#   scripts/build.sh                everything into build/
#   scripts/build.sh --folder FOLDER [TARGET...] [-- CMAKE_OPTION...]
#                                   into FOLDER, only the TARGETs when some are named, configured
#                                   with the options given: the sanitizer and fuzz builds of
#                                   test.sh and fuzz.sh
# Every build uses the one compiler CI builds with, so what CI accepted is what builds here.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=build
targets=()
options=()
if [ "${1:-}" = "--folder" ]; then
  folder=$2
  shift 2
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    targets+=("$1")
    shift
  done
  if [ $# -gt 0 ]; then shift; fi
  options=("$@")
fi
bash scripts/setup.sh
# Let ccache share results between clones of the repository in different folders, and hold the
# normal, sanitizer and fuzz builds at once (each is a few GB of objects): a smaller cache
# evicts one build's objects while another is made, and the next run compiles them again.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-15G}"
# scripts/test.sh registers each test program as a few shards (CALVOX_TESTS_PER_PROGRAM=ON);
# a build of one's own lists every test by name for ctest -R. The compiler is named on every
# configure: a folder made with another compiler is configured afresh (cmake says so).
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCALVOX_TESTS_PER_PROGRAM="${CALVOX_TESTS_PER_PROGRAM:-OFF}" "${options[@]}"
cmake --build "$folder" ${targets[@]:+--target "${targets[@]}"}
