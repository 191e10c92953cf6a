#!/usr/bin/env bash
# Runs the command (a test process) on an X display of its own, started
# and stopped around it, with the settings of the shared one (see
# scripts/xvfb.sh). For the suites that type into a window as a person
# would (GTestSuites.cmake) and the player checks (DRAVEL_OWN_DISPLAY in
# tests/CMakeLists.txt): keys go to the window with the keyboard focus,
# pointer motion to the window under the one pointer, and any window
# another test process maps on a shared display may take the focus or the
# pointer for a moment and the key or the click with it.
# usage: own_display.sh COMMAND [ARGUMENT...]
set -uo pipefail
. "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb || exit 1
"$@"
status=$?
stop_xvfb
exit "$status"
