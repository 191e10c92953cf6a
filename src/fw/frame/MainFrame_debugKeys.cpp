// The engine's debug function keys, served on a key press while debug mode
// is on: screenshot, configuration reload, debug display, frame rate, pause
// and single step, dropping the waiting and networking requests, the speed
// rate and the reload of the view services' configurations.
#include "dravel/fw/input/Keys.h"

#include <string>

#include "dravel/fw/config/DravelConfig.h"
#include "fw/frame/MainFrame_local.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::frame {
namespace {

constexpr int kShiftControl = input::kModShift | input::kModControl;
constexpr int kSpeedCount = static_cast<int>(MainFrameLocal::kSpeedRates.size());
constexpr int kFrameRateCount = static_cast<int>(MainFrameLocal::kTargetFrameRates.size());
constexpr const char* kScreenshotKey = "screenshot_filename";

void reloadViewConfigs()
{
    view::System* views = view::System::getInstance();
    if (views == nullptr) {
        return;
    }
    // A reload may end a Service (its views' commands); walk a copy.
    const std::vector<std::shared_ptr<view::Service>> services = views->services();
    for (const auto& service : services) {
        orlet::OlLogger::debug("[tvnview(%s)] Config file %s reloaded.", service->name().c_str(),
                               service->sourcePath().c_str());
        service->reload();
    }
}

} // namespace

void MainFrameLocal::handleFunctionKey(int key, int modifiers)
{
    if (modifiers == kShiftControl) {
        if (key == input::kKeyPageUp) {
            speedIndex_ = (speedIndex_ + 1) % kSpeedCount;
        } else if (key == input::kKeyPageDown) {
            speedIndex_ = (speedIndex_ + kSpeedCount - 1) % kSpeedCount;
        } else {
            return;
        }
        speedRate_ = kSpeedRates[static_cast<std::size_t>(speedIndex_)];
        return;
    }
    if (modifiers == input::kModShift) {
        if (key == input::kKeyF5) {
            reloadViewConfigs();
        }
        return;
    }
    if (modifiers != 0) {
        return;
    }
    switch (key) {
    case input::kKeyPrintScreen:
    case input::kKeyF13:
        // The name is taken only as a bare file name inside the data
        // directory's screenshot folder; requestScreenshot refuses (and logs)
        // anything else.
        if (util::DravelConfig::hasValue(kScreenshotKey) && !util::DravelConfig::isValueEmpty(kScreenshotKey)) {
            requestScreenshot(util::DravelConfig::getString(kScreenshotKey, ""));
        }
        break;
    case input::kKeyF6:
        util::DravelConfig::reload();
        onConfigReloaded();
        // The engine's view definition is part of its configuration.
        if (viewService_ != nullptr) {
            viewService_->reload();
        }
        orlet::OlLogger::debug("dravel.config reloaded.");
        break;
    case input::kKeyF7:
        stepDebugDisplayMode();
        break;
    case input::kKeyF8:
        frameRateMode_ = (frameRateMode_ + 1) % kFrameRateCount;
        targetFps_ = kTargetFrameRates[static_cast<std::size_t>(frameRateMode_)];
        break;
    case input::kKeyF9:
        paused_ = !isPaused();
        break;
    case input::kKeyF10:
        // Runs one update, whose end pauses the frame again.
        paused_ = false;
        pauseRequested_ = true;
        break;
    case input::kKeyF11:
        clearWaiting();
        clearNetworking();
        break;
    default:
        break;
    }
}

void MainFrameLocal::stepDebugDisplayMode()
{
    dispDebugMode_ = static_cast<uint8_t>((dispDebugMode_ + 1 + kDispDebugModeCount) % kDispDebugModeCount);
    setDispDebugMode(dispDebugMode_ == 1);
}

} // namespace dravel::fw::frame
