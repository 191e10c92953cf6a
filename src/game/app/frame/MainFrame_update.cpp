// The root frame's update: memory statistics, time scaling, the resize walk
// over the frame chain, system messages, timers, the scene state machine
// (MainFrame_scenes.cpp), the frame rate, the debug text and the per-update
// services.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "dravel/fw/util/LogOutput.h"
#include "game/app/util/GameLog.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/menu/MenuClock.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/loader/Loader.h"
#include "game/app/media/MediaManager.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "game/app/tool/TimelineRecorder.h"
#include "game/app/util/TimerList.h"
#include "game/app/vfx/VfxManager.h"
#include "tvn/gui/GuiManager.h"

namespace mirel::app::frame {
namespace {

constexpr float kMaxStep = 0.1f;
constexpr float kMasterVolume = 2.0f;
// The peak is logged again only once it grew by more than this.
constexpr std::uint64_t kPeakLogMargin = 100;
// A figure of 10000 or more moves on to the next larger unit, which keeps the printed current
// usage at four digits or fewer below the GB step.
constexpr std::uint64_t kUnitLimit = 10000;

// The process's resident size in bytes (the Linux form of the page-file
// usage); 0 when /proc cannot be read.
std::uint64_t residentBytes()
{
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) {
        return 0;
    }
    unsigned long long size = 0;
    unsigned long long resident = 0;
    // The first two fields of statm are the total and the resident size, both counted in pages,
    // hence the multiplication by the page size below.
    const int read = std::fscanf(file, "%llu %llu", &size, &resident);
    std::fclose(file);
    // sysconf answers -1 on failure; the test for a positive page size keeps that from becoming a
    // huge unsigned factor.
    const long page = ::sysconf(_SC_PAGESIZE);
    return read == 2 && page > 0 ? resident * static_cast<std::uint64_t>(page) : 0;
}

// Rounds up, so a partial unit counts as a whole one: 1024 gives 1 and 1025 gives 2.
std::uint64_t ceilKiB(std::uint64_t bytes)
{
    return (bytes + 1023) / 1024;
}

} // namespace

// Returns 0 to go on, 1 once the scenes have quit, and failedResult_ when a scene step fails. The
// order matters: the resize walk comes before everything that moves game time, and the scene runs
// before the fades and clocks that follow it.
std::int32_t MainFrame::onUpdate(float dt)
{
    // The GUI library drew after the last frame's draw; an update may upload.
    krkrz::GlBackend::current().markStateUnknown();
    ++updateCount_;
    sceneTrail_.clear();
    // Takes dt before it is scaled or capped, so the one-second sampling window does not depend on
    // the game's speed.
    updateMemoryStatistics(dt);

    if (doubleSpeed_) {
        dt *= 2.0f;
    }
    // The cap comes after the doubling but before speedRate_. With double speed on, 0.06 becomes
    // 0.12 and is cut to 0.1; a speedRate_ of 2 then makes it 0.2, so the final step can exceed
    // kMaxStep.
    dt = std::min(kMaxStep, dt) * speedRate_;

    // While a walk is under way the update ends here: system messages, timers, elapsed_, scenes
    // and fades all stand still until the frames have taken the new size.
    if (!stepResizeWalk()) {
        return 0;
    }
    if (sysMessageManager_) {
        sysMessageManager_->update(dt);
    }
    updateTimers(dt);
    elapsed_ += dt;
    if (auto* saves = saveload::SaveloadManager::instance()) {
        saves->update();
    }

    // A failed step returns at once, but a quit step is only acted on at the end, so the services
    // below still run in the last update.
    const SceneStep step = runScene(dt);
    if (step == SceneStep::fail) {
        // A scene frame wound down by the quit ends it with the runner's
        // quit result.
        passQuitToEngine();
        return failedResult_;
    }

    updateFrameRate(dt);
    printDebugText();
    if (const auto loader = loader::Loader::getInstance()) {
        loader->update(dt);
    }
    if (mediaManager_) {
        mediaManager_->updateFade(dt);
    }
    if (tvn::sound::SoundManager* sounds = tvn::sound::SoundManager::getInstance()) {
        // Set again in each update that gets this far, so a different master volume set elsewhere
        // does not last.
        sounds->setMasterVolume(kMasterVolume);
    }
    menu::advanceMenuClock(dt);
    if (vfx::VfxManager* vfx = vfx::VfxManager::instance()) {
        vfx->advanceFade(dt);
        vfx->advanceOverlay();
    }
    if (step != SceneStep::quit) {
        return 0;
    }
    passQuitToEngine();
    return 1;
}

