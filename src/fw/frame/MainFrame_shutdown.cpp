// The root frame's shutdown: one timed step per onTerminate call, in the
// order 0, 1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 13. Threads stop before the
// objects they use, media readers before the packs they read, and the log
// file writer goes last so that every earlier step can still log. A step
// that waits for a component gives up after componentWaitTimeout_.
#include "fw/frame/MainFrame_local.h"

#include <chrono>

#include "dravel/fw/db/Database.h"
#include "dravel/fw/db/DatabasePackUpdateMonitor.h"
#include "dravel/fw/debug/DebugFont.h"
#include "dravel/fw/debug/R2velManager.h"
#include "dravel/fw/thread/MainFrameJobs.h"
#include "dravel/fw/gui/TextInputState.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/io/hid/HidSys.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/media/MovieManager.h"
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

// A component step: `next` once the component reports done or the wait has
// run out, else the same step again.
int waitedStep(MainFrameLocal& f, int result, const char* label, int current, int next)
{
    if (result != 0) {
        f.componentWait_.finish();
        return next;
    }
    return f.componentWait_.expired(f.componentWaitTimeout_, label) ? next : current;
}

// A sub-frame still in place (the update ended on an error) is wound down
// before anything it may use goes away. True once none is left.
bool windDownChild(MainFrameLocal& f)
{
    if (f.child_ == nullptr) {
        return true;
    }
    f.child_->exitRequested_ = true;
    const int result = f.destroySubFrame();
    if (result == 0) {
        return f.componentWait_.expired(f.componentWaitTimeout_, "the sub-frame's termination");
    }
    f.componentWait_.finish();
    if (result < 0) {
        debugPrint("<MainFrame::onTerminate> the sub-frame did not terminate (%d)\n", result);
    }
    return true;
}

void stopThreadsAndPacks(MainFrameLocal& f)
{
    if (f.obbMountThread_.joinable()) {
        f.obbMountThread_.join();
    }
    if (f.mainJobs_ != nullptr) {
        setMainFrameJobManager(nullptr);
        f.mainJobs_->close();
        f.mainJobs_->cancelAll();
        f.mainJobs_->waitAll(f.componentWaitTimeout_);
        thread::JobManager::destroyInstance(f.mainJobs_);
    }
    // The movie reader reads from the packs; it stops before they go.
    if (media::MediaManager* media = media::MediaManager::instance()) {
        media->stopMovie();
    }
    f.removeRuntimePacks();
    if (input::Input* input = input::Input::getInstance()) {
        input->removeListener(&f);
    }
    if (io::hid::HidSys* hid = io::hid::HidSys::getInstance()) {
        hid->removeListener(&f);
    }
    f.initialized_ = false;
}

void removeEffects(MainFrameLocal& f)
{
    vfx::VfxManager* effects = vfx::VfxManager::getInstance();
    if (effects == nullptr) {
        return;
    }
    if (f.world_) {
        for (const auto& effect : effects->effects_) {
            if (!effect->worldObjectId.empty()) {
                f.world_->removeObject(effect->worldObjectId);
            }
        }
    }
    effects->effects_.clear();
}

void releaseWorld(MainFrameLocal& f)
{
    if (f.world_) {
        f.world_->releaseCameras();
        f.world_.reset();
    }
    if (vfx::VfxManager* effects = vfx::VfxManager::getInstance()) {
        effects->world_ = nullptr;
    }
    if (f.gameEngine_ != nullptr) {
        f.gameEngine_->terminate();
        unbindGameEngine(f.gameEngine_);
        f.gameEngine_ = nullptr;
    }
}

int stopDatabase(MainFrameLocal& f)
{
    if (f.stopDatabase_) {
        return f.stopDatabase_();
    }
    db::Database* database = db::Database::getInstance();
    return database != nullptr ? database->terminate() : 1;
}

