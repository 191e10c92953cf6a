#pragma once
// The game's application object with the probe's controls around it: the
// game is stepped by 1/60 s each frame whatever the host measured, the
// window is closed once the run is old enough, has run its frames or has
// met its condition, and every frame's debug text lines are appended to a
// file with the milliseconds since the window was made (so loading the
// process and compiling shaders is not counted).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "game/app/Application.h"

namespace boot_probe {

using ProbeClock = std::chrono::steady_clock;

struct Options {
    double closeAfterSeconds = 0.0; // 0: until the window is closed
    std::string captureFile;        // empty: nothing captured
    int frames = 0;                 // game frames (start-up and updates); 0: no limit
    std::string until;              // "ready" or "log:TEXT"; empty: none
    bool traceScenes = false;       // print the scene states of every game update
};

// The step every game frame is given.
constexpr float kFrameStep = 1.0f / 60.0f;

// True for the conditions --until takes.
bool isUntilCondition(const std::string& condition);

class ProbeApplication : public dravel::game::Application {
public:
    ProbeApplication(const Options& options, ProbeClock::time_point start);
    // Starts watching the log for the window being made and for the text of
    // an --until "log:TEXT" condition.
    static void watchForWindow(const std::string& until);
    ~ProbeApplication() override;

    void onStart() override;
    int onInitialize() override;
    int onUpdate(float dt) override;
    int onTerminate() override;

private:
    // Runs after everything else of the root frame's update has printed.
    void captureDebugText();
    // With --trace scenes: "update N: S S.." for each game update run since
    // the last call (the shutdown's updates included).
    void traceScenes();
    // Counts a game frame (start-up or update) and asks for the window close
    // once the run is over.
    void countFrame();
    bool untilMet() const;
    void requestClose();
    // Set by the log watch once a line holds the --until text.
    static std::atomic<bool>& untilLogSeen();
    long long ageMs() const;
    // Milliseconds since the window was made; -1 before.
    static long long windowAgeMs();
    static std::atomic<long long>& windowReadyNs();

    Options options_;
    ProbeClock::time_point start_;
    std::FILE* capture_ = nullptr;
    bool listening_ = false;
    bool closeRequested_ = false;
    int framesRun_ = 0;
    std::uint32_t tracedUpdates_ = 0;
};

} // namespace boot_probe
