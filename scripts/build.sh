#!/usr/bin/env bash
# Sets up the machine (Debian packages) and builds.
#   scripts/build.sh                everything into build/
#   scripts/build.sh --clang FOLDER [TARGET...] [-- CMAKE_OPTION...]
#                                   with Debian's clang (setup.sh --clang) into FOLDER, only the
#                                   TARGETs when some are named, configured with the options
#                                   given: the sanitizer and fuzz builds of test.sh and fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/.."
folder=build
setup=()
targets=()
options=()
if [ "${1:-}" = "--clang" ]; then
  setup=(--clang)
  export CC=clang CXX=clang++
  folder=$2
  shift 2
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    targets+=("$1")
    shift
  done
  if [ $# -gt 0 ]; then shift; fi
  options=("$@")
fi
bash scripts/setup.sh "${setup[@]}"
# Let ccache share results between clones of the repository in different folders, and hold the
# normal, sanitizer and fuzz builds at once (each is a few GB of objects): a smaller cache
# evicts one build's objects while another is made, and the next run compiles them again.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-15G}"
# scripts/test.sh registers each test program as a few shards (CALVOX_TESTS_PER_PROGRAM=ON);
# a build of one's own lists every test by name for ctest -R.
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCALVOX_TESTS_PER_PROGRAM="${CALVOX_TESTS_PER_PROGRAM:-OFF}" "${options[@]}"
cmake --build "$folder" ${targets[@]:+--target "${targets[@]}"}
