// The root frame's drawing in its fixed layer order, the end of the frame,
// the frame limiter with the main loop's deferred tasks, and
// suspend and resume when the window is minimised and restored.
#include "fw/frame/MainFrame_local.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/draw/DrawUtil.h"
#include "fw/frame/GlCheck.h"
#include "fw/util/RootFrameSwitches.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/time/SteadyClock.h"
#include "dravel/fw/vfx/VfxManager.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::frame {
namespace {

// Minimised longer than this, a resume asks for the full patch check.
constexpr int64_t kPatchCheckAfterNs = 59'999'999'999;

// Called between layers: what one layer queued leaves before the next layer starts, which keeps
// the stacking in call order.
void flushQueue()
{
    orlet::dw::OlDwQueue::getInstance().flushExplicit();
}

// Draws GUI section `section` when sections are on; any GUI drawing leaves
// the viewport on the whole screen.
void drawGuiSection(const MainFrameLocal& frame, int section)
{
    // Until the GUI is ready the viewport is left alone. After that it is reset even when the
    // sections are switched off (F3 in debug mode) or there is no GUI system.
    if (!frame.guiReady_) {
        return;
    }
    auto* gui = tvn::gui::GuiSystem::instance();
    if (gui != nullptr && frame.guiDrawSections_) {
        gui->drawSection(section, nullptr);
    }
    orlet::dw::OlDwApi::setViewport(0, 0, frame.screenWidth_, frame.screenHeight_);
}

// What `draws` queues leaves the draw queue as one batch; then the batch's
// completion callback runs once and is dropped.
template <class Draws>
void drawBatch(Draws&& draws, std::function<void()>& done)
{
    draws();
    flushQueue();
    if (done) {
        // The callback is moved out and the slot emptied before the call, so a callback that
        // installs a successor for the next batch does not have it wiped afterwards. The explicit
        // null is needed because a moved-from std::function has an unspecified value.
        const std::function<void()> callback = std::move(done);
        done = nullptr;
        callback();
    }
}

} // namespace

// Builds the picture from back to front; onEndFrame adds GUI sections 2 to 4 and the overlays on
// top. Only the effects step waits for initialized_, so the sub-frames and the boot logo's cover
// are drawn before that too.
void MainFrameLocal::onDraw()
{
    auto* vfx = vfx::VfxManager::getInstance();
    if (guiReady_) {
        if (auto* gui = tvn::gui::GuiSystem::instance()) {
            // Set before the first section is drawn, and put back to 0,0 when there is no effects
            // manager, so no old offset lingers.
            gui->setViewportOrigin(vfx != nullptr ? vfx->screenOffset()[0] : 0,
                                   vfx != nullptr ? vfx->screenOffset()[1] : 0);
        }
    }
    if (initialized_) {
        // The engine prepares its frame ahead of the effects drawing, and only while the scene
        // flag is set; onEndFrame tests the same flag for the scene overlay.
        if (gameEngine_ != nullptr && vfx != nullptr && (vfx->flags() & vfx::VfxManager::kFlagScene) != 0) {
            gameEngine_->prepareFrame();
        }
        if (vfx != nullptr) {
            vfx->draw(screenWidth_, screenHeight_);
        }
        flushQueue();
    }
    drawGuiSection(*this, -1);
    onDrawBack();
    flushQueue();
    if (gameEngine_ != nullptr) {
        gameEngine_->drawScene();
        flushQueue();
    }
    drawGuiSection(*this, 0);
    forEachBelow(*this, [](FrameBase& frame) { frame.onDraw(); });
    bootLogo_->drawCover();
    checkGlError(3526);
    media::MediaManager* media = media::MediaManager::instance();
    // A playing movie is drawn last here, over the sub-frames and the boot logo's cover.
    if (engineMovie().isMoviePlaying() && media != nullptr) {
        media->draw();
    }
}

// Runs between GUI section -1 and the engine's scene, so what sub-frames draw here lies beneath
// the scene.
void MainFrameLocal::onDrawBack()
{
    forEachBelow(*this, [](FrameBase& frame) { frame.onDrawBack(); });
}