// Both ending paths of onUpdate come through here. Without a quit request, or when
// endedByApplication_ is set, it does nothing and the result of onUpdate alone reaches the caller.
void MainFrame::passQuitToEngine()
{
    // The engine's application sub-frame boots the game again after any
    // result of its own; only the engine root's end request ends the program.
    if (!quitRequested() || endedByApplication_) {
        return;
    }
    if (auto* root = dravel::fw::frame::mainFrameInstance()) {
        // A recording that gave up a job ends the program with a failure.
        if (tool::TimelineRecorder::getInstance()->jobFailed()) {
            root->requestFailedExit();
        } else {
            root->requestExit();
        }
    }
}

// Samples the resident size about once a second, since each sample opens and parses a /proc file,
// but prints the last figures on every call.
void MainFrame::updateMemoryStatistics(float rawDt)
{
    memoryWindow_ += rawDt;
    if (memoryWindow_ > 1.0f) {
        memoryWindow_ = 0.0f;
        memoryNow_ = residentBytes();
        memoryPeak_ = std::max(memoryPeak_, memoryNow_);
        if (memoryPeak_ > memoryPeakLogged_ + kPeakLogMargin) {
            memoryPeakLogged_ = memoryPeak_;
            // Two rounds of ceilKiB turn bytes into MiB, rounding up each time: 1048577 bytes
            // become 1025 KiB and then 2 MiB.
            MIREL_LOG_DEBUG("MEM PEAK:%uMiB", static_cast<unsigned>(ceilKiB(ceilKiB(memoryPeak_))));
        }
    }
    static constexpr std::array<const char*, 4> kUnits = {"B", "KB", "MB", "GB"};
    std::uint64_t now = memoryNow_;
    std::uint64_t peak = memoryPeak_;
    std::size_t unit = 0;
    // The current figure alone picks the unit, and the peak is divided along with it so that both
    // share one suffix. 20000000 bytes become 19532 KB, still over the limit, and then 20 MB. The
    // bound of 3 keeps the index inside kUnits.
    while (now >= kUnitLimit && unit < 3) {
        now = ceilKiB(now);
        peak = ceilKiB(peak);
        ++unit;
    }
    dravel::fw::debugStringPrintfMode1("MEM:%u%s/%u%s", static_cast<unsigned>(now), kUnits[unit],
                                       static_cast<unsigned>(peak), kUnits[unit]);
}

// Runs one state per call and answers true only when it ends in state 0. State 1 tells the frames
// down the child chain that a resize begins, state 2 that it has ended, and state 3 cleans up.
// With two frames that answer at once, a walk takes six calls: start, two begins, two ends,
// clean-up. The sixth already answers true, so that update runs on normally.
bool MainFrame::stepResizeWalk()
{
    switch (resizeWalkState_) {
    case 0:
        running_ = true;
        if (resizePending_) {
            // Keeps the lock as it was before the walk; state 3 puts it back, so input that was
            // already locked stays locked afterwards.
            savedInputLock_ = inputLocked_;
            setInputLocked(true);
            // Cleared at the start rather than at the end, so a request made during the walk is
            // kept and starts another one.
            resizePending_ = false;
            resizing_ = true;
            resizeCursor_ = child();
            resizeWalkState_ = 1;
            if (guiManager_ != nullptr) {
                guiManager_->snapshotTextures();
            }
        }
        break;
    case 1:
        if (resizeCursor_ != nullptr) {
            // An answer of 0 means the frame is not ready: the cursor stays and the same frame is
            // asked again in the next update.
            if (resizeCursor_->onResizeBegin(contentRect_.width, contentRect_.height, contentRect_.x, contentRect_.y) !=
                0) {
                resizeCursor_ = resizeCursor_->child();
            }
        }
        if (resizeCursor_ == nullptr) {
            // The new size is applied only after the last frame has answered its begin call, in
            // that same update; the cursor then returns to the top of the chain for the end calls.
            applyResize(pendingRect_.width, pendingRect_.height, pendingRect_.x, pendingRect_.y);
            resizeCursor_ = child();
            resizeWalkState_ = 2;
        }
        break;
    case 2:
        if (resizeCursor_ != nullptr) {
            if (resizeCursor_->onResizeEnd(contentRect_.width, contentRect_.height, contentRect_.x, contentRect_.y) !=
                0) {
                resizeCursor_ = resizeCursor_->child();
            }
        }
        if (resizeCursor_ == nullptr) {
            resizeWalkState_ = 3;
        }
        break;
    case 3:
        if (guiManager_ != nullptr) {
            guiManager_->clearTextureSnapshot();
        }
        resizing_ = false;
        resizeWalkState_ = 0;
        setInputLocked(savedInputLock_);
        break;
    default:
        break;
    }
    return resizeWalkState_ == 0;
}

