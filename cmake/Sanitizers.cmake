# Instrumented builds, each in a build folder of its own (scripts/test.sh --sanitize and
# --tsan, scripts/fuzz.sh). The normal build sets none of this.
#
# CALVOX_SANITIZE=address: AddressSanitizer and UndefinedBehaviorSanitizer over everything,
# and a finding of either ends the test it happens in, so a report cannot scroll past unseen.
# CALVOX_SANITIZE=thread: ThreadSanitizer.
# CALVOX_FUZZ=ON: the libFuzzer targets of fuzz/ (clang only), with every library built for
# coverage feedback and, unless CALVOX_FUZZ_SANITIZE=OFF, under AddressSanitizer and
# UndefinedBehaviorSanitizer. Without them a campaign runs several times as many inputs a second
# (throughput), but only crashes and the targets' own checks count as findings.
set(CALVOX_SANITIZE "" CACHE STRING "Sanitizers for the whole build: empty, address or thread")
set_property(CACHE CALVOX_SANITIZE PROPERTY STRINGS "" address thread)
option(CALVOX_FUZZ "Build the libFuzzer targets of fuzz/ (needs clang)" OFF)
option(CALVOX_FUZZ_SANITIZE "Fuzz targets under AddressSanitizer and UBSan" ON)

# Stack traces that name every frame, without costing the optimised build its speed.
set(CALVOX_SANITIZER_COMMON -fno-omit-frame-pointer -fno-optimize-sibling-calls)
set(CALVOX_ASAN_UBSAN -fsanitize=address,undefined -fno-sanitize-recover=undefined)

# AddressSanitizer and UBSan, for the address build or the sanitized fuzz build.
set(CALVOX_ASAN_UBSAN_ON OFF)
if(CALVOX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CALVOX_FUZZ needs clang (CC=clang CXX=clang++); scripts/fuzz.sh sets it up")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  set(CALVOX_ASAN_UBSAN_ON ${CALVOX_FUZZ_SANITIZE})
elseif(CALVOX_SANITIZE STREQUAL "address")
  set(CALVOX_ASAN_UBSAN_ON ON)
elseif(CALVOX_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread ${CALVOX_SANITIZER_COMMON})
  add_link_options(-fsanitize=thread)
elseif(NOT CALVOX_SANITIZE STREQUAL "")
  message(FATAL_ERROR "CALVOX_SANITIZE is address, thread or empty, not '${CALVOX_SANITIZE}'")
endif()
if(CALVOX_ASAN_UBSAN_ON)
  add_compile_options(${CALVOX_ASAN_UBSAN} ${CALVOX_SANITIZER_COMMON})
  add_link_options(${CALVOX_ASAN_UBSAN})
endif()

# Sources that fault on purpose (the crash report's tests store through a null pointer, divide
# by zero and call a null function pointer to raise the signals the report is for): UBSan would
# stop them first, and clang's function-type check faults inside the check instead of at the
# call. AddressSanitizer stays out of them too: its checks in front of the faulting store move
# it past the place the report's tests expect it at. The code under test keeps every check.
function(calvox_allow_deliberate_faults)
  if(CALVOX_ASAN_UBSAN_ON)
    set(checks address,null,integer-divide-by-zero)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      string(APPEND checks ",function")
    endif()
    # Nor can they take their program's precompiled header, which was made with the checks on,
    # or share a unity batch with sources that keep the checks.
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-fno-sanitize=${checks}"
                                                   SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