int MainFrameLocal::onEndFrame()
{
    // Applied every frame and ahead of the initialized_ test, so a change made by setFramePacing
    // takes hold at the next frame end, even during start-up.
    host_.setSwapInterval(vsync_ ? 1 : 0);
    if (!initialized_) {
        return 1;
    }
    const orlet::dw::ScopedGlDebugGroup group("MainFrame::onEndFrame");
    auto* gui = guiReady_ ? tvn::gui::GuiSystem::instance() : nullptr;
    auto* vfx = vfx::VfxManager::getInstance();
    checkGlError(3569);
    drawGuiSection(*this, 2);
    checkGlError(3581);
    if (gameEngine_ != nullptr) {
        gameEngine_->endFrame();
        if (vfx != nullptr && (vfx->flags() & vfx::VfxManager::kFlagScene) != 0) {
            gameEngine_->drawSceneOverlay(*vfx);
        }
    }
    if (gui != nullptr) {
        gui->drawBlackout();
    }
    drawGuiSection(*this, 3);
    if (vfx != nullptr) {
        // The capture comes before the drawing of a shown capture, so a request can be served and
        // displayed in the same frame. The fade, the marks and section 4 follow, too late to be
        // part of it.
        if (vfx->takeCaptureRequest()) {
            vfx->capture(screenWidth_, screenHeight_);
        }
        if (vfx->showCapture()) {
            vfx->drawCapture(screenWidth_, screenHeight_);
        }
        vfx->drawFade(screenWidth_, screenHeight_);
    }
    drawBatch([this] { drawMarks(); }, marksBatchDone_);
    checkGlError(3601);
    drawGuiSection(*this, 4);
    checkGlError(3610);
    drawBatch([this] { drawTapMarks(); }, tapMarksBatchDone_);
    checkGlError(3613);
    bootLogo_->endFrameStep(screenWidth_, screenHeight_);
    checkGlError(3618);
    // Taken before the debug text, which is not part of the picture.
    screenshot_.writeRequested(screenWidth_, screenHeight_);
    checkGlError(3621);
    if (debug::DebugString::isReady()) {
        debug::DebugString::onDraw();
    } else {
        debug::DebugString::endFrame();
    }
    checkGlError(3624);
    if (gui != nullptr) {
        gui->endFrame();
        // Last, so nothing of the frame covers the pointer.
        gui->drawCursor();
    }
    checkGlError(3627);
    return 1;
}

void MainFrameLocal::drawMarks()
{
    MarkDrawPass pass;
    // One pass object is handed to all marks of a frame in index order. The index is shared with
    // markHidden_, which must be at least as long as marks_; empty slots are skipped.
    for (std::size_t kind = 0; kind < marks_.size(); ++kind) {
        if (marks_[kind] && !markHidden_[kind]) {
            marks_[kind]->draw(pass);
        }
    }
}

void MainFrameLocal::drawTapMarks()
{
    if (tapActionMark_) {
        tapActionMark_->drawAlone();
    }
}

// Only registers the request; the picture is written by writeRequested in a later step of
// onEndFrame.
bool MainFrameLocal::requestScreenshot(std::string_view fileName)
{
    return screenshot_.request(workDir_ + "/screenshot", fileName);
}

void MainFrameLocal::setFramePacing(const FramePacing& pacing)
{
    targetFps_ = pacing.frameRateLimit;
    vsync_ = pacing.vsync;
    frameRateMode_ = pacing.frameTimeMode;
}

float MainFrameLocal::limitFrameRate()
{
    // Reloaded on every call, so a new limit works from the next iteration. A host that does not
    // follow real time gets a target of 0, whatever limit is configured.
    frameLimiter_.targetFps = host_.followsRealTime() ? targetFps_ : 0;
    frameLimiter_.drawTime = drawTime_;
    const float frameTime = frameLimiter_.limitFrameRate();
    updateTime_ = frameLimiter_.updateTime;
    frameTime_ = frameTime;
    return frameTime;
}

// onResume undoes these steps in reverse order, so keep the two in step when adding one.
void MainFrameLocal::onSuspend()
{
    orlet::OlLogger::debug("MainFrame::onSuspend\n");
    media::MediaManager* media = media::MediaManager::instance();
    if (media != nullptr && media->hasMovie()) {
        media->pauseMovie();
    }
    forEachBelow(*this, [](FrameBase& frame) { frame.onSuspend(); });
    versionChecker_->suspendTimeNs = time::steadyNowNs();
    if (tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance()) {
        sound->suspend();
    }
    util::enterSuspend();
}

void MainFrameLocal::onResume()
{
    orlet::OlLogger::debug("MainFrame::onResume\n");
    util::leaveSuspend();
    VersionChecker& checker = *versionChecker_;
    // A resume without a recorded suspend asks for no check. Clearing the time below makes each
    // suspend count once, even if the checker is busy and the request is dropped.
    if (checker.suspendTimeNs != VersionChecker::kNoSuspendTime) {
        const int64_t away = time::steadyNowNs() - checker.suspendTimeNs;
        checker.suspendTimeNs = VersionChecker::kNoSuspendTime;
        if (!checker.busy && !checker.busyPatch) {
            // With the strict comparison, exactly 60,000,000,000 ns away counts as long enough,
            // while 59,999,999,999 ns does not. This branch also turns a pending light check into
            // a full one.
            if (away > kPatchCheckAfterNs && enablePatch_ && !patchCheckSuppressed_) {
                checker.checkRequested = true;
                checker.lightCheck = false;
            } else if (!checker.checkRequested) {
                // Reached after a short absence, or a long one with patching off or suppressed. A
                // request already pending keeps its kind, so a waiting full check is not
                // downgraded.
                checker.lightCheck = true;
                checker.checkRequested = true;
            }
        }
    }
    if (tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance()) {
        sound->resume();
    }
    forEachBelow(*this, [](FrameBase& frame) { frame.onResume(); });
    media::MediaManager* media = media::MediaManager::instance();
    if (media != nullptr && media->hasMovie()) {
        media->resumeMovie();
    }
}

// Calls each task once per pass and drops it when it returns true. The synthetic click, for
// example, returns false, false, true and so lives for three passes.
void MainFrameLocal::runMainLoopTasks()
{
    for (auto it = mainLoopTasks_.begin(); it != mainLoopTasks_.end();) {
        if ((*it)()) {
            it = mainLoopTasks_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace dravel::fw::frame
