// Screen size changes of the root frame: deferral, the screen-size listeners
// around the engine's own resizing, and each sub-frame's two-step change
// sequence, whose unfinished rest is retried as a deferred task.
#include "fw/frame/MainFrame_local.h"

#include <memory>

#include "fw/util/RootFrameSwitches.h"
#include "dravel/fw/io/hid/HidSys.h"
#include "dravel/fw/media/MediaManager.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::frame {
namespace {

// One frame's change sequence: onResolutionChanging with the old size until
// it answers non-zero, then onResolutionChanged with the new size until it
// does; a negative answer abandons the sequence.
struct ScreenSizeChange {
    int oldWidth = 0;
    int oldHeight = 0;
    int newWidth = 0;
    int newHeight = 0;
    bool changingDone = false;

    // True once the sequence is over (finished or abandoned).
    bool step(FrameBase& frame)
    {
        if (!changingDone) {
            const int result = frame.onResolutionChanging(oldWidth, oldHeight);
            if (result == 0) {
                return false;
            }
            if (result < 0) {
                return true;
            }
            changingDone = true;
        }
        return frame.onResolutionChanged(newWidth, newHeight) != 0;
    }
};

FrameTaskList::Task asTask(std::shared_ptr<ScreenSizeChange> change)
{
    // The task list copies its tasks, so the progress lives behind a pointer.
    return [change = std::move(change)](FrameBase* frame) { return change->step(*frame) ? 1 : 0; };
}

} // namespace

void MainFrameLocal::queueScreenSizeChange(FrameBase& frame, int oldWidth, int oldHeight, int newWidth, int newHeight)
{
    addFrameTask(
        &frame,
        asTask(std::make_shared<ScreenSizeChange>(ScreenSizeChange{oldWidth, oldHeight, newWidth, newHeight, false})));
}

void MainFrameLocal::onResolutionUpdated(int width, int height)
{
    orlet::OlLogger::debug("<MainFrame::onResolutionUpdated(%d,%d)>", width, height);
    if (util::isResolutionDeferred()) {
        pendingResolution_ = true;
        pendingWidth_ = width;
        pendingHeight_ = height;
        return;
    }
    orlet::OlLogger::debug("*** setCoordSacle %.1f\n", 1.0);
    if (auto* hid = io::hid::HidSys::getInstance()) {
        hid->setCoordScale(1.0f);
    }
    applyResolution(0, 0, width, height);
}

void MainFrameLocal::applyResolution(int x, int y, int width, int height)
{
    const int oldWidth = screenWidth_;
    const int oldHeight = screenHeight_;
    screenWidth_ = width;
    screenHeight_ = height;
    debug::DebugMenuManager::setScreen({x, y, width, height, 1.0f});
    screenSizeListeners_.forEach(ScreenSizeListeners::Band::BeforeFrames, [=](const ScreenSizeListeners::Entry& e) {
        e.callable(width, height);
        return false;
    });
    orlet::dw::OlDwApi::setViewport(x, y, width, height);
    for (const auto& mark : marks_) {
        if (mark) {
            mark->onResolutionUpdated(width, height);
        }
    }
    if (tapActionMark_) {
        tapActionMark_->onResolutionUpdated(width, height);
    }
    if (guiReady_ && (width != oldWidth || height != oldHeight)) {
        if (auto* gui = tvn::gui::GuiSystem::instance()) {
            // The viewport's vertical origin is the GUI's screen offset.
            gui->setScreenSize(width, height, 0, y);
            gui->setWindowSize(width, height);
        }
    }
    if (media::MediaManager* media = media::MediaManager::instance()) {
        media->setScreenSize(width, height);
    }
    forEachBelow(*this, [&](FrameBase& frame) {
        auto change = std::make_shared<ScreenSizeChange>(ScreenSizeChange{oldWidth, oldHeight, width, height, false});
        if (!change->step(frame)) {
            addFrameTask(&frame, asTask(std::move(change)));
        }
    });
    screenSizeListeners_.forEach(ScreenSizeListeners::Band::AfterFrames, [=](const ScreenSizeListeners::Entry& e) {
        e.callable(width, height);
        return false;
    });
}

} // namespace dravel::fw::frame
