#!/usr/bin/env bash
# Runs the command (a test process) on an X display of its own, started
# and stopped around it, with the settings of the shared one (see
# scripts/xvfb.sh). For the suites that type into a window as a person
# would (GTestSuites.cmake): keys go to the window with the keyboard
# focus, and any window another test process maps on a shared display may
# take the focus for a moment and the key with it.
# usage: own_display.sh COMMAND [ARGUMENT...]
set -uo pipefail
. "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb || exit 1
"$@"
status=$?
stop_xvfb
exit "$status"
