# A few GoogleTest suites per process instead of one process per case.
#
# Each case still shows in CTest under its own name ("Suite.Case"), but as a
# cheap check of a result file: the cases of a few suites run together in
# one sanitizer process (the CTest test "<label>:<first suite>+<more>"), a
# fixture every case check requires, so `ctest -R Suite.Case` still runs its
# suites first. A sanitizer process costs a third of a CPU-second or more to
# start and end, which over more than a thousand cases was most of the test
# run, and over several hundred suites still a tenth of it.
set(DRAVEL_GTEST_SUITES_DIR ${CMAKE_CURRENT_LIST_DIR})

# dravel_gtest_suites(<target> <label>)
# The suites and cases are listed when ctest starts (the executable is read
# again only after it or the list writer changed), like GoogleTest's own
# discovery.
function(dravel_gtest_suites target label)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(include_file ${base}_include.cmake)
  string(REPLACE ";" "," own_display_suites "${DRAVEL_OWN_DISPLAY_SUITES}")
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(exe [==[$<TARGET_FILE:${target}>]==])
set(tests_file [==[${base}_tests.cmake]==])
if(NOT EXISTS \"\${exe}\")
  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
  return()
endif()
if(NOT EXISTS \"\${tests_file}\" OR \"\${exe}\" IS_NEWER_THAN \"\${tests_file}\"
    OR [==[${DRAVEL_GTEST_SUITES_DIR}/GTestSuitesList.cmake]==] IS_NEWER_THAN \"\${tests_file}\"
    OR [==[${include_file}]==] IS_NEWER_THAN \"\${tests_file}\")
  execute_process(COMMAND [==[${CMAKE_COMMAND}]==]
    -D \"EXE=\${exe}\" -D [==[LABEL=${label}]==] -D \"TESTS_FILE=\${tests_file}\"
    -D [==[WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}]==] -D [==[RESULTS_DIR=${base}_results]==]
    -D [==[SCRIPTS=${DRAVEL_GTEST_SUITES_DIR}]==] -D [==[CMAKE=${CMAKE_COMMAND}]==]
    -D [==[OWN_DISPLAY_SUITES=${own_display_suites}]==]
    -P [==[${DRAVEL_GTEST_SUITES_DIR}/GTestSuitesList.cmake]==]
    RESULT_VARIABLE listed)
  if(NOT listed EQUAL 0)
    add_test([==[${target}_LIST_FAILED]==] [==[${target}_LIST_FAILED]==])
    return()
  endif()
endif()
include(\"\${tests_file}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
