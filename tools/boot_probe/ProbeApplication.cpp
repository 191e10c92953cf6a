#include "ProbeApplication.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/platform/Host.h"
#include "dravel/fw/platform/ProcessEntry.h"
#include "dravel/fw/time/SteadyClock.h"
#include "game/app/frame/MainFrame.h"
#include "orlet/OlLogger.h"

namespace boot_probe {
namespace {

// After every other listener of the update.
constexpr int32_t kCapturePriority = 1000;

constexpr std::string_view kUntilReady = "ready";
constexpr std::string_view kUntilLog = "log:";

} // namespace

bool isUntilCondition(const std::string& condition)
{
    return condition == kUntilReady || (condition.starts_with(kUntilLog) && condition.size() > kUntilLog.size());
}

ProbeApplication::ProbeApplication(const Options& options, ProbeClock::time_point start)
    : options_(options), start_(start)
{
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

long long ProbeApplication::windowAgeMs()
{
    const long long readyNs = windowReadyNs().load();
    if (readyNs == 0) {
        return -1;
    }
    return (dravel::fw::time::steadyNowNs() - readyNs) / 1000000;
}

std::atomic<long long>& ProbeApplication::windowReadyNs()
{
    static std::atomic<long long> readyNs{0};
    return readyNs;
}

std::atomic<bool>& ProbeApplication::untilLogSeen()
{
    static std::atomic<bool> seen{false};
    return seen;
}

void ProbeApplication::watchForWindow(const std::string& until)
{
    // Set once, before the sink can run.
    static std::string logText;
    logText = until.starts_with(kUntilLog) ? until.substr(kUntilLog.size()) : std::string();
    // The host logs the screen size once the window and its GL objects are
    // made; the boot is timed from there.
    auto* sink = new orlet::OlLogSinkImpl([](orlet::OlLogLevel, const char* text) {
        if (windowReadyNs().load() == 0 && std::strstr(text, "InitialScreenSize:") != nullptr) {
            windowReadyNs().store(dravel::fw::time::steadyNowNs());
        }
        if (!logText.empty() && std::strstr(text, logText.c_str()) != nullptr) {
            untilLogSeen().store(true);
        }
    });
    if (!orlet::OlLogger::getSlots().add(sink)) {
        delete sink;
    }
}

void ProbeApplication::onStart()
{
    Application::onStart();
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

void ProbeApplication::captureDebugText()
{
    // Taking the lines empties the frame's text; they are printed again so
    // that the picture still shows them.
    const std::vector<std::string> lines = dravel::fw::debug::DebugString::takeFrameLines();
    const long long age = windowAgeMs();
    for (const std::string& line : lines) {
        std::fprintf(capture_, "%lld %s\n", age, line.c_str());
        dravel::fw::debug::DebugString::printf("%s", line.c_str());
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
    countFrame();
    const int result = Application::onUpdate(kFrameStep);
    traceScenes();
    return result;
}

int ProbeApplication::onTerminate()
{
    const int result = Application::onTerminate();
    traceScenes();
    return result;
}

void ProbeApplication::traceScenes()
{
    const mirel::app::frame::MainFrame* frame = gameFrame();
    if (!options_.traceScenes || frame == nullptr || frame->updateCount() == tracedUpdates_) {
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

// Also while the game frame starts up, so a start-up that never ends is
// closed as well.
void ProbeApplication::countFrame()
{
    ++framesRun_;
    const bool old =
        options_.closeAfterSeconds > 0.0 && static_cast<double>(ageMs()) >= options_.closeAfterSeconds * 1000.0;
    if (old || (options_.frames > 0 && framesRun_ >= options_.frames) || untilMet()) {
        requestClose();
    }
}

bool ProbeApplication::untilMet() const
{
    if (options_.until == kUntilReady) {
        return isGameReady();
    }
    return !options_.until.empty() && untilLogSeen().load();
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
