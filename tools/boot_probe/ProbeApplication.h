#pragma once
// The game's application object with the probe's controls around it: the
// game is stepped by 1/60 s each frame whatever the host measured, the
// scripted steps run one game frame after another, the window is closed
// once the run is old enough, has run its frames, has met its condition or
// has run its steps, and every frame's debug text lines are appended to a
// file with the number of root frames since the window was made (a count on
// the frame clock, so neither loading the process nor a busy machine moves
// it).
//
// Units: ProbeApplication.cpp (the frame hooks, the close, the debug text
// and scene trace) | ProbeApplication_steps.cpp (the conditions and the
// step runner).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ProbeSteps.h"
#include "ProbeTrace.h"
#include "dravel/fw/frame/SubFrameKind.h"
#include "game/app/Application.h"

namespace boot_probe {

using ProbeClock = std::chrono::steady_clock;

struct Options {
    double closeAfterSeconds = 0.0; // 0: until the window is closed
    std::string captureFile;        // empty: nothing captured
    int frames = 0;                 // game frames (start-up and updates); 0: no limit
    std::optional<Condition> until; // closes once it holds
    std::vector<Step> steps;        // run after start-up, then the window is closed
    // The steps run on the root frame's updates from its first boot state
    // change on, so they see the boot's own screens before the game starts.
    bool bootSteps = false;
    TraceTopics trace;
    bool desktopWindow = false; // the GLFW window, not the offscreen host
    int windowWidth = 0;        // 0: the host's own size
    int windowHeight = 0;
    // The scene the game's scene machine enters once the game frame has
    // started, in place of its boot; -1 for the boot.
    int scene = -1;
    // Sub-frames built as scripted stand-ins in place of the real ones.
    std::vector<dravel::fw::frame::SubFrameKind> standIns;
};

// The step every game frame is given.
constexpr float kFrameStep = 1.0f / 60.0f;

class ProbeApplication : public dravel::game::Application {
public:
    ProbeApplication(const Options& options, ProbeClock::time_point start);
    // Starts watching the log for the window being made and for the texts
    // of the "log:" conditions.
    static void watchLog(const Options& options);
    ~ProbeApplication() override;

    void onStart() override;
    int onInitialize() override;
    int onUpdate(float dt) override;
    int onTerminate() override;

    // The observer the game's events go to.
    ProbeTrace& trace() { return trace_; }
    // False when a shot could not be taken or written.
    bool shotsWritten() const { return shotsWritten_; }
    // False when an "until ... within" ran out of frames.
    bool waitsMet() const { return waitsMet_; }

private:
    // Runs after everything else of the root frame's update has printed.
    void captureDebugText();
    // With bootSteps: the steps from now on run on the root's updates.
    void runStepsOnRoot();
    static ProbeApplication*& bootStepper();
    // With --trace scenes: "update N: S S.." for each game update run since
    // the last call (the shutdown's updates included).
    void traceScenes();
    // With --trace frames: "frame <monotonic us> <process CPU us>".
    void traceFrame() const;
    // With --trace memory: the memory line once a frame has shown the title
    // anew (ProbeMemory.h).
    void traceMemory();
    // Counts a game frame (start-up or update) and asks for the window close
    // once the run is over.
    void countFrame();
    void requestClose();
    // Set by the log watch once a line holds the text of that index.
    static std::vector<std::string>& watchedLogTexts();
    // The kinds of --stand-in, placed at the boot's first state change.
    static std::vector<dravel::fw::frame::SubFrameKind>& standInKinds();
    static std::unique_ptr<std::atomic<bool>[]>& watchedLogSeen();
    bool logSeen(const std::string& text) const;
    bool noticeCondition(bool shown) const;
    long long ageMs() const;
    // Root frames since the window was made; -1 before.
    static long long windowAgeFrames();
    // The root frame's counter when the window was made, plus one; 0 before.
    static std::atomic<long long>& windowReadyFrame();

    // ProbeApplication_steps.cpp.
    bool holds(const Condition& condition) const;
    bool pageWaits() const;
    bool textShows() const;
    bool nothingPending() const;
    bool guiSettled() const;
    bool viewShown(const std::string& name) const;
    // Before each game update: the steps up to the first that must wait
    // for a later frame. The window is closed after the last.
    void runSteps();
    // True once the step is done.
    bool runStep(const Step& step);
    bool runUntil(const Step& step);
    bool takeShot(const std::string& file);

    Options options_;
    ProbeClock::time_point start_;
    ProbeTrace trace_;
    std::FILE* capture_ = nullptr;
    bool listening_ = false;
    bool closeRequested_ = false;
    int framesRun_ = 0;
    std::uint32_t tracedUpdates_ = 0;
    std::size_t stepIndex_ = 0;
    // Frames the current step has waited (a key's press, a frame count).
    int stepFrames_ = 0;
    // --scene: entered at the game frame's first update.
    void enterScene();
    bool shotsWritten_ = true;
    bool waitsMet_ = true;
    // The title's showings so far, and whether the last update showed it.
    int titleVisits_ = 0;
    bool titleShown_ = false;
};

} // namespace boot_probe
