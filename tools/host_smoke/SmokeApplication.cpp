/*
 * Wraps the game's per-frame update with the smoke run's controls, then hands over to the base
 * update, whose result it returns. The pad state is copied on each update, so the last copy can
 * still be read after the run.
 */
#include "SmokeApplication.h"

#include "dravel/fw/input/Input.h"
#include "dravel/fw/platform/Host.h"
#include "dravel/fw/platform/ProcessEntry.h"
#include "orlet/OlCrashHandler.h"

namespace host_smoke {

SmokeApplication::SmokeApplication(const Options& options) : options_(options) {}

int SmokeApplication::onUpdate(float dt)
{
    if (options_.crash) {
        orlet::OlCrashHandler::triggerCrash();
    }
    if (auto* input = dravel::fw::input::Input::getInstance()) {
        const auto& pad = input->pad();
        pad_ = {pad.joystickIndex(), pad.productId(), pad.rawLayout(), pad.padType(), pad.onMask()};
    }
    elapsed_ += dt;
    // `closeRequested_` limits this to one pass, as updates may continue afterwards.
    if (options_.runSeconds > 0.0 && elapsed_ >= options_.runSeconds && !closeRequested_) {
        // The same path as the window manager's close button.
        if (auto* host = dravel::fw::platform::activeHost()) {
            host->requestClose();
        }
        closeRequested_ = true;
    }
    return Application::onUpdate(dt);
}

} // namespace host_smoke
