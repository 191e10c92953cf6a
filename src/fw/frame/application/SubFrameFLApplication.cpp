/*
 * Runs the game object inside the engine's frame chain, from loading through updates to leaving
 * and teardown. onInitialize registers a server manager and starts the game; each onUpdate then
 * steps dialogs, the game and the runtime, and the first non-zero result ends that frame's work
 * and is returned. pollLeave may hold a quit back for a last cloud save, and onTerminate disposes
 * of the runtime before the game. Loading, leaving and teardown are resumable: they return 0 while
 * unfinished and continue from a saved step.
 */
#include "fw/frame/application/SubFrameFLApplication.h"

#include <memory>
#include <utility>

#include "dravel/fw/frame/FlRuntime.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/net/SimpleHttpManager.h"
#include "dravel/fw/server/GameServerManager.h"
#include "dravel/fw/online/KuvManager.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/game/IApplication.h"
#include "fw/frame/CloudSaveManager.h"
#include "fw/frame/MainFrame_local.h"
#include "fw/frame/application/DialogRequestQueue.h"

namespace dravel::game {
// onInitialize refuses to start while this is null; the later methods use it without a check, so
// it must stay set until teardown has ended.
IApplication* applicationInstance = nullptr;
} // namespace dravel::game

namespace dravel::fw::frame::application {
namespace {

using game::applicationInstance;

// Kept in loadstep_ between calls. Only kStartGame can take several calls; the steps before it
// fall through in one.
enum LoadStep : std::int8_t {
    kServerInfo = 0,
    kMediaMode = 1,
    kSystemMenus = 2,
    kStartGame = 3,
    kUncover = 4,
};

enum LeaveStep : std::int8_t {
    kAskFinalSave = 0,
    kWaitFinalSave = 1,
    kTeardown = 2,
};

enum Phase : std::int32_t {
    kDisposeRuntime = 0,
    kTerminateBody = 1,
    kTerminated = 2,
};

// The root frame the sub-frame runs under; null when it runs alone (tests).
MainFrameLocal* rootFrame()
{
    // The root frame's one implementation.
    return static_cast<MainFrameLocal*>(mainFrameInstance());
}

bool isOfflineApplication()
{
    // Without a root frame the application counts as offline, so runLoadSteps picks the offline
    // manager.
    MainFrameLocal* root = rootFrame();
    return root == nullptr || root->serverClient().isOfflineApplication();
}

void logResult(int result)
{
    debugPrint("*** SubFrameFLApplication::onUpdate result %d\n", result);
}

} // namespace

SubFrameFLApplication::SubFrameFLApplication() = default;

void SubFrameFLApplication::setServerManager(std::unique_ptr<server::IReboot> manager)
{
    // Call this before loading reaches kStartGame: that step makes a manager only when none is
    // set, and then registers the raw pointer globally.
    serverManager_ = std::move(manager);
}

SubFrameFLApplication::~SubFrameFLApplication()
{
    // A sub-frame deleted half made (a failed initialisation) still gives
    // its manager back.
    if (serverManager_ && server::gameServerManager() == serverManager_.get()) {
        server::setGameServerManager(nullptr);
    }
}

int SubFrameFLApplication::onInitialize()
{
    if (initstate_ != 0) {
        return result_;
    }
    if (applicationInstance == nullptr) {
        debugPrint("<SubFrameFLApplication::onInitialize> no application object");
        // initstate_ stays 0 here, so a later call looks for the application object again.
        return kNoApplication;
    }
    phase_ = kDisposeRuntime;
    // Repeated calls during a long load are harmless, since create keeps an existing queue.
    DialogRequestQueue::create();
    const int result = runLoadSteps();
    if (result != 0) {
        result_ = result;
        // From now on onInitialize only returns the stored result and does not load again.
        initstate_ = 1;
    }
    return result;
}

int SubFrameFLApplication::runLoadSteps()
{
    MainFrameLocal* root = rootFrame();
    switch (loadstep_) {
    case kServerInfo:
        if (root != nullptr) {
            root->printServerInfo();
            root->applyWindowTitle();
        }
        loadstep_ = kMediaMode;
        [[fallthrough]];
    case kMediaMode:
        if (root != nullptr) {
            root->applyMediaMode();
        }
        loadstep_ = kSystemMenus;
        [[fallthrough]];
    case kSystemMenus:
        // The game draws its own menus: no engine system layout is loaded.
        loadstep_ = kStartGame;
        [[fallthrough]];
    case kStartGame: {
        if (!serverManager_) {
            if (isOfflineApplication()) {
                serverManager_ = std::make_unique<server::OfflineGameManager>();
            } else {
                serverManager_ = std::make_unique<server::GameServerManager>();
            }
        }
        // Registered before the game's onInitialize, so the game can already reach the manager
        // there. A repeated call registers the same pointer.
        server::setGameServerManager(serverManager_.get());
        const int result = applicationInstance->onInitialize();
        // loadstep_ still holds kStartGame, so the next call comes straight back here without
        // printing the server info or applying the media mode again.
        if (result == 0) {
            return 0;
        }
        // Any non-zero result, whatever its sign, moves on to uncover the screen and is what
        // kUncover returns.
        appresult_ = result;
        loadstep_ = kUncover;
        [[fallthrough]];
    }
    default: // kUncover
        uncoverScreen();
        // A restart asked for while the game was being made is still owed:
        // the first update ends the application and the boot makes it anew.
        if (CloudSaveManager* cloudSave = CloudSaveManager::instance()) {
            restart_ = cloudSave->takeRestartPending();
        }
        // Makes the teardown of this run begin at its first step.
        termstep_ = 0;
        return appresult_;
    }
}

void SubFrameFLApplication::onStart()
{
    applicationInstance->onStart();
}

int SubFrameFLApplication::onUpdate(float dt)
{
    if (restart_) {
        restart_ = false;
        logResult(1);
        return 1;
    }
    updateDialogs();
    if (const int result = updateBody(dt); result != 0) {
        logResult(result);
        return result;
    }
    return updateRuntime();
}

void SubFrameFLApplication::updateDialogs()
{
    DialogRequestQueue* dialogs = DialogRequestQueue::instance();
    if (dialogs == nullptr) {
        return;
    }
    // A negative result means the player has not answered yet. Finishing comes before update, so a
    // finished dialog no longer counts as open when update looks for the next request.
    if (dialogs->openMenu() != 0 && menu::MenuApi::getResult(static_cast<std::int32_t>(dialogs->openMenu())) >= 0) {
        dialogs->finishCurrent();
    }
    dialogs->update();
}

int SubFrameFLApplication::updateBody(float dt)
{
    MainFrameLocal* root = rootFrame();
    if (root != nullptr && root->patchDownloader_ != nullptr) {
        root->patchDownloader_->update(dt);
    }
    VersionChecker* checker = root != nullptr ? root->versionChecker() : nullptr;
    if (checker != nullptr) {
        checker->checkNotices();
    }
    int result = 0;
    // While a notice is being handled the game is not updated, but the restart checks below still
    // run.
    if (checker == nullptr || checker->isNoticeIdle()) {
        result = updateGame(dt);
    }
    // A restart wins over whatever the game answered in the same frame.
    if (checker != nullptr && checker->restartRequested) {
        checker->reset();
        return 1;
    }
    if (CloudSaveManager* cloudSave = CloudSaveManager::instance();
        cloudSave != nullptr && cloudSave->takeRestartPending()) {
        return 1;
    }
    // Another user signed in: the game starts again behind a fresh login.
    if (kuv::IKuvManager* kuv = online::kuvManager(); kuv != nullptr && kuv->takeLoginChanged()) {
        kuv->requestForceLogin();
        if (checker != nullptr) {
            checker->reset();
        }
        return 1;
    }
    return result;
}

// Returns the reboot code when a reboot is due, otherwise the game's own result. A reboot code of
// 0 does not end anything: the game is updated as usual in that frame.
int SubFrameFLApplication::updateGame(float dt)
{
    // Online, a reboot waits until the HTTP requests have ended; meanwhile
    // they are stepped.
    auto* online = dynamic_cast<server::GameServerManager*>(serverManager_.get());
    net::SimpleHttpManager* http = online != nullptr ? online->httpManager() : nullptr;
    const bool httpIdle = http == nullptr || http->isIdle();
    if (serverManager_ && serverManager_->isRebootRequested() && httpIdle) {
        if (const std::int32_t code = serverManager_->rebootCode(); code != 0) {
            return code;
        }
    } else if (http != nullptr) {
        // Reached without a reboot request as well, so this is also the regular step of the HTTP
        // requests; the game keeps updating while they drain.
        http->update();
    }
    return applicationInstance->onUpdate(dt);
}

int SubFrameFLApplication::updateRuntime()
{
    // Runs only after the body returned 0, so the runtime gets no frame once the game or a restart
    // has ended the application.
    FlRuntime* runtime = FlRuntime::installed();
    return runtime != nullptr && runtime->exists() ? runtime->runFrame() : 0;
}

bool SubFrameFLApplication::isQuitting() const
{
    // A quit asked of any frame above this one counts too, so the whole parent chain is walked.
    for (const FrameBase* frame = this; frame != nullptr; frame = frame->parent_) {
        if (frame->exitRequested_) {
            return true;
        }
    }
    return false;
}

int SubFrameFLApplication::pollLeave(float /*dt*/)
{
    if (leavestep_ != kTeardown) {
        // Only a quit saves to the cloud: an application that ended by its
        // own result starts again at once.
        if (isQuitting() && !waitFinalSave()) {
            // leavestep_ keeps its place in the save, and the next call continues the wait.
            return 0;
        }
        leavestep_ = kTeardown;
    }
    applicationInstance->pollLeave();
    // Step and start time are cleared so that a later leave asks for its own save and gets the
    // full time-out.
    leavestep_ = kAskFinalSave;
    finalSaveStart_ = {};
    return 1;
}

// True when the quit may go on: there is no cloud save manager, the requested save has ended, or
// the time is up. Called once per pollLeave until then.
bool SubFrameFLApplication::waitFinalSave()
{
    CloudSaveManager* cloudSave = CloudSaveManager::instance();
    if (cloudSave == nullptr) {
        return true;
    }
    const auto now = std::chrono::steady_clock::now();
    // A default time point marks a wait that has not begun. The clock starts at the first call and
    // is not restarted by interruptions, so the time-out also covers the player's own conversation
    // and each repeated request.
    if (finalSaveStart_ == std::chrono::steady_clock::time_point{}) {
        finalSaveStart_ = now;
    }
    if (cloudSave->isSaveInterrupted()) {
        // An interrupted save goes back to the asking step, and the block below requests it again
        // as soon as the manager is idle.
        cloudSave->resetInterruptedSave();
        leavestep_ = kAskFinalSave;
    }
    // A conversation the player started runs to its end first.
    if (leavestep_ == kAskFinalSave && !cloudSave->isBusy()) {
        cloudSave->requestFinalSave();
        leavestep_ = kWaitFinalSave;
    }
    // Tested in the same call as the request: if the manager is not busy after being asked, the
    // wait ends at once.
    if (leavestep_ == kWaitFinalSave && !cloudSave->isBusy()) {
        return true;
    }
    // Without a network the save is interrupted again and again: the quit
    // must not hang on it.
    if (now - finalSaveStart_ >= finalSaveTimeout_) {
        debugPrint(
            "<SubFrameFLApplication::onLeave> the final cloud save did not end within %lld ms; quitting "
            "without it",
            static_cast<long long>(finalSaveTimeout_.count()));
        return true;
    }
    return false;
}

int SubFrameFLApplication::onTerminate()
{
    switch (phase_) {
    case kDisposeRuntime:
        // The runtime is disposed of while the game still exists. An answer of 0 keeps the phase,
        // and the next call asks again; with no runtime installed the phase is passed at once.
        if (FlRuntime* runtime = FlRuntime::installed(); runtime != nullptr && runtime->onDisposeInstance() == 0) {
            return 0;
        }
        phase_ = kTerminateBody;
        [[fallthrough]];
    case kTerminateBody: {
        const int result = runTerminateSteps();
        if (result == 0) {
            return 0;
        }
        result_ = result;
        phase_ = kTerminated;
        return result_;
    }
    default:
        // Calls after the end get the stored result, and nothing is torn down twice.
        return result_;
    }
}

int SubFrameFLApplication::runTerminateSteps()
{
    // Only step 2 can wait. Stopping the downloader has its own step, so it is not repeated while
    // the game's onTerminate takes several calls.
    switch (termstep_) {
    case 0:
        termstep_ = 1;
        [[fallthrough]];
    case 1:
        if (MainFrameLocal* root = rootFrame(); root != nullptr && root->patchDownloader_ != nullptr) {
            root->patchDownloader_->stop();
        }
        termstep_ = 2;
        [[fallthrough]];
    case 2:
        appresult_ = applicationInstance->onTerminate();
        if (appresult_ == 0) {
            return 0;
        }
        termstep_ = 3;
        [[fallthrough]];
    default:
        // destroy reports a dialog that is still open, so a request's callback can run here, after
        // the game's onTerminate has finished.
        DialogRequestQueue::destroy();
        // The global pointer is cleared before the manager is freed, so it does not dangle; a
        // different manager registered meanwhile is left in place.
        if (server::gameServerManager() == serverManager_.get()) {
            server::setGameServerManager(nullptr);
        }
        serverManager_.reset();
        coverScreen();
        loadstep_ = kServerInfo;
        if (MainFrameLocal* root = rootFrame()) {
            root->clearWaiting();
            root->clearNetworking();
            root->markHidden_ = {};
        }
        return appresult_;
    }
}

void SubFrameFLApplication::onDraw()
{
    applicationInstance->onDraw();
    if (FlRuntime* runtime = FlRuntime::installed(); runtime != nullptr && runtime->exists()) {
        runtime->broadcastRender();
    }
}

void SubFrameFLApplication::onDrawBack()
{
    applicationInstance->onDrawBack();
}

int SubFrameFLApplication::onResolutionChanging(int width, int height)
{
    return applicationInstance->onResolutionChanging(width, height);
}

int SubFrameFLApplication::onResolutionChanged(int width, int height)
{
    // The game takes the size first; the first size makes the runtime.
    if (const int result = applicationInstance->onResolutionChanged(width, height); result <= 0) {
        return result;
    }
    if (FlRuntime* runtime = FlRuntime::installed()) {
        if (runtime->exists()) {
            runtime->onResize(width, height);
        } else {
            // Any size that arrives while no instance exists creates one with that size; later
            // sizes only resize it.
            runtime->createInstance(width, height);
        }
    }
    return 1;
}

} // namespace dravel::fw::frame::application
