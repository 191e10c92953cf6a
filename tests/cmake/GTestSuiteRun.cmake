# Runs a few GoogleTest suites (SUITES of EXE, separated by commas) in one
# process and leaves a verdict file per case under RESULTS for the case
# checks, read from GoogleTest's own lines
# in the output. A case that the process ended in (a crash or a sanitizer
# stop) fails with the output from its start on; cases after it have no
# verdict. The run itself fails only when the process failed although no
# case did (a sanitizer report at exit).
file(REMOVE_RECURSE "${RESULTS}")
file(MAKE_DIRECTORY "${RESULTS}")
set(log "${RESULTS}/output.log")
string(REPLACE "," ".*:" filter "${SUITES}.*")
# The unit cases keep returned frames on a fake stack, so that a read of a
# finished function's locals (a dangling initializer_list's array, say)
# fails its case instead of finding the old values; the player checks run
# without it, where it would cost a third more CPU for little.
if(DEFINED ENV{ASAN_OPTIONS})
  set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_stack_use_after_return=1")
endif()
# OWN_DISPLAY: the script that runs the process on an X display of its own.
execute_process(COMMAND ${OWN_DISPLAY} "${EXE}" "--gtest_filter=${filter}"
  OUTPUT_FILE "${log}" ERROR_FILE "${log}" RESULT_VARIABLE status)
execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${log}")

file(READ "${log}" output)
string(REGEX MATCHALL "\\[ RUN      \\] [^\n]+" started "${output}")
set(failed 0)
foreach(line IN LISTS started)
  string(SUBSTRING "${line}" 13 -1 name)
  string(FIND "${output}" "[ RUN      ] ${name}\n" from)
  string(SUBSTRING "${output}" ${from} -1 rest)
  # Suite and case names hold no dot; the first one parts them.
  string(FIND "${name}" "." dot)
  string(SUBSTRING "${name}" 0 ${dot} suite)
  math(EXPR dot "${dot} + 1")
  string(SUBSTRING "${name}" ${dot} -1 case)
  string(MAKE_C_IDENTIFIER "${suite}" suite_file)
  string(MAKE_C_IDENTIFIER "${case}" case_file)
  set(file "${suite_file}.${case_file}")
  string(FIND "${rest}" "[       OK ] ${name} (" passed)
  string(FIND "${rest}" "[  SKIPPED ] ${name} (" skipped)
  string(FIND "${rest}" "[  FAILED  ] ${name} (" end)
  if(passed GREATER 0)
    file(WRITE "${RESULTS}/${file}" "PASSED\n")
  elseif(skipped GREATER 0)
    file(WRITE "${RESULTS}/${file}" "SKIPPED\n")
  else()
    math(EXPR failed "${failed} + 1")
    if(end GREATER 0)
      string(SUBSTRING "${rest}" 0 ${end} excerpt)
    else()
      set(excerpt "${rest}\nThe process ended in this case (${status}).")
    endif()
    file(WRITE "${RESULTS}/${file}" "FAILED\n${excerpt}\n")
  endif()
endforeach()

if(NOT status EQUAL 0 AND failed EQUAL 0)
  message(FATAL_ERROR "${SUITES}: no case failed but the process did (${status}): see the report above")
endif()
