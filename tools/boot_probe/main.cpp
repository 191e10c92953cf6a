// boot_probe [--data DIR] [--script TEXT] [--stand-in KIND]... [--close-after SECONDS]
//            [--capture-debug-text FILE] [--gl [--real-time]] [--window WxH] [--set KEY=VALUE]...
//            [--frames N] [--until COND [--shot FILE] | --steps STEPS [--boot]]
//            [--golden G [--tolerance T]]... [--log-level L] [--trace LIST] [--utc TIME] [--scene N]
// Runs the player with the engine sub-frames following TEXT (as
// "standby=1,logo=-5"; see ScriptedSubFrame.h; a built sub-frame follows its
// script only when --stand-in KIND puts a scripted one in its place), the
// data folder DIR in place
// of the executable's folder, the game stepped by 1/60 s each frame, and
// closes the window as the window manager's button would: after SECONDS,
// after N game frames (start-up and updates), once COND holds, or after the
// last of the STEPS. Each frame's debug text lines go to FILE as
// "<root frames since the window was made> <line>".
//
// COND: "ready" the game frame has started; "view=NAME" the view service's
// current view is NAME; "page" a page wait with its text complete; "text"
// the story's message window shows the first glyphs of a page; "select"
// a choice waits; "idle" no save or load pending, no transition, the
// text complete and the GUI's pictures loaded; "scene=N" the game frame's scene state is N; "log:TEXT" a
// log line held TEXT (once seen, for the rest of the run); "notice" a system
// notice is shown and counts down; "quiet" no system notice is queued.
// STEPS: "STEP; STEP; ..." or a file of steps, one a line ('#' starts a
// comment line), run one after another from the first game update:
// "until:COND"; "until:COND within N" the same, but when COND has not held
// after N game frames the run fails (exit code 1) and the window closes, and
// once it holds "until held after M of N frames" is printed; "key:NAME" a key pressed for one game frame through the
// window layer's key entry and released the next (NAME as X11 names keys:
// "Return", "Escape", "F6", "a", "period", "space", "Up"...); "click:X,Y"
// the left button pressed at window point (X, Y) for one game frame and
// released the next ("rclick:X,Y" the right button); "frames:N" N
// game frames; "shot:FILE" the frame last shown as a binary PPM (a PNG for
// a ".png" FILE);
// "utc:YYYY-MM-DDTHH:MM:SS" sets the clock of --utc to that time now (a
// save after it shows the same time however long the waits before it
// took); "resize:WxH" gives the desktop window a client area of W x H, as a
// reader dragging its edge, and the next step follows in the same frame. --shot FILE
// with --until COND is the steps "until:COND; shot:FILE". --frames with
// STEPS closes after N frames whatever step runs; a run that closes before
// its last step ran prints "steps unfinished: K of N ran".
// With --boot the steps run on the root frame's updates from the boot's
// first state change on (a debug build's boot menu, before the game starts;
// the boot's state changes are logged at level debug, so --log-level debug
// goes with it) instead of the game's.
// --golden compares each shot with a PPM or PNG (one golden: the first shot; else
// one golden for each shot, in order) and prints "golden match" or "golden
// mismatch ..." for each; a mismatch makes the exit code 1. A pixel matches
// when every channel is within T (default 0). With DRAVEL_UPDATE_GOLDEN=1
// in the environment the goldens are written from the shots instead.
//
// The host is the one without a window; --gl runs the desktop window (GLFW,
// on the display that DISPLAY names) instead, and --window gives it a
// client area of W x H. Either host steps its clock by 1/60 s a frame, as
// the game is stepped, so a run shows the same at any drawing speed; with
// --real-time the desktop window's host follows the time as the player's
// does, and the frame limiter paces it. Either way the game finds the
// scenario's pictures and its story sounds read when it looks for them
// (ProbeLoads.h), so a slow loader moves no frame. --set writes a key of "dravel.config" for this run
// ("SECTION.KEY=VALUE", or a key of the game's section "zym2");
// --log-level sets the log threshold (a level word or a number, as the
// engine's "log_level_threshold"). --trace takes a comma list: "scenes"
// prints "update N: S S.." for every game update (the scene states the root
// frame dispatched in it, in order); "frames" prints "frame <monotonic us>
// <process CPU us>" at every game update; "saves", "messages", "story",
// "sounds", "achievements", "endings" and "dialogs" print the game's events
// (ProbeTrace.h), "texts" the GUI's draw audit (ProbeTrace.h); "memory" prints the heap, the GL objects and the
// resident size at each showing of the title (ProbeMemory.h). --utc starts the wall clock at TIME
// ("YYYY-MM-DDTHH:MM:SS", UTC) and moves it with the stepped clock, so a save's time is the same on every run (with
// TZ=UTC it shows as given); not with --real-time.
// --scene N: once the game frame has started, its scene machine enters
// scene N (with the layout it enters that scene with) in place of its boot;
// the shrine (13), which nothing in the player enters yet, is seen so.
// Exit codes are the player's (0 normal end, 1 failure); 1 as well for a
// shot not written or a golden mismatch; 2 for a usage error.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ProbeApplication.h"
#include "ProbeArguments.h"
#include "ProbeShot.h"
#include "ProbeLoads.h"
#include "ProbeWallClock.h"
#include "dravel/fw/debug/EventTrace.h"
#include "dravel/fw/frame/ScriptedSubFrame.h"
#include "dravel/fw/platform/AppEnvironment.h"
#include "dravel/fw/platform/ProcessEntry.h"
#include "dravel/fw/util/LogOutput.h"

