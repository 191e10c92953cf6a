#pragma once
// SIGINT, SIGTERM and SIGHUP as a polite exit request: the first one asks the
// main loop to close as if the window had been closed, so the timed shutdown
// still saves what it saves; a second one ends the process at once with
// 128 + the signal number, for a shutdown that hangs.

namespace dravel::fw::platform {

// Installs the handlers once (idempotent); false (logged) when it could not.
bool installExitSignals();

// True once a first exit signal has arrived (stays true); never blocks.
// Meant for the main loop, once per iteration.
bool exitSignalReceived();

// For tests: forget a received signal and restore the default dispositions.
void resetExitSignalsForTest();

} // namespace dravel::fw::platform
