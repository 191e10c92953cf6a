#pragma once
// The life of the process after the game has published its application
// object: environment, single-instance guard, crash handler, the run
// function and the queued update URL.
namespace dravel::fw::platform {

class Host;

enum class HostKind {
    // The window of a desktop session.
    Window,
    // No window and no display server: a fixed time step and an offscreen GL
    // context (probes and checks).
    Offscreen,
    // The desktop window on the offscreen host's fixed time step (window
    // probes): what a run shows depends on its frames, not on how fast the
    // machine draws them.
    SteppedWindow,
};

// The framebuffer an offscreen host gives the game: the game's full-HD
// screen unless a run asks for less (a check that only plays the game
// spends most of its time filling pixels nobody looks at).
struct OffscreenSize {
    int width = 1920;
    int height = 1080;
};

// Everything `main` does after publishing the application object. The
// process exit code: 0 after a normal end (window closed, the game quit or
// SIGINT, SIGTERM or SIGHUP) and for a second instance, 1 after a failure.
int runProcess(int argc, char** argv, HostKind host = HostKind::Window, OffscreenSize offscreen = {});

// Registers the console sink, starts the socket layer, creates the host, the
// root frame and its window, runs the main loop and shuts everything down in
// order. The loop's result: 1 after a normal end, negative after a failure.
int runApplication(int argc, char** argv, HostKind host = HostKind::Window, OffscreenSize offscreen = {});

// The host of the running application; null outside runApplication.
Host* activeHost();

} // namespace dravel::fw::platform