void MainFrame::updateTimers(float dt)
{
    if (util::TimerList* timers = util::TimerList::instance()) {
        timers->step(dt);
    }
}

// Works on the scaled and capped step, so the figure follows game time: 60 updates a second at
// double speed read as 30.
void MainFrame::updateFrameRate(float dt)
{
    // Avoids dividing by a zero or tiny step; such an update counts as rate 0 and pulls the
    // minimum down to 0.
    const float rate = dt > 0.0001f ? 1.0f / dt : 0.0f;
    fpsWindow_ += dt;
    if (fpsWindow_ > 1.0f) {
        fpsWindow_ = 0.0f;
        // The finished window's extremes move to the Last pair, and the new window starts from the
        // current rate so that old extremes do not carry over.
        fpsMinLast_ = fpsMin_;
        fpsMaxLast_ = fpsMax_;
        fpsMin_ = rate;
        fpsMax_ = rate;
    }
    fpsMin_ = std::min(fpsMin_, rate);
    fpsMax_ = std::max(fpsMax_, rate);
}

void MainFrame::printDebugText() const
{
    if (!dravel::fw::isDispDebugMode()) {
        return;
    }
    using dravel::fw::debugStringPrintfMode1;
    debugStringPrintfMode1("%s", "");
    auto* common = gamedata::cmn::GameDataRoot::instance();
    auto* product = gamedata::zym::GameDataRoot::instance();
    // The route and the flags are read through both game data roots, so the block needs both of
    // them as well as a running story.
    if (initialized_ && storyRunning_ && common != nullptr && product != nullptr) {
        static constexpr std::array<const char*, 3> kRoutes = {"KESTLE", "YUNN", "PELORA"};
        const std::int32_t route = gamedata::flowdata::currentRoute(*product);
        debugStringPrintfMode1("ROUTE:%s",
                               route >= 0 && route < 3 ? kRoutes[static_cast<std::size_t>(route)] : "COMMON");
        const auto& names = gamedata::flowdata::affinityFlagNames();
        // The labels are fixed text, so the order of affinityFlagNames() must match them: names[0]
        // is printed as KESTLE and names[3] as TOVRA.
        debugStringPrintfMode1("KESTLE:%d,YUNN:%d,PELORA:%d,TOVRA:%d", common->context.getLocalFlag(names[0]),
                               common->context.getLocalFlag(names[1]), common->context.getLocalFlag(names[2]),
                               common->context.getLocalFlag(names[3]));
        debugStringPrintfMode1("%s", "");
    }
    if (const input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        static constexpr std::array<const char*, 7> kModes = {"Ingame",   "Select",  "Menu",     "Timeline",
                                                              "SaveLoad", "Picture", "Flowchart"};
        // A mode of 7 or more has no name in the table and is logged instead of being used as an
        // index.
        if (keys->inputMode() < kModes.size()) {
            debugStringPrintfMode1("INPUT MODE: %s", kModes[keys->inputMode()]);
        } else {
            MIREL_LOG_WARN("inputMode < OL_NUMBEROF(strInputMode)");
        }
        debugStringPrintfMode1("GAME PAD: %s", keys->padLayoutStyle() == 0 ? "Both" : "Single");
    }
    debugStringPrintfMode1("INPUT LOCK: %s", inputLocked_ ? "TRUE" : "FALSE");
}

} // namespace mirel::app::frame
