#include "ProbeApplication.h"

#include <cstring>

#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/platform/Host.h"
#include "dravel/fw/platform/ProcessEntry.h"
#include "dravel/fw/time/SteadyClock.h"
#include "orlet/OlLogger.h"

namespace boot_probe {
namespace {

// After every other listener of the update.
constexpr int32_t kCapturePriority = 1000;

} // namespace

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

void ProbeApplication::watchForWindow()
{
    // The host logs the screen size once the window and its GL objects are
    // made; the boot is timed from there.
    auto* sink = new orlet::OlLogSinkImpl([](orlet::OlLogLevel, const char* text) {
        if (windowReadyNs().load() == 0 && std::strstr(text, "InitialScreenSize:") != nullptr) {
            windowReadyNs().store(dravel::fw::time::steadyNowNs());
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

int ProbeApplication::onUpdate(float dt)
{
    if (options_.closeAfterSeconds > 0.0 && !closeRequested_ &&
        static_cast<double>(ageMs()) >= options_.closeAfterSeconds * 1000.0) {
        // The same path as the window manager's close button.
        if (auto* host = dravel::fw::platform::activeHost()) {
            host->requestClose();
        }
        closeRequested_ = true;
    }
    return Application::onUpdate(dt);
}

} // namespace boot_probe
