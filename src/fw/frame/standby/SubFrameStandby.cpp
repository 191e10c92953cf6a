/*
 * Walks the first boot stage through three resumable step machines, for initialising, updating and
 * terminating. Each keeps its place in a member and returns 0 until its last step is passed, so
 * the caller has to call again. The update checks the machine's levels, waits for the store
 * sign-in and gets a user id from the file or from a discovery query. The host must have that id
 * before the start-up block passes it on; the debug bridge follows. Both dialogs share one menu
 * id, since only one is waited for at a time.
 */
#include "fw/frame/standby/SubFrameStandby.h"

#include <ctime>

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/debug/R2velManager.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/StringUtil.h"
#include "fw/frame/standby/StandbyHost.h"
#include "fw/frame/standby/StandbyUserId.h"
#include "orlet/OlLogger.h"
#include "purchase/Client.h"
#include "purchase/Entry.h"
#include "tvn/gui/GuiManager.h"

namespace dravel::fw::frame::standby {
namespace {

// The update table's steps.
enum StandbyStep : std::int8_t {
    // step_ starts at 0, so this value decides where the update begins.
    kLowSpecCheck = 0,
    kLowSpecWait = 1,
    kSignIn = 2,
    kSignInWait = 3,
    kReadUserId = 4,
    kSetupQuery = 5,
    kQuery = 6,
    // Entered only after a successful query; an offline boot or an id found in the file goes
    // straight to kStartUp.
    kCloseQuery = 7,
    // Leads back to kQuery, so the numbers are not the order in which the steps run.
    kErrorWait = 8,
    kStartUp = 9,
    kStartBridge = 10,
    kConnectBridge = 11,
    kHandBackDiscovery = 12,
    kDone = 13,
};

constexpr const char* kDialogLayouts[] = {"dialog"};
constexpr StandbyHost::Colour kWaitingClearColour = {0.2f, 0.2f, 0.6f, 1.0f};
constexpr StandbyHost::Colour kDefaultClearColour = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr std::array<float, 4> kWaitingLogColour = {1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

int SubFrameStandby::onInitialize()
{
    for (;;) {
        switch (initstep_) {
        case 0: {
            // A host handed to the constructor is kept; otherwise the lookup is repeated on each
            // call until it finds one.
            if (host_ == nullptr) {
                host_ = rootStandbyHost(*this);
            }
            if (host_ == nullptr) {
                return 0;
            }
            util::DravelConfig::setAppSectionName(host_->applicationName());
            uncoverScreen();
            if (host_->systemGuiManager() != nullptr) {
                setupSystemGui();
            }
            // stepReadUserId and stepQuery share this path, so an id is looked for where an
            // earlier run wrote it.
            uidpath_ = StringUtil::ensureUtf8(host_->dataDirectory()) + "/.uid";
            dialogLayout_ = StringUtil::ensureUtf8(host_->dataDirectory()) + "/.dravel/gui/frame/dialog.xml";
            initstep_ = 1;
            break;
        }
        case 1:
            // Zero and negative results alike become 0 for the caller, and the next call resumes
            // here without repeating case 0.
            if (menu::MenuApi::initialize() <= 0) {
                return 0;
            }
            if (tvn::gui::GuiManager* gui = host_->systemGuiManager()) {
                // The GUI is given this object's address, which onTerminate takes back.
                gui->setBehavior(this);
                // A data folder without the system layouts still boots; its
                // dialogs then never show.
                if (util::FileUtil::exists(dialogLayout_)) {
                    // The count has to match the length of kDialogLayouts.
                    loadMenus(kDialogLayouts, 1);
                } else {
                    orlet::OlLogger::warn("<SubFrameStandby::onInitialize> no system layout %s", dialogLayout_.c_str());
                }
            }
            initstep_ = 2;
            break;
        default:
            return 1;
        }
    }
}

int SubFrameStandby::onUpdate(float dt)
{
    // The system dialogs live for the whole sub-frame.
    menu::MenuApi::update(dt);
    // Waiting steps leave this at 0; only the default branch of runStep raises it to 1.
    int result = 0;
    for (;;) {
        // laststep_ starts at 255, which is no step's number, so the first step is printed too. A
        // step that waits over many frames is printed once.
        if (static_cast<std::uint8_t>(step_) != laststep_) {
            debugPrint("standby step %d\n", step_);
            laststep_ = static_cast<std::uint8_t>(step_);
        }
        if (!runStep(dt, result)) {
            return result;
        }
    }
}

bool SubFrameStandby::runStep(float dt, int& result)
{
    switch (step_) {
    case kLowSpecCheck:
        // One level is enough: a CPU level of 0x7FFF opens the dialog even when the memory level
        // is 0.
        if (host_->cpuLevel() >= kLowSpecLevel || host_->memoryLevel() >= kLowSpecLevel) {
            menuid_ = menu::MenuApi::openOk(menu::MenuApi::findMessage("msg_lowspec"));
            step_ = kLowSpecWait;
            // The answer is first looked for in the next update, after MenuApi::update has run
            // again.
            return false;
        }
        step_ = kSignIn;
        return true;
    case kLowSpecWait:
        if (!takeDialogAnswer()) {
            return false;
        }
        step_ = kSignIn;
        return true;
    case kSignIn:
        signInWaited_ = 0.0f;
        // With no store client to sign in to, the wait is skipped altogether.
        step_ = host_->requestStoreSignIn() ? kSignInWait : kReadUserId;
        return true;
    case kSignInWait:
        return stepSignIn(dt);
    case kReadUserId:
        return stepReadUserId();
    case kSetupQuery:
        // Done once per query sequence: a retry after an error returns to kQuery, not here.
        host_->setupConductor(*this);
        step_ = kQuery;
        return true;
    case kQuery:
        return stepQuery(result);
    case kCloseQuery:
        host_->closeConductor();
        step_ = kStartUp;
        return true;
    case kErrorWait:
        if (!takeDialogAnswer()) {
            return false;
        }
        step_ = kQuery;
        return true;
    case kStartUp:
        runStartUpBlock();
        step_ = kStartBridge;
        return true;
    case kStartBridge:
        // Only a result of 0 holds the boot here until the next frame. Without a bridge, or with
        // any other result, it goes on.
        if (debug::R2velManager* bridge = debug::R2velManager::getInstance();
            bridge != nullptr && bridge->startThreads() == 0) {
            return false;
        }
        step_ = kConnectBridge;
        return true;
    case kConnectBridge:
        return stepConnectBridge();
    case kHandBackDiscovery:
        host_->handConductorToVersionChecker();
        step_ = kDone;
        return true;
    default:
        // step_ no longer changes here, so further updates keep answering 1.
        result = 1;
        return false;
    }
}

bool SubFrameStandby::stepSignIn(float dt)
{
    if (!host_->isStoreSignInPending()) {
        step_ = kReadUserId;
        return true;
    }
    // The wait begins in the same update as the request, so that frame's dt counts too. With a dt
    // of 0.5 the sum reaches 5.0 in the tenth update, which is no longer below the limit, and the
    // boot goes on.
    signInWaited_ += dt;
    if (signInWaited_ < kSignInTimeoutSeconds) {
        return false;
    }
    orlet::OlLogger::warn("<SubFrameStandby::onUpdate> the store sign-in did not end within %g s: going on",
                          static_cast<double>(kSignInTimeoutSeconds));
    step_ = kReadUserId;
    return true;
}

bool SubFrameStandby::stepReadUserId()
{
    // The offline application neither reads an id nor asks for one.
    if (host_->isOfflineApplication()) {
        step_ = kStartUp;
        return true;
    }
    if (const std::optional<std::uint64_t> id = readUserIdFile(uidpath_)) {
        host_->setUserId(*id);
        step_ = kStartUp;
    } else {
        step_ = kSetupQuery;
    }
    return true;
}

bool SubFrameStandby::stepQuery(int& result)
{
    const int answer = host_->queryConductor(kQueryCode, answer_);
    // step_ stays at kQuery, so the same query is polled again in the next frame.
    if (answer == 0) {
        result = 0;
        return false;
    }
    if (answer < 0) {
        const std::int32_t code = util::ErrorCode::normalizeServerError(answer);
        menuid_ = menu::MenuApi::openOkError(code, code);
        step_ = kErrorWait;
        // The retry waits for the next frame: a service that fails at once
        // must not be asked again and again within one update (headless
        // runs close the dialog at once).
        return false;
    }
    // The time is taken when the answer arrives. An answer that begins with no digit counts as
    // number 0 and still makes an id.
    const std::uint64_t id = makeUserId(answer_, static_cast<std::int64_t>(std::time(nullptr)));
    const std::int32_t ret = writeUserIdFile(uidpath_, id);
    // The id serves this run anyway; the next start asks again.
    DRAVEL_ASSERT(ret >= 0);
    host_->setUserId(id);
    step_ = kCloseQuery;
    return true;
}

void SubFrameStandby::runStartUpBlock()
{
    const bool offline = host_->isOfflineApplication();
    if (!offline) {
        // The id was set by stepReadUserId or stepQuery. Offline neither sets one, so there is
        // nothing to pass on.
        host_->setOnlineUserId(host_->userId());
    }
    host_->startServerClientLibrary();
    if (offline) {
        purchase::offerProductConfigPath(StringUtil::ensureUtf8(host_->dataDirectory()) + "/root/product.conf");
    }
    const bool debugLog = host_->debugLogPrintf();
    purchase::Client::instance().clock().setLogEnabled(debugLog);
    if (tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance()) {
        sound->enableDebugLog(debugLog);
    }
    serial_ = util::DravelConfig::getString("r2vel_serial", "");
    hostname_ = util::DravelConfig::getString("r2vel_hostname", "");
    // Both values are needed: a serial with an empty host name does not make the boot wait. The
    // flag also steers stepConnectBridge and the colour reset in onTerminate.
    waitdebugtool_ = !serial_.empty() && !hostname_.empty();
    if (waitdebugtool_) {
        if (tvn::gui::GuiManager* gui = host_->systemGuiManager()) {
            gui->setLogEnabled(true);
            gui->log(kWaitingLogColour, "waiting r2vel <-> DBT");
        }
        // A blue screen shows while the bridge connects.
        host_->setClearColour(kWaitingClearColour);
    }
}

bool SubFrameStandby::stepConnectBridge()
{
    debug::R2velManager* bridge = debug::R2velManager::getInstance();
    if (bridge != nullptr) {
        if (waitdebugtool_) {
            // Waiting for the desktop tool is what the configuration asks.
            if (bridge->connect(hostname_.c_str(), serial_.c_str()) == 0) {
                return false;
            }
        } else {
            // Tried once without waiting; the result does not hold up the boot.
            bridge->connect(hostname_.c_str(), serial_.c_str());
        }
    }
    step_ = kHandBackDiscovery;
    return true;
}

bool SubFrameStandby::takeDialogAnswer()
{
    // A headless run skips the check and closes the dialog at once, as nobody is there to press
    // its button.
    if (!host_->isHeadless()) {
        bool open = false;
        for (const menu::MenuObject* menu : menu::MenuApi::openMenus()) {
            open |= menu->id == menuid_;
        }
        // The dialog has to be among the open menus and have a result of 0 or more; a negative
        // result counts as not yet answered.
        if (!open || menu::MenuApi::getResult(menuid_) < 0) {
            return false;
        }
    }
    menu::MenuApi::closeMenu(menuid_);
    menuid_ = 0;
    return true;
}

int SubFrameStandby::onTerminate()
{
    for (;;) {
        switch (termstep_) {
        case 0:
            coverScreen();
            termstep_ = 1;
            break;
        case 1:
            // Polled like initialize: the layouts are unloaded only after the menus report their
            // end.
            if (menu::MenuApi::terminate() <= 0) {
                return 0;
            }
            unloadMenus();
            termstep_ = 2;
            break;
        case 2:
            if (tvn::gui::GuiManager* gui = host_->systemGuiManager()) {
                // Without this the GUI would keep the address of a sub-frame that may be destroyed
                // next.
                gui->setBehavior(nullptr);
                gui->reset();
            }
            // Undoes the waiting colour of runStartUpBlock; a boot that did not set it leaves the
            // clear colour alone.
            if (waitdebugtool_) {
                host_->setClearColour(kDefaultClearColour);
            }
            termstep_ = 3;
            break;
        default:
            return 1;
        }
    }
}

} // namespace dravel::fw::frame::standby
