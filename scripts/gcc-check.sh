#!/usr/bin/env bash
# The tests' sources compile without a warning under Debian's default compiler (GCC) as well as
# under clang, which every script builds with: GCC parses and checks them with the project's
# warnings as errors, without generating code. They are where GCC found warnings clang does not
# give (GoogleTest's assertions as the body of an `if` without braces, which GCC calls an
# ambiguous `else`); a whole GCC build (`cmake -S . -B build-gcc -G Ninja`) checks the rest.
# The sources are taken in the unity batches of CI's builds behind the tests' one precompiled
# header, so that each batch parses the shared headers once; the meta-object compiler runs
# first for the tests that include its output.
# Every test program's sources take about seven minutes of CI's two cores; CI checks one program's
# (the shared controls' tests, which include the tests' shared support headers), so an assertion
# left without braces as the body of an `if` in another program's sources shows only in a whole GCC
# build or with --all.
# Parsing alone never shows what GCC's optimiser reports at -O2 once it has inlined the standard
# library into our code (a vector's free of memory it takes for never allocated, a string's
# bounds); the plain build keeps those reports warnings. So the script then generates code, as the
# plain build does (-O2, one unit per source), for the library most likely to draw them, the
# platform layer (the X server's replies, files, the code page, the clock and waits), with every
# warning an error, those too.
#   scripts/gcc-check.sh [--all] [FOLDER]   (default build-gcc-check; --all: every test program;
#                                            the code is generated in FOLDER-o2)
set -euo pipefail
cd "$(dirname "$0")/.."
programs=ControlsTests
if [ "${1:-}" = "--all" ]; then
  programs=
  shift
fi
folder=${1:-build-gcc-check}
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=gcc \
  -DCMAKE_CXX_COMPILER=g++ -DCALVOX_UNITY=ON -DCALVOX_TESTS=ON >/dev/null
# The meta-object compiler's output the tests include, and the tests' precompiled header.
autogen=$(ninja -C "$folder" -t targets all | sed -n 's/^\([A-Za-z0-9_]*Tests_autogen\): phony$/\1/p' | sort -u)
if [ -n "$programs" ]; then
  autogen=$(printf '%s\n' $autogen | grep -x "${programs}_autogen" || true)
fi
# shellcheck disable=SC2086 # one target name per word
ninja -C "$folder" $autogen tests/CMakeFiles/CalvoxTestHeaders.dir/cmake_pch.hxx.gch >/dev/null
# Each compile command of a test program once, with -fsyntax-only for its output. In a unity batch a test's source is not the main file, and GCC would warn of a
# test class whose fixture lies in the source's anonymous namespace as it does in a header
# (-Wsubobject-linkage); compiled alone, as the GCC build compiles it, the source is the main file.
python3 - "$folder/compile_commands.json" "$PWD/tests/" "$PWD/tests/peers/" "$programs" >"$folder/syntax-commands" <<'PY'
import json, shlex, sys
commands, tests, peers, programs = sys.argv[1:5]
for entry in json.load(open(commands)):
    source, words = entry["file"], shlex.split(entry["command"])
    generated = "cmake_pch" in source or "_autogen/" in source
    unity = "/tests/CMakeFiles/" in source and "/Unity/" in source
    if generated or not (unity or (source.startswith(tests) and not source.startswith(peers))):
        continue
    if programs and not any(f"/{p}.dir/" in entry["command"] for p in programs.split()):
        continue
    at = words.index("-o")
    del words[at:at + 2]
    words += ["-Wno-subobject-linkage", "-fsyntax-only"]
    print(shlex.quote(entry["directory"]) + "\t" + shlex.join(words))
PY
failed=0
while IFS=$'\t' read -r directory command; do
  printf '%s\0%s\0' "$directory" "$command"
done <"$folder/syntax-commands" |
  xargs -0 -n 2 -P "$(nproc)" bash -c 'cd "$0" && eval "$1"' || failed=1
if [ "$failed" -ne 0 ]; then
  echo "GCC reports warnings or errors in the tests' sources above (scripts/gcc-check.sh)." >&2
  exit 1
fi
echo "GCC checks the $(wc -l <"$folder/syntax-commands") compile commands of the tests without a warning."

# Code at -O2 as the plain build makes it, with the optimiser's warnings failing it too.
cmake -S . -B "$folder-o2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=gcc \
  -DCMAKE_CXX_COMPILER=g++ -DCALVOX_GCC_OPTIMISER_WARNINGS_AS_ERRORS=ON >/dev/null
optimised=(CalvoxPlatform CalvoxPlatformWidgets CalvoxWebEngine)
if ! ninja -C "$folder-o2" -k 0 "${optimised[@]}" >"$folder-o2/build.log" 2>&1; then
  grep -v '^\[[0-9]*/[0-9]*\] ' "$folder-o2/build.log" >&2 || true
  echo "GCC at -O2 reports warnings or errors in ${optimised[*]} above (scripts/gcc-check.sh)." >&2
  exit 1
fi
echo "GCC builds ${optimised[*]} at -O2 without a warning."