namespace {

int usage(const std::string& message)
{
    if (!message.empty()) {
        std::fprintf(stderr, "boot_probe: %s\n", message.c_str());
    }
    std::fprintf(stderr,
                 "usage: boot_probe [--data DIR] [--script TEXT] [--stand-in KIND]... [--close-after SECONDS] "
                 "[--capture-debug-text FILE] [--gl [--real-time]] [--window WxH] [--set KEY=VALUE]... [--frames N] "
                 "[--until COND [--shot FILE] | --steps STEPS [--boot]] [--golden G [--tolerance T]]... "
                 "[--log-level L] [--trace LIST] [--utc TIME] [--scene N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const auto start = boot_probe::ProbeClock::now();
    boot_probe::ProbeArguments arguments;
    std::string error;
    if (!boot_probe::parseProbeArguments(argc, argv, arguments, error)) {
        return usage(error);
    }
    for (const auto& [kind, script] : arguments.scripts) {
        dravel::fw::frame::setSubFrameScript(kind, script);
    }
    std::string dataDirectory = arguments.dataDirectory;
    if (!dataDirectory.empty()) {
        dravel::fw::platform::overrideDataDirectory(dataDirectory);
    } else {
        dataDirectory = dravel::fw::platform::getExecutableDirectory();
    }
    if (!arguments.logLevel.empty()) {
        // From the start, and kept when the engine reads its configuration.
        dravel::fw::applyLogLevelThreshold(arguments.logLevel);
        arguments.settings.push_back({"dravel", "log_level_threshold", arguments.logLevel});
    }
    std::string configPath;
    if (!arguments.settings.empty()) {
        configPath = config_overrides::installConfigSettings(dataDirectory, arguments.settings);
        if (configPath.empty()) {
            return 1;
        }
    }

    if (arguments.utcStartMs >= 0) {
        boot_probe::installSteppedWallClock(arguments.utcStartMs);
    }
    // As the game is stepped, it finds what it reads loaded.
    boot_probe::installLoadedStorySounds();
    boot_probe::ProbeApplication::watchLog(arguments.options);
    static boot_probe::ProbeApplication application(arguments.options, start);
    dravel::game::applicationInstance = &application;
    dravel::fw::debug::setEventObserver(&application.trace());
    int result = dravel::fw::platform::runProcess(argc, argv, arguments.host);
    dravel::fw::debug::setEventObserver(nullptr);
    application.trace().printSummary();
    if (!configPath.empty()) {
        ::unlink(configPath.c_str());
    }
    if (!application.shotsWritten() || !application.waitsMet() ||
        !boot_probe::compareWithGoldens(arguments.shots, arguments.goldens, arguments.tolerance)) {
        result = 1;
    }
    return result;
}
