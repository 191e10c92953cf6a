# The verdict of one GoogleTest case from the result its suite's run left
# (see GTestSuiteRun.cmake).
if(NOT EXISTS "${RESULT}")
  message(FATAL_ERROR "${NAME}: no result; its suite's process (CTest test ${RUNNER}) ended before it")
endif()
file(READ "${RESULT}" verdict)
if(verdict MATCHES "^PASSED")
  return()
endif()
message(NOTICE "${verdict}")
if(NOT verdict MATCHES "^SKIPPED")
  message(FATAL_ERROR "${NAME} failed")
endif()
