#!/bin/sh
# The verdict of one GoogleTest case from the result its suite's run left
# (see GTestSuiteRun.cmake). A shell instead of cmake -P: it runs once per
# case, and starting cmake costs several times more than the check.
# usage: gtest_case_check.sh RESULT NAME RUNNER
if [ ! -f "$1" ]; then
  echo "$2: no result; its suite's process (CTest test $3) ended before it" >&2
  exit 1
fi
first=
read -r first <"$1"
case $first in PASSED*) exit 0 ;; esac
cat "$1"
case $first in SKIPPED*) exit 0 ;; esac
echo "$2 failed" >&2
exit 1
