#include "ProbeApplication.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "ProbeLoads.h"
#include "ProbeMemory.h"
#include "ProbeWindow.h"
#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/frame/ScriptedSubFrame.h"
#include "dravel/fw/platform/ConsoleSink.h"
#include "dravel/fw/platform/Host.h"
#include "dravel/fw/platform/ProcessEntry.h"
#include "dravel/fw/time/SteadyClock.h"
#include "game/app/frame/MainFrame.h"
#include "orlet/OlLogger.h"

namespace boot_probe {
namespace {

// After every other listener of the update.
constexpr int32_t kCapturePriority = 1000;

// The texts of the "log:" conditions of --until and the steps.
std::vector<std::string> logConditionTexts(const Options& options)
{
    std::vector<std::string> texts;
    if (options.until && options.until->kind == Condition::Kind::Log) {
        texts.push_back(options.until->text);
    }
    for (const Step& step : options.steps) {
        if (step.kind == Step::Kind::Until && step.condition.kind == Condition::Kind::Log) {
            texts.push_back(step.condition.text);
        }
    }
    return texts;
}

} // namespace

ProbeApplication::ProbeApplication(const Options& options, ProbeClock::time_point start)
    : options_(options), start_(start), trace_(options.trace)
{
    if (options_.bootSteps) {
        bootStepper() = this;
    }
}

ProbeApplication::~ProbeApplication()
{
    if (capture_ != nullptr) {
        std::fclose(capture_);
    }
}

long long ProbeApplication::ageMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(ProbeClock::now() - start_).count();
}

long long ProbeApplication::windowAgeFrames()
{
    const long long ready = windowReadyFrame().load();
    if (ready == 0) {
        return -1;
    }
    return static_cast<long long>(dravel::fw::platform::rootFrameCounter()) - (ready - 1);
}

std::atomic<long long>& ProbeApplication::windowReadyFrame()
{
    static std::atomic<long long> ready{0};
    return ready;
}

std::vector<dravel::fw::frame::SubFrameKind>& ProbeApplication::standInKinds()
{
    static std::vector<dravel::fw::frame::SubFrameKind> kinds;
    return kinds;
}

std::vector<std::string>& ProbeApplication::watchedLogTexts()
{
    static std::vector<std::string> texts;
    return texts;
}

std::unique_ptr<std::atomic<bool>[]>& ProbeApplication::watchedLogSeen() {
    static std::unique_ptr<std::atomic<bool>[]> seen;
    return seen;
}

bool ProbeApplication::logSeen(const std::string& text) const
{
    const std::vector<std::string>& texts = watchedLogTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == text && watchedLogSeen()[i].load()) {
            return true;
        }
    }
    return false;
}

void ProbeApplication::watchLog(const Options& options)
{
    // Set once, before the sink can run.
    watchedLogTexts() = logConditionTexts(options);
    watchedLogSeen() = std::make_unique<std::atomic<bool>[]>(watchedLogTexts().size());
    // The host logs the screen size once the window and its GL objects are
    // made; the boot is counted in root frames from there.
    standInKinds() = options.standIns;
    auto* sink = new orlet::OlLogSinkImpl([](orlet::OlLogLevel, const char* text) {
        if (windowReadyFrame().load() == 0 && std::strstr(text, "InitialScreenSize:") != nullptr) {
            windowReadyFrame().store(static_cast<long long>(dravel::fw::platform::rootFrameCounter()) + 1);
        }
        // The boot's first state change is logged by the root's update on
        // the main thread, outside every listener walk: the root's own
        // listener may be added there.
        // The stand-ins take their places there too, before any of them is built.
        static bool standInsPlaced = false;
        if (!standInsPlaced && std::strstr(text, "** state [") != nullptr) {
            standInsPlaced = true;
            if (auto* root = dravel::fw::frame::mainFrameInstance()) {
                for (const dravel::fw::frame::SubFrameKind kind : standInKinds()) {
                    root->setSubFrameFactory(kind, [kind] { return new dravel::fw::frame::ScriptedSubFrame(kind); });
                }
            }
        }
        if (ProbeApplication* stepper = bootStepper();
            stepper != nullptr && std::strstr(text, "** state [") != nullptr) {
            bootStepper() = nullptr;
            stepper->runStepsOnRoot();
        }
        const std::vector<std::string>& texts = watchedLogTexts();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (std::strstr(text, texts[i].c_str()) != nullptr) {
                watchedLogSeen()[i].store(true);
            }
        }
    });
    if (!orlet::OlLogger::getSlots().add(sink)) {
        delete sink;
    }
}

