# Writes TESTS_FILE: for each suite of EXE a runner test and one check per
# case (see GTestSuites.cmake). Run by ctest when the executable is newer
# than the list.
execute_process(COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}" TIMEOUT 60
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(SEND_ERROR "${EXE} --gtest_list_tests failed: ${status}\n${listing}")
  return()
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(out "")
set(suite "")
macro(flush_suite)
  if(suite AND cases)
    set(runner "${LABEL}:${suite}")
    string(APPEND out "add_test([==[${runner}]==] [==[${CMAKE}]==] -D [==[EXE=${EXE}]==] -D [==[SUITE=${suite}]==]"
      " -D [==[RESULTS=${RESULTS_DIR}/${suite}]==] -P [==[${SCRIPTS}/GTestSuiteRun.cmake]==])\n"
      "set_tests_properties([==[${runner}]==] PROPERTIES LABELS ${LABEL} WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
      " FIXTURES_SETUP [==[${runner}]==] TIMEOUT 900)\n")
    foreach(case IN LISTS cases)
      string(MAKE_C_IDENTIFIER "${case}" file)
      set(name "${suite}.${case}")
      string(APPEND out "add_test([==[${name}]==] /bin/sh [==[${SCRIPTS}/gtest_case_check.sh]==]"
        " [==[${RESULTS_DIR}/${suite}/${file}]==] [==[${name}]==] [==[${runner}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES LABELS ${LABEL} FIXTURES_REQUIRED [==[${runner}]==]"
        " SKIP_REGULAR_EXPRESSION [==[^SKIPPED]==])\n")
    endforeach()
  endif()
  set(cases "")
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    flush_suite()
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "(^|/)DISABLED_")
      set(suite "")
    endif()
  elseif(line MATCHES "^  ([^ ]+)" AND suite)
    set(case "${CMAKE_MATCH_1}")
    if(NOT case MATCHES "^DISABLED_")
      list(APPEND cases "${case}")
    endif()
  endif()
endforeach()
flush_suite()
file(WRITE "${TESTS_FILE}" "${out}")
