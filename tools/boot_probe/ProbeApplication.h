#pragma once
// The game's application object with the probe's controls around it: the
// window is closed once the run is old enough, and every frame's debug text
// lines are appended to a file with the milliseconds since the window was
// made (so loading the process and compiling shaders is not counted).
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
};

class ProbeApplication : public dravel::game::Application {
public:
    ProbeApplication(const Options& options, ProbeClock::time_point start);
    // Starts watching the log for the window being made.
    static void watchForWindow();
    ~ProbeApplication() override;

    void onStart() override;
    int onUpdate(float dt) override;

private:
    // Runs after everything else of the root frame's update has printed.
    void captureDebugText();
    long long ageMs() const;
    // Milliseconds since the window was made; -1 before.
    static long long windowAgeMs();
    static std::atomic<long long>& windowReadyNs();

    Options options_;
    ProbeClock::time_point start_;
    std::FILE* capture_ = nullptr;
    bool listening_ = false;
    bool closeRequested_ = false;
};

} // namespace boot_probe