void ProbeApplication::onStart()
{
    Application::onStart();
    if (options_.windowWidth > 0 && !resizeWindow(options_.windowWidth, options_.windowHeight)) {
        std::fprintf(stderr, "boot_probe: no window to resize\n");
    }
    auto* root = dravel::fw::frame::mainFrameInstance();
    if (listening_ || options_.captureFile.empty() || root == nullptr) {
        return;
    }
    capture_ = std::fopen(options_.captureFile.c_str(), "w");
    if (capture_ == nullptr) {
        std::perror(options_.captureFile.c_str());
        return;
    }
    // The root frame outlives this listener's use: it is removed with the
    // frame at exit.
    root->addInputListener(
        root->updateListeners(), [this](float) { captureDebugText(); }, kCapturePriority, true);
    listening_ = true;
}

ProbeApplication*& ProbeApplication::bootStepper()
{
    static ProbeApplication* stepper = nullptr;
    return stepper;
}

void ProbeApplication::runStepsOnRoot()
{
    // The game's start, which sizes the window otherwise, comes too late.
    if (options_.windowWidth > 0 && !resizeWindow(options_.windowWidth, options_.windowHeight)) {
        std::fprintf(stderr, "boot_probe: no window to resize\n");
    }
    if (auto* root = dravel::fw::frame::mainFrameInstance()) {
        root->addInputListener(
            root->updateListeners(), [this](float) { runSteps(); }, kCapturePriority, true);
    }
}

void ProbeApplication::captureDebugText()
{
    // Taking the lines empties only their record; the picture still shows them.
    const std::vector<std::string> lines = dravel::fw::debug::DebugString::takeFrameLines();
    const long long age = windowAgeFrames();
    for (const std::string& line : lines) {
        std::fprintf(capture_, "%lld %s\n", age, line.c_str());
    }
    std::fflush(capture_);
}

int ProbeApplication::onInitialize()
{
    countFrame();
    return Application::onInitialize();
}

int ProbeApplication::onUpdate(float /*dt*/)
{
    traceFrame();
    traceMemory();
    countFrame();
    if (!options_.bootSteps) {
        runSteps();
    }
    awaitScenarioFiles();
    awaitScenarioPictures();
    enterScene();
    const int result = Application::onUpdate(kFrameStep);
    traceScenes();
    return result;
}

int ProbeApplication::onTerminate()
{
    const int result = Application::onTerminate();
    traceScenes();
    // A run closed by its frame or time bound, or from outside, before its
    // steps were through says so: what it was to show never came.
    if (stepIndex_ < options_.steps.size()) {
        std::printf("steps unfinished: %zu of %zu ran\n", stepIndex_, options_.steps.size());
        std::fflush(stdout);
    }
    return result;
}

void ProbeApplication::enterScene()
{
    mirel::app::frame::MainFrame* frame = gameFrame();
    // Before the game frame's first update, which would run its boot.
    if (options_.scene < 0 || frame == nullptr || !frame->isInitialized() || frame->updateCount() != 0) {
        return;
    }
    frame->enterScene(options_.scene);
}

void ProbeApplication::traceScenes()
{
    const mirel::app::frame::MainFrame* frame = gameFrame();
    if (!options_.trace.scenes || frame == nullptr || frame->updateCount() == tracedUpdates_) {
        return;
    }
    tracedUpdates_ = frame->updateCount();
    std::string line = "update " + std::to_string(tracedUpdates_) + ":";
    for (const std::int32_t state : frame->sceneTrail()) {
        line += " " + std::to_string(state);
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void ProbeApplication::traceFrame() const
{
    if (!options_.trace.frames) {
        return;
    }
    // clock() counts the CPU time of every thread of the process.
    const long long cpuUs = static_cast<long long>(std::clock()) * 1000000LL / CLOCKS_PER_SEC;
    std::printf("frame %lld %lld\n", static_cast<long long>(dravel::fw::time::steadyNowNs() / 1000), cpuUs);
    std::fflush(stdout);
}

void ProbeApplication::traceMemory()
{
    if (!options_.trace.memory) {
        return;
    }
    // The view became the title in the last update, whose frame has been
    // drawn since.
    const bool shown = viewShown("title");
    if (shown && !titleShown_) {
        ++titleVisits_;
        std::printf("%s\n", memoryLine(titleVisits_, dravel::fw::platform::rootFrameCounter()).c_str());
        std::fflush(stdout);
    }
    titleShown_ = shown;
}

// Also while the game frame starts up, so a start-up that never ends is
// closed as well.
void ProbeApplication::countFrame()
{
    ++framesRun_;
    const bool old =
        options_.closeAfterSeconds > 0.0 && static_cast<double>(ageMs()) >= options_.closeAfterSeconds * 1000.0;
    if (old || (options_.frames > 0 && framesRun_ >= options_.frames) || (options_.until && holds(*options_.until))) {
        requestClose();
    }
}

void ProbeApplication::requestClose()
{
    if (closeRequested_) {
        return;
    }
    // The same path as the window manager's close button.
    if (auto* host = dravel::fw::platform::activeHost()) {
        host->requestClose();
    }
    closeRequested_ = true;
}

} // namespace boot_probe
