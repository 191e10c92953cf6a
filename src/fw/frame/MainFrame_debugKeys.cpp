// The engine's debug function keys, served on a key press while debug mode
// is on: screenshot, configuration reload, debug display, frame rate, pause
// and single step, dropping the waiting and networking requests, the speed
// rate and the reload of the view services' configurations.
#include <GLFW/glfw3.h>

#include <string>

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "dravel/fw/view/ViewSystem.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::frame {
namespace {

constexpr int kShiftControl = GLFW_MOD_SHIFT | GLFW_MOD_CONTROL;
constexpr int kSpeedCount = static_cast<int>(MainFrame::kSpeedRates.size());
constexpr int kFrameRateCount = static_cast<int>(MainFrame::kTargetFrameRates.size());
constexpr const char* kScreenshotKey = "screenshot_filename";

void reloadViewConfigs()
{
    view::System* views = view::System::getInstance();
    if (views == nullptr) {
        return;
    }
    for (const auto& service : views->services()) {
        orlet::OlLogger::debug("[tvnview(%s)] Config file %s reloaded.", service->name().c_str(),
                               service->configPath().c_str());
        service->reloadConfig();
    }
}

} // namespace

void MainFrame::handleFunctionKey(int key, int modifiers)
{
    if (modifiers == kShiftControl) {
        if (key == GLFW_KEY_PAGE_UP) {
            speedIndex_ = (speedIndex_ + 1) % kSpeedCount;
        } else if (key == GLFW_KEY_PAGE_DOWN) {
            speedIndex_ = (speedIndex_ + kSpeedCount - 1) % kSpeedCount;
        } else {
            return;
        }
        speedRate_ = kSpeedRates[static_cast<std::size_t>(speedIndex_)];
        return;
    }
    if (modifiers == GLFW_MOD_SHIFT) {
        if (key == GLFW_KEY_F5) {
            reloadViewConfigs();
        }
        return;
    }
    if (modifiers != 0) {
        return;
    }
    switch (key) {
    case GLFW_KEY_PRINT_SCREEN:
    case GLFW_KEY_F13:
        // The name is taken only as a bare file name inside the data
        // directory's screenshot folder; requestScreenshot refuses (and logs)
        // anything else.
        if (util::DravelConfig::hasValue(kScreenshotKey) && !util::DravelConfig::isValueEmpty(kScreenshotKey)) {
            requestScreenshot(util::DravelConfig::getString(kScreenshotKey, ""));
        }
        break;
    case GLFW_KEY_F6:
        util::DravelConfig::reload();
        onConfigReloaded();
        orlet::OlLogger::debug("dravel.config reloaded.");
        break;
    case GLFW_KEY_F7:
        dispDebugMode_ = static_cast<uint8_t>((dispDebugMode_ + 1) % kDispDebugModeCount);
        setDispDebugMode(dispDebugMode_ == 1);
        break;
    case GLFW_KEY_F8:
        frameRateMode_ = (frameRateMode_ + 1) % kFrameRateCount;
        targetFps_ = kTargetFrameRates[static_cast<std::size_t>(frameRateMode_)];
        break;
    case GLFW_KEY_F9:
        paused_ = !isPaused();
        break;
    case GLFW_KEY_F10:
        // Runs one update, whose end pauses the frame again.
        paused_ = false;
        pauseRequested_ = true;
        break;
    case GLFW_KEY_F11:
        clearWaiting();
        clearNetworking();
        break;
    default:
        break;
    }
}

} // namespace dravel::fw::frame
