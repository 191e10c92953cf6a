#!/usr/bin/env bash
# Usage: shape_checks.sh SOURCE_DIR CORE_TESTS
# The house rules of the root frame and its host, as the tree stands:
# 1. No file outside src/fw/platform/ names GLFW, and the platform code
#    reaches no data of the frame (only its face).
# 2. The frame's public header declares no data member and includes at most
#    ten project headers.
# 3. The main loop runs on the null host without any display.
set -euo pipefail
src=$1
core_tests=$2
. "$(dirname "$0")/../check.sh"
cd "$src"

leaks=$(grep -rl GLFW src include | grep -v '^src/fw/platform/' || true)
expect "files naming GLFW outside src/fw/platform/" "" "$leaks"
reaches=$(grep -rn 'frame->\|frame\.' src/fw/platform/ || true)
expect "frame data reached from src/fw/platform/" "" "$reaches"

face=include/dravel/fw/frame/MainFrame.h
includes=$(grep -c '^#include "' "$face")
[ "$includes" -le 10 ] || fail "$face includes $includes project headers"
# A data member is a declaration ending in `name_ ...;` or `name_{...};`.
members=$(grep -nE '^\s+[^(/]*\b[a-z][A-Za-z0-9]*_\s*(=[^;]*|\{[^}]*\})?;' "$face" || true)
expect "data members in $face" "" "$members"

out=$(env -u DISPLAY "$core_tests" --gtest_filter='MainLoopOrder.*' --gtest_brief=1 2>&1) ||
  fail "the main loop tests failed without a display: $out"
echo "$out" | grep -q 'PASSED.* 5 tests' || fail "the main loop tests did not all run: $out"

[ "$failures" = 0 ] && echo "shape: all checks passed"
exit "$failures"
