// The root frame's shutdown: one timed step per onTerminate call, in the
// order 0, 1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 13. Threads stop before the
// objects they use, media readers before the packs they read, and the log
// file writer goes last so that every earlier step can still log. A step
// that waits for a component gives up after componentWaitTimeout_.
#include "fw/frame/MainFrame_local.h"

#include <chrono>

#include "dravel/fw/db/Database.h"
#include "dravel/fw/db/DatabasePackUpdateMonitor.h"
#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/debug/R2velManager.h"
#include "dravel/fw/thread/MainFrameJobs.h"
#include "dravel/fw/gui/TextInputState.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/io/hid/HidSys.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/PackRegistry.h"
#include "dravel/fw/vfx/VfxManager.h"
#include "hiscore/HiScore.h"
#include "purchase/Client.h"
#include "purchase/Entry.h"

namespace dravel::fw::frame {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSlowMediaReleaseMs = 100.0;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void releaseInputAndDebugText()
{
    debug::DebugString::tearDown();
    input::Input::destroyInstance();
    io::hid::HidSys::destroyInstance();
}

void releaseMediaManager()
{
    const Clock::time_point start = Clock::now();
    media::MediaManager::release();
    const double elapsed = millisecondsSince(start);
    if (elapsed > kSlowMediaReleaseMs) {
        debugPrint("<MediaManager::releaseInstance> %g ms", elapsed);
    }
}

} // namespace

// A component step: `next` once the component reports done or the wait has
// run out, else the same step again.
int MainFrameLocal::waitedStep(int result, const char* label, int current, int next)
{
    if (result != 0) {
        componentWait_.finish();
        return next;
    }
    return componentWait_.expired(componentWaitTimeout_, label) ? next : current;
}

// A sub-frame still in place (the update ended on an error) is wound down
// before anything it may use goes away. True once none is left.
bool MainFrameLocal::windDownChild()
{
    if (child_ == nullptr) {
        return true;
    }
    child_->exitRequested_ = true;
    const int result = destroySubFrame();
    if (result == 0) {
        return componentWait_.expired(componentWaitTimeout_, "the sub-frame's termination");
    }
    componentWait_.finish();
    if (result < 0) {
        debugPrint("<MainFrame::onTerminate> the sub-frame did not terminate (%d)\n", result);
    }
    return true;
}

void MainFrameLocal::stopThreadsAndPacks()
{
    if (obbMountThread_.joinable()) {
        obbMountThread_.join();
    }
    if (mainJobs_ != nullptr) {
        setMainFrameJobManager(nullptr);
        setMainFrameWindowHost(nullptr);
        mainJobs_->close();
        mainJobs_->cancelAll();
        mainJobs_->waitAll(componentWaitTimeout_);
        thread::JobManager::destroyInstance(mainJobs_);
    }
    // The movie reader reads from the packs; it stops before they go.
    if (media::MediaManager* media = media::MediaManager::instance()) {
        media->stopMovie();
    }
    unmountPacks();
    if (input::Input* input = input::Input::getInstance()) {
        input->removeListener(this);
        input->setHost(nullptr);
    }
    if (io::hid::HidSys* hid = io::hid::HidSys::getInstance()) {
        hid->removeListener(this);
    }
    initialized_ = false;
}

void MainFrameLocal::releaseWorld()
{
    // The world goes before the screen effects that find objects in it.
    world_.reset();
    vfx::VfxManager::releaseInstance();
    if (gameEngine_ != nullptr) {
        gameEngine_->terminate();
        unbindGameEngine(gameEngine_);
        gameEngine_ = nullptr;
    }
}

int MainFrameLocal::stopDatabase()
{
    if (stopDatabase_) {
        return stopDatabase_();
    }
    db::Database* database = db::Database::getInstance();
    return database != nullptr ? database->terminate() : 1;
}

