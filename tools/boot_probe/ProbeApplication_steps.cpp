// The probe's conditions as the running game answers them, and the step
// runner. The steps run before each game update: a condition is judged on
// the state the last update left, a key pressed now reaches the game at its
// next update, and a shot reads the frame drawn after the last update.
#include "ProbeApplication.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "ProbeShot.h"
#include "ProbeWallClock.h"
#include "ProbeWindow.h"
#include "dravel/fw/platform/Host.h"
#include "dravel/fw/platform/ProcessEntry.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/View.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/story/StoryUiLock.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiSystem.h"
#include "../../tvngui/src/texture/GuiTextureManager.h"

namespace boot_probe {
namespace {

// The story frame's play state, the one that reads the reader's keys.
constexpr std::int32_t kStoryPlayState = 3;

} // namespace

bool ProbeApplication::holds(const Condition& condition) const
{
    switch (condition.kind) {
    case Condition::Kind::Ready:
        return isGameReady();
    case Condition::Kind::View:
        return viewShown(condition.text);
    case Condition::Kind::Page:
        return pageWaits();
    case Condition::Kind::Text:
        return textShows();
    case Condition::Kind::Select: {
        const std::int32_t* lock = mirel::app::story::uiLockWord();
        return lock != nullptr && *lock != mirel::app::story::kUiLockAll &&
               (*lock & mirel::app::story::kUiLockSelect) != 0;
    }
    case Condition::Kind::Idle:
        return nothingPending();
    case Condition::Kind::Scene:
        return gameFrame() != nullptr && gameFrame()->sceneState() == condition.number;
    case Condition::Kind::Log:
        return logSeen(condition.text);
    case Condition::Kind::Notice:
    case Condition::Kind::Quiet:
        return noticeCondition(condition.kind == Condition::Kind::Notice);
    }
    return false;
}

// A notice is shown and counting down (state 2, its layout opened), or none
// is queued at all (with `shown` false).
bool ProbeApplication::noticeCondition(bool shown) const
{
    const mirel::app::frame::MainFrame* frame = gameFrame();
    if (frame == nullptr || frame->sysMessageManager_ == nullptr) {
        return false;
    }
    const auto& messages = frame->sysMessageManager_->messages();
    if (!shown) {
        return messages.empty();
    }
    constexpr std::uint8_t kCountingDown = 2;
    return !messages.empty() && messages.front().state == kCountingDown;
}

// The page cursor shows only while a page wait runs.
bool ProbeApplication::pageWaits() const
{
    namespace krkrz = mirel::app::krkrz;
    if (trace_.storyState() != kStoryPlayState) {
        return false;
    }
    const std::shared_ptr<krkrz::KAGTextLayer> layer = krkrz::Kag::textLayer();
    return layer != nullptr && layer->pageCursor().isVisible() && !krkrz::Kag::isTextStillAppearing();
}

// A glyph of the page has begun to appear.
bool ProbeApplication::textShows() const
{
    namespace krkrz = mirel::app::krkrz;
    if (trace_.storyState() != kStoryPlayState) {
        return false;
    }
    const std::shared_ptr<krkrz::KAGTextLayer> layer = krkrz::Kag::textLayer();
    if (layer == nullptr) {
        return false;
    }
    const auto& glyphs = layer->displayedEntries();
    return std::any_of(glyphs.begin(), glyphs.end(), [](const auto& glyph) { return glyph.level > 0; });
}

bool ProbeApplication::nothingPending() const
{
    namespace krkrz = mirel::app::krkrz;
    if (!isGameReady()) {
        return false;
    }
    const krkrz::KagRequests& requests = krkrz::Kag::moduleState().requests;
    const bool saveRequested =
        requests.quickSaveRequested != 0 || requests.slotSaveRequested != 0 || requests.autoSaveRequested != 0;
    return !saveRequested && mirel::app::story::rootvalues::quickLoad() == 0 && !mirel::app::saveload::saveloadBusy() &&
           !krkrz::Kag::isTransitionRunning() && !krkrz::Kag::isTextStillAppearing() && guiSettled();
}

// A resize reaches the GUI once its transitions end; it then hides the
// menus for a moment, loads their pictures again at the new resolution, or
// fades them on an orientation change: until all is over, a shot shows less
// than the screen will.
bool ProbeApplication::guiSettled() const
{
    const tvn::gui::GuiManager* gui = gameFrame() != nullptr ? gameFrame()->guiManager_ : nullptr;
    if (gui == nullptr) {
        return true;
    }
    const tvn::gui::GuiTextureManager* textures = gui->getTextureManager();
    const tvn::gui::GuiSystem* system = tvn::gui::GuiSystem::instance();
    return !gui->isScreenChangePending() && !gui->isDrawSuppressed(true) &&
           (textures == nullptr || (!textures->isLoading() && !textures->isReloadPending())) &&
           (system == nullptr || !system->isTransitionRunning());
}

bool ProbeApplication::viewShown(const std::string& name) const
{
    const mirel::app::frame::MainFrame* frame = gameFrame();
    if (frame == nullptr || frame->viewService_ == nullptr) {
        return false;
    }
    const dravel::fw::view::View* view = frame->viewService_->currentView();
    return view != nullptr && view->getName() == name;
}

void ProbeApplication::runSteps()
{
    if (options_.steps.empty()) {
        return;
    }
    while (stepIndex_ < options_.steps.size()) {
        if (!runStep(options_.steps[stepIndex_])) {
            return;
        }
        ++stepIndex_;
        stepFrames_ = 0;
    }
    requestClose();
}

bool ProbeApplication::runStep(const Step& step)
{
    switch (step.kind) {
    case Step::Kind::Until:
        return runUntil(step);
    case Step::Kind::Key:
        // Pressed for one update, released for the next; the step after it
        // starts one update later, so a second press is seen as one.
        if (stepFrames_ == 0) {
            sendKey(step.glfwKey, true);
        } else if (stepFrames_ == 1) {
            sendKey(step.glfwKey, false);
        }
        return stepFrames_++ == 2;
    case Step::Kind::Click:
        if (stepFrames_ == 0) {
            sendClick(step.x, step.y, step.button, true);
        } else if (stepFrames_ == 1) {
            sendClick(step.x, step.y, step.button, false);
        }
        return stepFrames_++ == 2;
    case Step::Kind::Frames:
        return stepFrames_++ == step.frames;
    case Step::Kind::Shot:
        if (!takeShot(step.file)) {
            shotsWritten_ = false;
        }
        return true;
    case Step::Kind::Utc:
        setSteppedWallClock(step.utcMs);
        return true;
    case Step::Kind::Resize:
        // Without a desktop window there is nothing to resize: the run fails as a missed wait does.
        if (!resizeWindow(step.x, step.y)) {
            std::fprintf(stderr, "boot_probe: step %zu: no desktop window to resize\n", stepIndex_ + 1);
            waitsMet_ = false;
        }
        return true;
    }
    return true;
}

// A bounded wait that runs out fails the run and closes the window at once:
// what follows it would only wait for the same thing.
bool ProbeApplication::runUntil(const Step& step)
{
    if (holds(step.condition)) {
        if (step.within > 0) {
            std::printf("until held after %d of %d frames\n", stepFrames_, step.within);
            std::fflush(stdout);
        }
        return true;
    }
    if (step.within > 0 && ++stepFrames_ > step.within) {
        std::fprintf(stderr, "boot_probe: step %zu: the condition did not hold within %d frames\n", stepIndex_ + 1,
                     step.within);
        waitsMet_ = false;
        stepIndex_ = options_.steps.size();
        requestClose();
        return false;
    }
    return false;
}

bool ProbeApplication::takeShot(const std::string& file)
{
    int width = 0;
    int height = 0;
    if (dravel::fw::platform::Host* host = dravel::fw::platform::activeHost()) {
        host->framebufferSize(width, height);
    }
    const ShotImage image = readPresentedFrame(width, height);
    if (image.rgb.empty() || !saveShot(file, image)) {
        std::fprintf(stderr, "boot_probe: no shot written to %s\n", file.c_str());
        return false;
    }
    return true;
}

} // namespace boot_probe
