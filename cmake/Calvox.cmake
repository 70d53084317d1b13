# Shared build rules for the deliverables, the tests and the benchmarks.

set(CALVOX_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/PlugInSystem/Trade/Calvox)

# Collects the sources of the listed folders (relative to the current source dir).
function(calvox_collect_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  # A library whose folders are still empty builds from an empty unit.
  if(NOT files)
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/empty_unit.cpp)
    if(NOT EXISTS ${empty})
      file(WRITE ${empty} "// no sources yet\n")
    endif()
    set(files ${empty})
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# CI's instrumented builds compile the program's own targets (its libraries, plug-ins and host)
# and the test programs in unity batches: each compile takes this many of a target's sources as
# one unit, so the headers they share are parsed and instantiated once per batch instead of once
# per source. The normal build keeps one unit per source, so a change recompiles one file.
# Sources of one target may share a unit: their file-local names (anonymous namespaces, statics,
# macros) must differ, and a `using namespace` at file scope reaches the sources after it.
option(CALVOX_UNITY "Compile the program's targets in unity batches (CI's sanitizer builds)" OFF)
set(CALVOX_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch when CALVOX_UNITY is on")

# Turns unity batches on for the given targets that compile sources of their own.
function(calvox_unity_batches)
  if(NOT CALVOX_UNITY)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CALVOX_UNITY_BATCH_SIZE})
    endif()
  endforeach()
endfunction()

# Every target sees headers root-relative ("Platform/CWnd.h", "Common/Request/CTextTable.h").
function(calvox_target_defaults target)
  target_include_directories(${target} PUBLIC ${CALVOX_SOURCE_ROOT})
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_property(GLOBAL APPEND PROPERTY CALVOX_TARGETS ${target})
endfunction()

# Qt's meta-object compiler runs for the targets whose sources declare a class that needs it, and
# for no other: every moc step is one more step the build waits on. Called once the whole build
# is described, so sources a target gains after it is made count too. A header counts when it is
# one of the target's sources or sits beside one of its .cpp files under the same name, as moc
# finds it. A file that gains the macro after the build folder was configured takes effect at the
# next configure (until then the link misses the class's staticMetaObject or vtable).
function(calvox_moc_where_needed)
  get_property(targets GLOBAL PROPERTY CALVOX_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(candidates)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(h|cpp)$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
      list(APPEND candidates ${source})
      if(source MATCHES "\\.cpp$")
        string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
        list(APPEND candidates ${header})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES candidates)
    foreach(file IN LISTS candidates)
      # One read per file, however many targets compile it.
      string(MD5 key ${file})
      get_property(known GLOBAL PROPERTY CALVOX_MOC_${key} SET)
      if(NOT known)
        set(found FALSE)
        if(EXISTS ${file})
          file(STRINGS ${file} hit REGEX "^[ \t]*Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
          if(hit)
            set(found TRUE)
          endif()
        endif()
        set_property(GLOBAL PROPERTY CALVOX_MOC_${key} ${found})
      endif()
      get_property(found GLOBAL PROPERTY CALVOX_MOC_${key})
      if(found)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        break()
      endif()
    endforeach()
  endforeach()
endfunction()

# A plug-in: a shared library in plugins/ beside the program; only DllGetPluginObject leaves it.
function(calvox_add_plugin target)
  add_library(${target} SHARED ${ARGN})
  calvox_target_defaults(${target})
  target_link_libraries(${target} PRIVATE CalvoxCommonControls CalvoxCommon CalvoxPlatformWidgets CalvoxPlatform)
  # Hidden visibility does not cover the standard library's weak template instances.
  target_link_options(${target} PRIVATE "-Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/Plugin.map")
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CALVOX_PLUGIN_DIR}
    LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/Plugin.map
    PREFIX "")
endfunction()

# The test programs' own code is compiled at this level; the code they test keeps the build
# type's. Chosen by measuring compile time against the suite's run time (docs/architecture.md).
set(CALVOX_TEST_OPTIMIZATION "-O0" CACHE STRING "Optimisation level of the test programs' own code")

