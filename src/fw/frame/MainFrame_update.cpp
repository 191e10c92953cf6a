// The root frame's per-frame update: every engine service that needs the
// main thread is stepped here in a fixed order around the boot states, the
// sub-frames' deferred tasks and the GUI input hand-over.
#include "fw/frame/MainFrame_local.h"

#include "dravel/fw/db/Database.h"
#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/debug/R2velManager.h"
#include "fw/util/RootFrameSwitches.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/io/hid/HidSys.h"
#include "dravel/fw/online/KuvManager.h"
#include "dravel/fw/platform/ConsoleSink.h"
#include "dravel/fw/time/SteadyClock.h"
#include "dravel/fw/vfx/VfxManager.h"
#include "hiscore/HiScore.h"
#include "purchase/Client.h"

namespace dravel::fw::frame {
namespace {

// The longest step a frame may take, so that a stall does not make
// animations jump.
constexpr float kMaxStep = 0.1f;
// Steps for frameRateMode_ 1 and 2. Both lie below kMaxStep, so the clamp in onUpdate never
// shortens them.
constexpr float kFixedStep30 = 1.0f / 30.0f;
constexpr float kFixedStep60 = 1.0f / 60.0f;

// An index outside the table gives an empty string rather than null, which keeps the result valid
// for a %s format. Index 0 gives "jp" and 11 gives "ph"; -1 and 12 give "".
const char* languageCode(int index)
{
    static constexpr const char* kCodes[] = {"jp", "us", "en", "fr", "it", "de", "es", "ko", "ch", "ck", "ru", "ph"};
    constexpr int count = static_cast<int>(std::size(kCodes));
    return index >= 0 && index < count ? kCodes[index] : "";
}

const char* frameRateModeName(int mode)
{
    return mode == 0 ? "VAR" : "FIX";
}

// Turns a duration in seconds into a rate. Zero, as before the first measurement, gives 0 instead
// of a division by zero.
double inverse(double value)
{
    return value > 0.0 ? 1.0 / value : 0.0;
}

} // namespace

// Runs one frame in three stretches: services that take the raw dt, then the boot states and
// sub-frame tasks, then marks, world, effects, GUI and media on the adjusted step. A non-zero
// result from the boot states is handed straight to the caller and the rest of the frame is
// skipped, including the closing input->endFrame().
int MainFrameLocal::onUpdate(float dt)
{
    drainWindowEvents();
    // While resolution changes are deferred the pending size stays stored. The flag drops before
    // the call, so a change recorded during onResolutionUpdated is kept for the next update.
    if (!util::isResolutionDeferred() && pendingResolution_) {
        pendingResolution_ = false;
        onResolutionUpdated(pendingWidth_, pendingHeight_);
    }
    // Null until the last start-up step creates the manager. It has no threads of its own, so
    // queued jobs progress only through this call.
    if (mainJobs_ != nullptr) {
        mainJobs_->update();
    }
    tvn::gui::GuiSystem* gui = guiReady_ ? tvn::gui::GuiSystem::instance() : nullptr;
    if (gui != nullptr) {
        gui->runPendingTasks();
    }
    hiscore::update();
    // One request per update keeps the analytics traffic even.
    if (const auto request = hiscoreRequests_.popOldest(); request && adManager_) {
        adManager_->trackEvent(request->name, request->value);
    }
    bootLogo_->update(dt);
    maintenanceChecker_->update();
    cloudSave_->update(dt);
    purchaseManager_->update();
    hiscoreSigner_->signIn();
    externalAccounts_->update();
    updateCursorVisibility(dt);
    hiscore::processAchievements(dt);
    purchase::Client::instance().clock().advance();
    stepStoreReady();
    // -1 means the counter is off. Time comes from the steady clock rather than dt, so fixed frame
    // modes, the step limit and speedRate_ do not distort it.
    if (elapsedMs_ != -1) {
        const int64_t now = time::steadyNowNs();
        elapsedMs_ += (now - elapsedReadingNs_) / 1000000;
        elapsedReadingNs_ = now;
    }
    adManager_->update();
    if (kuv::IKuvManager* client = online::kuvManager()) {
        client->update(dt);
    }
    if (db::Database* database = db::Database::getInstance()) {
        database->updateCloudSave(dt);
    }

    // Modes 1 and 2 replace the measured time from here on; any other mode keeps it. The services
    // above have already received the real dt.
    if (frameRateMode_ == 1) {
        dt = kFixedStep30;
    } else if (frameRateMode_ == 2) {
        dt = kFixedStep60;
    }
    // The limit applies before the speed factor, so the result can exceed kMaxStep: a dt of 0.25
    // with speedRate_ 2 becomes 0.1 * 2 = 0.2.
    const float step = std::min(dt, kMaxStep) * speedRate_;

    if (auto* bridge = debug::R2velManager::getInstance()) {
        bridge->update(step);
        // A request between two sub-frames (the storage mount) waits for the
        // next one, so a shutdown answered "ok" is never dropped.
        if (child_ != nullptr) {
            if (const int request = bridge->takeExitRequest(); request != 0) {
                endInnermostSubFrame(request);
            }
        }
    }
    // The step advances each statistic's period, while the second argument is the sample. The
    // possible rate ignores time spent outside update and draw: 0.004 s plus 0.006 s gives 100
    // frames per second, whatever the actual rate is.
    frameStatistics_[kStatisticsUpdateTime].add(step, updateTime_);
    frameStatistics_[kStatisticsDrawTime].add(step, drawTime_);
    frameStatistics_[kStatisticsFrameTime].add(step, frameTime_);
    frameStatistics_[kStatisticsFrameRate].add(step, inverse(frameTime_));
    frameStatistics_[kStatisticsPossibleRate].add(step, inverse(static_cast<double>(updateTime_) + drawTime_));
    ++frameCounter_;
    platform::setRootFrameCounter(frameCounter_);
    totalTime_ += step;

    input::Input* input = input::Input::getInstance();
    if (input != nullptr && input->update(step)) {
        input->notifyChange();
    }
    // Stays 0 without a HidSys, which makes the debug lines fall back to the mouse position.
    int touchCount = 0;
    if (auto* hid = io::hid::HidSys::getInstance()) {
        hid->dispatch(step);
        touchCount = hid->touchCount();
    }

    // Read once, so listeners, sub-frames, world and media all see the same pause state for the
    // whole update, even if something changes it midway.
    const bool paused = isPaused();
    runUpdateListeners(UpdateListeners::Band::BeforeFrames, step, paused);
    if (debugLinesShown()) {
        printDebugLinesBeforeBoot(touchCount);
    }
    // Must precede runBootStates, so that the sub-frames run there already carry this update's
    // pause state.
    forEachBelow(*this, [paused](FrameBase& frame) { frame.paused_ = paused; });

    if (const int result = runBootStates(step); result != 0) {
        return result;
    }

    // Each flag is consumed once, ahead of runFrameTasks. A newly started frame is queued the
    // current size as both old and new size, since no real change would tell it. A terminating
    // frame loses its queued tasks before they could run against it. If both flags are set, the
    // start is handled now and the termination in the next update.
    forEachBelow(*this, [this](FrameBase& frame) {
        if (frame.started_) {
            frame.started_ = false;
            queueScreenSizeChange(frame, screenWidth_, screenHeight_, screenWidth_, screenHeight_);
        } else if (frame.terminating_) {
            frame.terminating_ = false;
            removeFrameTasks(&frame);
        }
    });
    runFrameTasks();
    systemFlags_->pump();

    if (debugLinesShown()) {
        printDebugLinesAfterBoot(step);
    }
    // Marks take no pause flag and keep animating while paused, unlike the effects and GUI input
    // below.
    stepMarks(step);
    stepWorld(step, paused);
    if (!paused) {
        if (auto* vfx = vfx::VfxManager::getInstance()) {
            vfx->update(step);
        }
        if (guiReady_) {
            handOverGuiInput(step);
        }
    }
    runUpdateListeners(UpdateListeners::Band::AfterFrames, step, paused);
    stepMedia(step, paused);
    // Applied this late so that a request made during the update does not stop the work halfway;
    // paused_ is raised only once listeners and media have had their step.
    if (pauseRequested_) {
        pauseRequested_ = false;
        paused_ = true;
    }
    stepPads();
    // Closes the input frame after its last readers above, the pads included.
    if (input != nullptr) {
        input->endFrame();
    }
    return 0;
}

// Follows the child links down to the deepest sub-frame. With root, A and B nested in that order,
// a result of 5 sets B's exitRequested_ and stores 5 in A's exitCode_; with A alone, the root
// itself holds the 5.
void MainFrameLocal::endInnermostSubFrame(int result)
{
    if (child_ == nullptr) {
        return;
    }
    FrameBase* innermost = child_;
    while (innermost->child_ != nullptr) {
        innermost = innermost->child_;
    }
    // Its runner winds it down instead of updating it and reports the
    // stored result as the sub-frame's own.
    innermost->exitRequested_ = true;
    innermost->parent_->exitCode_ = result;
}

bool MainFrameLocal::debugLinesShown() const
{
    return dispDebugString_ && dispDebugMode_ == 1;
}

// An explicit hide request wins and ends the call. Otherwise the idle clock runs only while the
// cursor is inside the window, and the host is called only when the visibility has to change.
void MainFrameLocal::updateCursorVisibility(float dt)
{
    if (hideCursorNow_) {
        host_.setCursorVisible(false);
        hideCursorNow_ = false;
        cursorShown_ = false;
        return;
    }
    if (!cursorInWindow_) {
        return;
    }
    idleTime_ += dt;
    // A delay of zero or less turns idle hiding off. With cursorHideDelay_ 3 and idleBase_ 1, the
    // cursor counts as idle once idleTime_ passes 4.
    const bool idle = cursorHideDelay_ > 0.0f && idleTime_ > cursorHideDelay_ + idleBase_;
    // Equality means a mismatch here: idle but still shown, or active but still hidden.
    if (idle == cursorShown_) {
        host_.setCursorVisible(!idle);
        cursorShown_ = !idle;
    }
}

// Called twice per update, once for each band around the frames. During a pause only entries
// marked whilePaused are called.
void MainFrameLocal::runUpdateListeners(UpdateListeners::Band band, float step, bool paused)
{
    updateListeners_.forEach(band, [step, paused](const UpdateListeners::Entry& entry) {
        if (!paused || entry.whilePaused) {
            entry.callable(step);
        }
        return false;
    });
}

void MainFrameLocal::printDebugLinesBeforeBoot(int touchCount)
{
    debug::DebugString::printf("MAIN<%s> V<%s> %s", languageCode(languageIndex_), versionText_.c_str(),
                               bootStateName(bootState_));
    const io::hid::HidSys* hid = io::hid::HidSys::getInstance();
    if (touchCount == 0 || hid == nullptr) {
        debug::DebugString::printf("MOUSE <%d,%d>\n", cursorX_, cursorY_);
    } else {
        const io::hid::HidTouches& touches = hid->touches();
        if (touchCount == 1) {
            debug::DebugString::printf("TOUCH <%d,%d>\n", touches.x[0], touches.y[0]);
        } else {
            // Further touches are not printed; the line has room for the first two.
            debug::DebugString::printf("TOUCH <%d,%d><%d,%d>\n", touches.x[0], touches.y[0], touches.x[1],
                                       touches.y[1]);
        }
    }
    printInputDeviceLines();
    debug::DebugString::printf("CPU LEVEL %d MEMORY LEVEL %d\n", cpuLevel_, memoryLevel_);
    if (cursor_) {
        debug::DebugString::printf("CURSOR SCALE = %.5f\n", cursor_->state()->scale);
    }
}

// The first rate is derived from the adjusted step, not measured: fixed mode 1 at speed 1 prints
// 30.00 however slow the machine is. The lines below it show the measured average, minimum and
// maximum, with the update and draw times converted from seconds to milliseconds.
void MainFrameLocal::printDebugLinesAfterBoot(float step)
{
    debug::DebugString::printf("%s FPS: %7.2f <%05d> MAX %d %s", frameRateModeName(frameRateMode_),
                               step > 0.0f ? 1.0f / step : 0.0f, static_cast<int>(frameCounter_), targetFps_,
                               "X86(64BIT)");
    const debug::PeriodStatistics& rate = frameStatistics_[kStatisticsFrameRate];
    const debug::PeriodStatistics& update = frameStatistics_[kStatisticsUpdateTime];
    const debug::PeriodStatistics& draw = frameStatistics_[kStatisticsDrawTime];
    debug::DebugString::printf("FPS:   %7.2lf/%7.2lf/%7.2lf", rate.lastAverage(), rate.lastMin, rate.lastMax);
    debug::DebugString::printf("UPDATE:%7.3lf/%7.3lf/%7.3lf", update.lastAverage() * 1000.0, update.lastMin * 1000.0,
                               update.lastMax * 1000.0);
    debug::DebugString::printf("DRAW:  %7.3lf/%7.3lf/%7.3lf", draw.lastAverage() * 1000.0, draw.lastMin * 1000.0,
                               draw.lastMax * 1000.0);
    if (const view::System* views = view::System::getInstance()) {
        debug::DebugString::printf("VIEW VER=%s", views->version().c_str());
        for (const auto& service : views->services()) {
            const view::View* current = service->currentView();
            debug::DebugString::printf("VIEW<%s>: %s", service->name().c_str(),
                                       current != nullptr ? current->getName().c_str() : "");
        }
    }
}

// A pause or worldFreeze_ stops both the objects and the game engine, while the camera line and
// the first listener update still run. The game engine steps after the world's objects, and also
// when there is no world_.
void MainFrameLocal::stepWorld(float step, bool paused)
{
    const bool running = !paused && !worldFreeze_;
    if (world_) {
        world::scene::SceneCamera* camera = world_->currentCamera();
        if (camera != nullptr && debugLinesShown()) {
            const auto& e = camera->eye();
            const auto& a = camera->target();
            const auto& u = camera->up();
            debug::DebugString::printf("CAM<%s> e<%.1f,%.1f,%.1f> a<%.1f,%.1f,%.1f> u<%.1f,%.1f,%.1f>",
                                       camera->keyRef().c_str(), e[0], e[1], e[2], a[0], a[1], a[2], u[0], u[1], u[2]);
        }
        // The debug camera carries the listener even while the world stands
        // still; any other camera moves it only after the objects moved.
        const bool debugCamera = camera != nullptr && camera == world_->activeDebugCamera();
        if (debugCamera || camera == nullptr) {
            world_->updateSoundListener(screenWidth_, screenHeight_);
        }
        if (running) {
            world_->factory().update(step);
            // Fetched again because the factory update may have changed the current camera; the
            // pointer taken above could be out of date.
            const world::scene::SceneCamera* moved = world_->currentCamera();
            if (moved != nullptr && moved != world_->activeDebugCamera()) {
                world_->updateSoundListener(screenWidth_, screenHeight_);
            }
        }
    }
    if (gameEngine_ != nullptr && running) {
        gameEngine_->update(step);
    }
}

} // namespace dravel::fw::frame
