// The boot states: standby, the debug top (with the debug menu only), logo,
// OBB download and mount, patch, account login and the application, each
// driven by its sub-frame runner. A state that changes runs the next one in
// the same update, so a chain of instant transitions completes in one call.
#include "fw/frame/MainFrame_local.h"

#include "fw/frame/SystemMarks.h"
#include "fw/frame/debugtop/SubFrameDebugTop.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/vfx/VfxManager.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::frame {
namespace {

enum BootState : int {
    kStandby = 0,
    kDebugTop = 1,
    kLogo = 2,
    kDownloadObb = 3,
    kWaitMountStart = 4,
    kWaitMountFinish = 5,
    kPatch = 6,
    kApplication = 7,
    kGeTest = 8,
    kPadConfig = 9,
    kKuvLogin = 10,
    kAccountLogin = 11,
};

constexpr const char* kBootStateNames[] = {
    "DEBUG-STANDBY",
    "DEBUG-TOP",
    "DEBUG-LOGO",
    "DEBUG-DL-OBB",
    "DEBUG-DL-OBB-WAIT-MOUNT",
    "DEBUG-DL-OBB-WAIT-MOUNT2",
    "DEBUG-PATCH",
    "DEBUG-APPLICATION",
    "DEBUG-GE-TEST",
    "DEBUG-GAME-PAD-CONFIG",
    "DEBUG-KUV-LOGIN",
    "DEBUG-ACCOUNT-LOGIN",
};

// The patch sub-frame's answer that the data is current.
constexpr int kPatchDone = 1;

} // namespace

const char* MainFrameLocal::bootStateName(int state)
{
    constexpr int count = static_cast<int>(std::size(kBootStateNames));
    return state >= 0 && state < count ? kBootStateNames[state] : "";
}

namespace {

// What the debug top's results do: the server environment, the two debug
// switches, and whether the language follows the menu's choice.
struct DebugTopChoice {
    const char* serverEnvironment;
    bool debug;
    bool takeLanguage;
};

bool debugTopChoice(int result, DebugTopChoice& choice)
{
    switch (result) {
    case 1:
        return true; // start as configured
    case 2:
        choice = {"dev", true, false};
        return true;
    case 3:
        choice = {"dev", false, false};
        return true;
    case 4:
        choice = {"dev", false, true};
        return true;
    case 5:
        choice = {"qa", true, false};
        return true;
    case 6:
        choice = {"plan", true, false};
        return true;
    case 7:
        choice = {"stg", false, false};
        return true;
    case 8:
        choice = {"rel", false, false};
        return true;
    default:
        return false;
    }
}

} // namespace

int MainFrameLocal::runBootStates(float step)
{
    const double dt = step;
    // A close between two sub-frames (or while the mount is awaited) has
    // nothing to wind down.
    if (exitRequested_ && child_ == nullptr && runState_ == 0) {
        return 1;
    }
    for (;;) {
        const int state = bootState_;
        int result = 0;
        switch (state) {
        case kStandby:
            result = runSubFrameStandby(dt);
            if (result > 0) {
                bootState_ = kDebugTop;
            }
            break;
        case kDebugTop: {
            if (dispDebugMenu_) {
                // The choice is read while the menu exists: the runner deletes
                // it in the same call that reports its result.
                if (auto* top = dynamic_cast<debugtop::SubFrameDebugTop*>(child_)) {
                    debugTopLanguage_ = top->selectedLanguage();
                }
                result = runSubFrameDebugTop(dt);
            } else {
                result = 1;
            }
            if (result <= 0) {
                break;
            }
            DebugTopChoice choice{nullptr, false, false};
            if (result == 9) {
                bootState_ = kPadConfig;
            } else if (result == 10) {
                bootState_ = kGeTest;
            } else if (result == 8 && serverClient().isOfflineApplication()) {
                // An offline-only build cannot start against the release
                // servers: the menu is shown again.
            } else if (debugTopChoice(result, choice)) {
                if (choice.serverEnvironment != nullptr) {
                    serverenv_ = choice.serverEnvironment;
                    dispDebugString_ = choice.debug;
                    debugMode_ = choice.debug;
                    setDispDebugString(choice.debug);
                    setDebugMode(choice.debug);
                    if (choice.takeLanguage) {
                        languageIndex_ = debugTopLanguage_;
                    }
                }
                updateReleaseFlag();
                buildVersionText();
                printServerInfo();
                bootState_ = kLogo;
            }
            break;
        }
        case kLogo:
            result = runSubFrameLogo(dt);
            if (result > 0) {
                input::Input* input = input::Input::getInstance();
                if (input != nullptr && input->isPadPresent()) {
                    input->pad().setPadType(input::GamePad::kStoredPadType);
                }
                bootState_ = kDownloadObb;
            }
            break;
        case kDownloadObb:
            result = runSubFrameDownloadObb(dt);
            if (result > 0) {
                bootLogo_->start();
                mountStarted_ = true;
                mountFinished_ = false;
                startObbMountThread();
                bootState_ = kWaitMountStart;
            }
            break;
        case kWaitMountStart:
            // The boot logo shows while the storage mounts; headless runs
            // do not wait for it.
            if (headless_ || bootLogo_->isDone()) {
                // A waiting request that does not block input: the mark shows
                // while the player may still act.
                pushWaiting(false);
                bootState_ = kWaitMountFinish;
            }
            break;
        case kWaitMountFinish:
            if (mountFinished_) {
                joinObbMountThread();
                if (systemMarks_.pending(MarkKind::kWaiting) > 0) {
                    clearWaiting();
                }
                if (auto* vfx = vfx::VfxManager::getInstance()) {
                    vfx->setFadeInEnabled(true);
                }
                bootState_ = kPatch;
            }
            break;
        case kPatch:
            result = runSubFramePatch(dt);
            if (result == kPatchDone) {
                bootState_ = kAccountLogin;
            }
            break;
        case kApplication:
            result = runSubFrameApplication(dt);
            if (result > 0) {
                // A game result, reboot code or restart starts the game again
                // from the patch check; the game's quit reaches this frame as
                // its end request instead.
                bootState_ = kPatch;
            }
            break;
        case kGeTest:
            result = runSubFrameGeTest(dt);
            if (result > 0) {
                bootState_ = kDebugTop;
            }
            break;
        case kPadConfig:
            result = runSubFramePadConfig(dt);
            if (result > 0) {
                bootState_ = kDebugTop;
            }
            break;
        case kKuvLogin:
            result = runSubFrameKuvLogin(dt);
            if (result > 0) {
                bootState_ = kApplication;
            }
            break;
        case kAccountLogin:
            result = runSubFrameAccount(dt);
            if (result > 0) {
                bootState_ = kApplication;
            }
            break;
        default:
            return 0;
        }
        if (result == kCancelled) {
            // The root was asked to end and the runner has wound the
            // sub-frame down: a normal end.
            return 1;
        }
        if (result < 0) {
            orlet::OlLogger::error("<MainFrame::onUpdate> %s ended with %d", bootStateName(state), result);
            result_ = result;
            return result;
        }
        if (bootState_ == state) {
            return 0;
        }
        // The boot's road, for the log's readers (a headless run's line).
        debugPrint("** state [%s] version [%s]\n", bootStateName(bootState_), versionText_.c_str());
    }
}

} // namespace dravel::fw::frame