void releaseInputAndDebugText()
{
    debug::releaseDebugFontTexture();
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

void releaseManagers(MainFrameLocal& f)
{
    // The live-service client would be released first; this build has none.
    f.cancelServerQuery();
    for (const MarkKind kind : {MarkKind::kWaiting, MarkKind::kNetworking, MarkKind::kAccessing}) {
        f.systemMarks_.setMark(kind, nullptr);
        f.marks_[static_cast<int>(kind)].reset();
    }
    f.tapActionMark_.reset();
    f.cursor_.reset();
    gui::TextInputState& textInput = gui::TextInputState::getInstance();
    textInput.reset();
    textInput.background_.release();
    db::DatabasePackUpdateMonitor::destroy();
    releaseMediaManager();
    tvn::movie::MovieManager::reset();
    if (purchase::Client::instance().isStarted()) {
        purchase::stopLibrary();
    }
    f.debugMenu_.reset();
    debug::R2velManager::releaseInstance();
    db::Database::destroy();
    if (f.guiReady_) {
        // The view services work over the GUI manager, so they go first.
        f.viewService_ = nullptr;
        view::System::destroy();
        if (tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance()) {
            gui->destroyGuiManager(f.guiRoot_);
        }
        f.guiRoot_ = nullptr;
        tvn::gui::GuiSystem::destroyInstance();
        f.guiReady_ = false;
    }
    vfx::VfxManager::releaseInstance();
    f.residentData_.release();
    util::FileUtil::removePackFileEntry(f.bootDatFile_);
    util::FileUtil::removePackFileEntry(f.sbootDatFile_);
    net::CurlManager::terminate();
}

int runStep(MainFrameLocal& f)
{
    switch (f.termstate_) {
    case 0:
        if (windDownChild(f)) {
            stopThreadsAndPacks(f);
            f.termstate_ = 1;
        }
        return 0;
    case 1:
        f.termstate_ = waitedStep(f, f.systemFlags_ ? f.systemFlags_->save() > 0 : 1, "SystemFlagStore::save", 1, 2);
        return 0;
    case 2:
        removeEffects(f);
        f.termstate_ = 3;
        return 0;
    case 3:
        releaseWorld(f);
        f.termstate_ = 5;
        return 0;
    case 5:
        f.termstate_ = waitedStep(f, stopDatabase(f), "Database::terminate", 5, 7);
        return 0;
    case 7:
        // The HID system keeps no worker thread or vibration table yet; the
        // vibration patterns work stops and frees them here.
        f.termstate_ = 8;
        return 0;
    case 8:
        releaseInputAndDebugText();
        f.termstate_ = 9;
        return 0;
    case 9: {
        const int next = waitedStep(f, hiscore::terminate(), "hiscore::terminate", 9, 10);
        if (next == 10) {
            f.hiscoreEvent_.reset();
        }
        f.termstate_ = next;
        return 0;
    }
    case 10:
        f.termstate_ =
            waitedStep(f, tvn::sound::SoundManager::getInstance().doTerminate(), "SoundManager::doTerminate", 10, 11);
        return 0;
    case 11: {
        debug::R2velManager* bridge = debug::R2velManager::getInstance();
        f.termstate_ = waitedStep(f, bridge != nullptr ? bridge->doTerminate() : 1, "R2velManager::doTerminate", 11, 12);
        return 0;
    }
    case 12:
        releaseManagers(f);
        f.termstate_ = 13;
        return 0;
    case 13:
        f.logControl_.reset();
        f.termstate_ = 0;
        return f.result_ < 0 ? f.result_ : 1;
    default:
        return 0;
    }
}

} // namespace

int MainFrameLocal::onTerminate()
{
    const int step = termstate_;
    const Clock::time_point start = Clock::now();
    const int result = runStep(*this);
    const double elapsed = millisecondsSince(start);
    if (elapsed > kSlowShutdownStepMs) {
        debugPrint("<MainFrame::onTerminate(termstate_=%d)> %g ms", step, elapsed);
    }
    // A step that waits for a component keeps its number until it answered.
    if (termstate_ != step || result != 0) {
        debugPrint("<MainFrame::onTerminate> step %d done", step);
    }
    return result;
}

} // namespace dravel::fw::frame
