#pragma once
// The life of the process after the game has published its application
// object: environment, single-instance guard, crash handler, the run
// function and the queued update URL.
namespace dravel::fw::platform {

// Everything `main` does after publishing the application object. The
// process exit code: 0 after a normal end (window closed or the game quit)
// and for a second instance, 1 after a failure.
int runProcess(int argc, char** argv);

// Registers the console sink, starts the socket layer, creates the root
// frame and its window, runs the main loop and shuts everything down in
// order. The loop's result: 1 after a normal end, negative after a failure.
int runApplication(int argc, char** argv);

} // namespace dravel::fw::platform
