# Writes TESTS_FILE: for each few suites of EXE a runner test and one check
# per case (see GTestSuites.cmake). Run by ctest when the executable is newer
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
# Suites run a few to a process: a sanitizer process costs a third of a
# CPU-second to start and end whatever it runs.
set(suites_per_run 6)
# The suites that need the display's input focus to stay where they put it
# (the text input dialog's: its parent is the focused window). A player
# check's window takes the focus when it shows, so their runner runs alone.
set(focus_suites InputDialog InputDialogOpen InputDialogParent InputText)
set(out "")
set(suite "")
set(cases "")
set(group_suites "")
set(group_checks "")
set(group_files "")
set(group_count 0)
macro(flush_group)
  if(group_suites)
    list(GET group_suites 0 first)
    list(LENGTH group_suites count)
    set(runner "${LABEL}:${first}")
    if(count GREATER 1)
      math(EXPR more "${count} - 1")
      string(APPEND runner "+${more}")
    endif()
    string(REPLACE ";" "," suite_arg "${group_suites}")
    set(results "${RESULTS_DIR}/run${group_count}")
    set(alone "")
    foreach(grouped IN LISTS group_suites)
      list(FIND focus_suites "${grouped}" at)
      if(at GREATER -1)
        set(alone " RUN_SERIAL TRUE")
      endif()
    endforeach()
    string(APPEND out "add_test([==[${runner}]==] [==[${CMAKE}]==] -D [==[EXE=${EXE}]==] -D [==[SUITES=${suite_arg}]==]"
      " -D [==[RESULTS=${results}]==] -P [==[${SCRIPTS}/GTestSuiteRun.cmake]==])\n"
      "set_tests_properties([==[${runner}]==] PROPERTIES LABELS ${LABEL} WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
      " FIXTURES_SETUP [==[${runner}]==] TIMEOUT 900${alone})\n")
    foreach(name file IN ZIP_LISTS group_checks group_files)
      string(APPEND out "add_test([==[${name}]==] /bin/sh [==[${SCRIPTS}/gtest_case_check.sh]==]"
        " [==[${results}/${file}]==] [==[${name}]==] [==[${runner}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES LABELS ${LABEL} FIXTURES_REQUIRED [==[${runner}]==]"
        " SKIP_REGULAR_EXPRESSION [==[^SKIPPED]==])\n")
    endforeach()
    math(EXPR group_count "${group_count} + 1")
  endif()
  set(group_suites "")
  set(group_checks "")
  set(group_files "")
endmacro()
macro(flush_suite)
  if(suite AND cases)
    list(APPEND group_suites "${suite}")
    # One verdict file per case, "<suite>.<case>" as C identifiers: the dot
    # keeps names of different suites apart.
    string(MAKE_C_IDENTIFIER "${suite}" suite_file)
    foreach(case IN LISTS cases)
      string(MAKE_C_IDENTIFIER "${case}" case_file)
      list(APPEND group_checks "${suite}.${case}")
      list(APPEND group_files "${suite_file}.${case_file}")
    endforeach()
    list(LENGTH group_suites count)
    if(count EQUAL suites_per_run)
      flush_group()
    endif()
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
flush_group()
file(WRITE "${TESTS_FILE}" "${out}")
