# Registers a GoogleTest program with CTest as one test per test suite: a suite runs as one
# process (--gtest_filter=Suite.*), so the program's start (the sanitizers, the sample
# resources, the stand-in server's session) is paid once per suite instead of once per case.
# The suites are listed from the program when CTest starts, so a new case or suite needs no
# CMake change. Test names are "<program>/<suite>".
#
#   tarnels_add_gtest_suites(target [PROPERTIES name value ...])
#
# A case of its own: `<program> --gtest_filter=Suite.Case` in the program's build folder.
function(tarnels_add_gtest_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PROPERTIES")
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  # Each property value goes into the generated script as a bracket argument, so paths and
  # "NAME=value" pairs keep their characters.
  set(props "")
  foreach(item IN LISTS arg_PROPERTIES)
    string(APPEND props " [==[${item}]==]")
  endforeach()
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"set(TARNELS_SUITES_TARGET [==[${target}]==])
set(TARNELS_SUITES_EXE [==[$<TARGET_FILE:${target}>]==])
set(TARNELS_SUITES_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(TARNELS_SUITES_LIST [==[${base}_list.cmake]==])
set(TARNELS_SUITES_INCLUDE [==[${base}_include.cmake]==])
set(TARNELS_SUITES_PROPERTIES ${props})
include([==[${PROJECT_SOURCE_DIR}/tests/gtest_suites_list.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