void MainFrameLocal::releaseManagers()
{
    releaseKuvClient();
    cancelServerQuery();
    for (const MarkKind kind : {MarkKind::kWaiting, MarkKind::kNetworking, MarkKind::kAccessing}) {
        systemMarks_.setMark(kind, nullptr);
        marks_[static_cast<int>(kind)].reset();
    }
    tapActionMark_.reset();
    cursor_.reset();
    gui::TextInputState& textInput = gui::TextInputState::getInstance();
    textInput.reset();
    textInput.background_.release();
    db::DatabasePackUpdateMonitor::destroy();
    releaseMediaManager();
    // Ends the session's worker (at most 20 s) and closes its connection.
    purchase::stopLibrary();
    debugMenu_.reset();
    debug::R2velManager::releaseInstance();
    db::Database::destroy();
    if (guiReady_) {
        // The view services work over the GUI manager, so they go first.
        viewService_ = nullptr;
        view::System::destroy();
        if (tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance()) {
            gui->destroyGuiManager(guiRoot_);
        }
        guiRoot_ = nullptr;
        tvn::gui::GuiSystem::destroyInstance();
        guiReady_ = false;
    }
    residentData_.release();
    util::FileUtil::removePackFileEntry(bootDatFile_);
    util::FileUtil::removePackFileEntry(sbootDatFile_);
    net::CurlManager::terminate();
}

int MainFrameLocal::runStep()
{
    switch (termstate_) {
    case 0:
        if (windDownChild()) {
            stopThreadsAndPacks();
            termstate_ = 1;
        }
        return 0;
    case 1:
        termstate_ = waitedStep(systemFlags_ ? systemFlags_->save() > 0 : 1, "SystemFlagStore::save", 1, 2);
        return 0;
    case 2:
        // The step that removes the screen effects' effect requests: the
        // manager keeps none, as nothing in the engine makes one.
        termstate_ = 3;
        return 0;
    case 3:
        releaseWorld();
        termstate_ = 5;
        return 0;
    case 5:
        termstate_ = waitedStep(stopDatabase(), "Database::terminate", 5, 7);
        return 0;
    case 7:
        // Sounds that start from now on no longer reach the vibration table
        // that goes here.
        if (tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance()) {
            sound->setPlayCallback(nullptr);
        }
        if (io::hid::HidSys* hid = io::hid::HidSys::getInstance()) {
            hid->stopVibrationLoader();
        }
        termstate_ = 8;
        return 0;
    case 8:
        releaseInputAndDebugText();
        termstate_ = 9;
        return 0;
    case 9: {
        const int next = waitedStep(hiscore::terminate(), "hiscore::terminate", 9, 10);
        if (next == 10) {
            hiscoreEvent_.reset();
            stopLocalStore();
        }
        termstate_ = next;
        return 0;
    }
    case 10: {
        tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance();
        termstate_ = waitedStep(sound != nullptr ? sound->doTerminate() : 1, "SoundManager::doTerminate", 10, 11);
        return 0;
    }
    case 11: {
        debug::R2velManager* bridge = debug::R2velManager::getInstance();
        termstate_ = waitedStep(bridge != nullptr ? bridge->doTerminate() : 1, "R2velManager::doTerminate", 11, 12);
        return 0;
    }
    case 12:
        releaseManagers();
        termstate_ = 13;
        return 0;
    case 13:
        logControl_.reset();
        termstate_ = 0;
        return result_ < 0 ? result_ : 1;
    default:
        return 0;
    }
}

int MainFrameLocal::onTerminate()
{
    const int step = termstate_;
    const Clock::time_point start = Clock::now();
    const int result = runStep();
    const double elapsed = millisecondsSince(start);
    if (elapsed > slowShutdownStepMs_) {
        debugPrint("<MainFrame::onTerminate(termstate_=%d)> %g ms", step, elapsed);
    }
    // A step that waits for a component keeps its number until it answered.
    if (termstate_ != step || result != 0) {
        debugPrint("<MainFrame::onTerminate> step %d done", step);
    }
    return result;
}

} // namespace dravel::fw::frame
