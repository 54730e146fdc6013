# Run by CTest when it starts (see GTestSuites.cmake): lists the suites of one GoogleTest
# program, again only when the program (or its registration) is newer than its list, and adds a
# test per suite.
# Inputs: TARNELS_SUITES_TARGET, _EXE, _DIR, _LIST, _INCLUDE (the file that set them) and
# _PROPERTIES (name value ...).

if(NOT EXISTS "${TARNELS_SUITES_EXE}")
  # A program that was not built fails as one test instead of vanishing from the count.
  add_test("${TARNELS_SUITES_TARGET}/NOT_BUILT" "${TARNELS_SUITES_TARGET}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${TARNELS_SUITES_LIST}" OR "${TARNELS_SUITES_EXE}" IS_NEWER_THAN "${TARNELS_SUITES_LIST}"
   OR "${TARNELS_SUITES_INCLUDE}" IS_NEWER_THAN "${TARNELS_SUITES_LIST}")
  # A sanitizer build on a busy machine can take a while just to start.
  execute_process(COMMAND "${TARNELS_SUITES_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${TARNELS_SUITES_DIR}"
    OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE status TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TARNELS_SUITES_EXE} --gtest_list_tests failed (${status}):\n${listing}${listing_errors}")
  endif()

  set(quoted_props "")
  foreach(item IN LISTS TARNELS_SUITES_PROPERTIES)
    string(APPEND quoted_props " [==[${item}]==]")
  endforeach()

  set(script "")
  set(count 0)
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # A suite's line is its name and a dot, with a comment for typed suites
    # ("Typed/0.  # TypeParam = int"); cases follow indented.
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      if(suite MATCHES "^DISABLED_" OR suite MATCHES "/DISABLED_")
        continue()
      endif()
      set(name "${TARNELS_SUITES_TARGET}/${suite}")
      string(APPEND script
        "add_test([==[${name}]==] [==[${TARNELS_SUITES_EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TARNELS_SUITES_DIR}]==]"
        "${quoted_props})\n")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count EQUAL 0)
    message(FATAL_ERROR "${TARNELS_SUITES_EXE} lists no test suite:\n${listing}")
  endif()
  file(WRITE "${TARNELS_SUITES_LIST}" "${script}")
endif()

include("${TARNELS_SUITES_LIST}")