# A target whose sources take a precompiled header, made so that ccache still caches them.
function(calvox_cacheable_precompiled_header target)
  # clang stamps a precompiled header with its inputs' times unless told not to, and ccache
  # will not cache one that is stamped.
  target_compile_options(${target} PRIVATE "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
  # ccache caches a compile that takes a precompiled header only when told that the header's
  # defines and a header written moments before (the .gch of this very build) are safe.
  if(CCACHE_PROGRAM)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${CCACHE_PROGRAM}")
  endif()
endfunction()

# How every test program compiles, and the owner of their precompiled header too: a compiler
# takes a precompiled header only where the flags that shape it are the same.
function(calvox_test_compile_settings target)
  calvox_target_defaults(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE CalvoxTestSupport)
  target_compile_options(${target} PRIVATE ${CALVOX_TEST_OPTIMIZATION})
  calvox_cacheable_precompiled_header(${target})
endfunction()

# The standard and Qt headers that most of our sources include, compiled once per target (the
# test programs share one header of their own, CalvoxTestHeaders in tests/CMakeLists.txt): they
# are most of what a source costs to compile. A target that sees Qt Widgets takes the widget
# list, any other the core list. Only outside headers: a header of ours here would rebuild the
# whole target on each change to it. Every source of the target sees these headers, so a name
# Qt keeps as a keyword (signals, slots, emit) is not ours to use.
set(CALVOX_CORE_HEADERS
    <algorithm> <array> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map> <memory>
    <mutex> <optional> <span> <string> <string_view> <utility> <vector> <QByteArray> <QString>)
set(CALVOX_WIDGETS_HEADERS ${CALVOX_CORE_HEADERS}
    <QApplication> <QCheckBox> <QComboBox> <QFont> <QGridLayout> <QHBoxLayout> <QLabel> <QLineEdit>
    <QMouseEvent> <QPainter> <QPixmap> <QPushButton> <QRadioButton> <QVBoxLayout> <QWidget>)
# Below this many sources a target's own precompiled header costs more than it saves.
set(CALVOX_PRECOMPILE_MIN_SOURCES 3)

# Whether a target sees a Qt module's headers: the module is among the libraries it links or
# that those pass on to it.
function(calvox_sees_qt_module target module out)
  set(queue ${target})
  set(seen)
  set(found FALSE)
  set(first TRUE)
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(item STREQUAL "Qt6::${module}")
      set(found TRUE)
      break()
    endif()
    if(item MATCHES "^Qt6::" OR NOT TARGET ${item})
      continue()
    endif()
    # The target's own libraries, then what each of those passes on.
    if(first)
      get_target_property(libs ${item} LINK_LIBRARIES)
      set(first FALSE)
    else()
      get_target_property(libs ${item} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(lib IN LISTS libs)
      if(lib MATCHES "^\\$<LINK_ONLY:(.+)>$")
        set(lib ${CMAKE_MATCH_1})
      endif()
      if(NOT lib MATCHES "^\\$<" AND NOT lib MATCHES "-NOTFOUND$")
        list(APPEND queue ${lib})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Gives every target of ours without a precompiled header its list (above). Called once the
# whole build is described, as the libraries a target links are only known then.
function(calvox_precompile_outside_headers)
  get_property(targets GLOBAL PROPERTY CALVOX_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(own OR reused)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count LESS CALVOX_PRECOMPILE_MIN_SOURCES)
      continue()
    endif()
    calvox_sees_qt_module(${target} Widgets widgets)
    calvox_sees_qt_module(${target} Core core)
    if(widgets)
      target_precompile_headers(${target} PRIVATE ${CALVOX_WIDGETS_HEADERS})
    elseif(core)
      target_precompile_headers(${target} PRIVATE ${CALVOX_CORE_HEADERS})
    else()
      continue()
    endif()
    calvox_cacheable_precompiled_header(${target})
  endforeach()
endfunction()

# Each test of a program is a ctest test of its own (run in a process of its own) unless the
# whole run wants speed: scripts/test.sh turns this on.
option(CALVOX_TESTS_PER_PROGRAM "Register each test program as a few shards instead of one test per test" OFF)
set(CALVOX_TEST_SHARDS 6 CACHE STRING "Processes per test program when CALVOX_TESTS_PER_PROGRAM is on")

# The test programs that also run under ThreadSanitizer (scripts/test.sh --tsan, and CI): the
# transport and the channel, the stock plug-in's engine and windows, and every program that
# tests a thread of ours (the central plug-in's workers, the shared library's worker thread, the
# platform's messages between threads). Each ctest entry they make carries the label tsan as
# well, and the target CalvoxThreadTests builds them. A program whose tests start a thread of
# ours joins here.
set(CALVOX_TSAN_PROGRAMS TransportTests ChannelTests FaultyNetworkTests PentrixTests PentrixEndToEndTests
                         CentralTests LoginNetworkTests CommonTests PlatformTests)

# The threads' own tests, which CI runs under ThreadSanitizer (label threads, target
# CalvoxThreadOwnTests): the programs of the transport, the channel, the login's network side,
# the shared library and the platform whole, and the worker tests of the stock and central
# plug-ins as programs of their own (PentrixThreadTests, CentralThreadTests in
# tests/CMakeLists.txt). A program or source whose tests start a thread of ours joins here.
set(CALVOX_THREAD_PROGRAMS TransportTests ChannelTests FaultyNetworkTests LoginNetworkTests CommonTests PlatformTests
                           PentrixThreadTests CentralThreadTests)

# The labels of a ctest entry that runs a test program: its area's, tsan for a program of
# CALVOX_TSAN_PROGRAMS and threads for one of CALVOX_THREAD_PROGRAMS.
function(calvox_test_labels program label out)
  set(labels ${label})
  if(program IN_LIST CALVOX_TSAN_PROGRAMS)
    list(APPEND labels tsan)
  endif()
  if(program IN_LIST CALVOX_THREAD_PROGRAMS)
    list(APPEND labels threads)
  endif()
  set(${out} "${labels}" PARENT_SCOPE)
endfunction()

# A test binary: one per area, labelled with the area, run headless.
function(calvox_add_test target)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS;OWN_PROCESS" ${ARGN})
  calvox_test_labels(${target} ${T_LABEL} T_LABEL)
  add_executable(${target} ${T_SOURCES})
  calvox_test_compile_settings(${target})
  target_precompile_headers(${target} REUSE_FROM CalvoxTestHeaders)
  # GCC takes a precompiled header only where every macro it tests is as it was when the header
  # was made: the programs that link Qt Network leave out its marker, which only has <QtTest>
  # include Qt Network's printers (no test uses them), so that they take the shared header too.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-UQT_NETWORK_LIB>)
  # Tests find their fixtures from the source tree (not from __FILE__, which ccache makes
  # relative to the build folder).
  target_compile_definitions(${target} PRIVATE CALVOX_SOURCE_DIR="${PROJECT_SOURCE_DIR}/")
  target_link_libraries(${target} PRIVATE ${T_LIBS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  calvox_unity_batches(${target})
  # A parameterised row is named by its name generator alone: the printed value gtest lists
  # beside it dumps a struct's bytes, pointers included, which would make the ctest name change
  # from build to build.
  if(CALVOX_TESTS_PER_PROGRAM)
    # A few processes per program, each running its share of the program's tests (gtest's
    # sharding): a whole run pays a program's start-up a few times instead of once per test.
    # The program's tests that keep a process of their own (T_OWN_PROCESS) run apart.
    set(others "")
    foreach(own IN LISTS T_OWN_PROCESS)
      add_test(NAME ${own} COMMAND ${target} --gtest_filter=${own})
      set_tests_properties(${own} PROPERTIES LABELS "${T_LABEL}" TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
      string(APPEND others ":${own}")
    endforeach()
    set(filter "")
    if(others)
      string(SUBSTRING "${others}" 1 -1 others)
      set(filter ";GTEST_FILTER=-${others}")
    endif()
    foreach(shard RANGE 1 ${CALVOX_TEST_SHARDS})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${target}.shard${shard} COMMAND ${target})
      set_tests_properties(${target}.shard${shard} PROPERTIES LABELS "${T_LABEL}" TIMEOUT 1200
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${CALVOX_TEST_SHARDS};GTEST_SHARD_INDEX=${index}${filter}")
    endforeach()
    return()
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES NO_PRETTY_TYPES
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()
