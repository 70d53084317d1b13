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

# Every target sees headers root-relative ("Platform/CWnd.h", "Common/Request/CTextTable.h").
function(calvox_target_defaults target)
  target_include_directories(${target} PUBLIC ${CALVOX_SOURCE_ROOT})
  target_compile_features(${target} PUBLIC cxx_std_20)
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

# A test binary: one per area, labelled with the area, run headless.
function(calvox_add_test target)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  calvox_target_defaults(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Tests find their fixtures from the source tree (not from __FILE__, which ccache makes
  # relative to the build folder).
  target_compile_definitions(${target} PRIVATE CALVOX_SOURCE_DIR="${PROJECT_SOURCE_DIR}/")
  target_link_libraries(${target} PRIVATE ${T_LIBS} CalvoxTestSupport)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # A parameterised row is named by its name generator alone: the printed value gtest lists
  # beside it dumps a struct's bytes, pointers included, which would make the ctest name change
  # from build to build.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES NO_PRETTY_TYPES
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()
