// The shrine scene's frame: the recorder's requests, the dropped story
// requests, the per-frame services, the text's render size, the script's
// step with its first fade-in, the hint under pad focus and the gesture
// bookkeeping; and the draw of the KAG layers into the story layout.
#include <array>
#include <cstdint>
#include <memory>

#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/frame/minigame/SubFrameJinja.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/frame/story/StoryViewDraw.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/tags/EmaMenu.h"
#include "game/app/krkrz/tags/KagJinjaObject.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/tool/TimelineRecorder.h"
#include "orlet/OlQID.h"

namespace mirel::app::frame::minigame {
namespace {

using story::StoryPlayController;
using story::storyframe::mainFrame;

// The story view's requests; this scene takes the advance (1) and drops
// the menu requests (2 to 4).
constexpr std::uint8_t kRequestAdvance = 1;
constexpr std::uint8_t kLastDroppedRequest = 4;
// The fade-in waits for this update, then for KAG's resources.
constexpr std::int32_t kFadeInFrame = 5;
constexpr float kFadeInSeconds = 0.25f;
// Fast play runs the script this much faster.
constexpr float kFastScale = 8.0f;
// The font view whose size, doubled, the text is rendered at, and the
// margins the shrine's window keeps then.
const orlet::OlQID kTextViewName("story2_h");
constexpr std::int32_t kTextLeftMargin = 110;
constexpr std::int32_t kTextTopMargin = 20;

float scenarioStep(float dt)
{
    const StoryPlayController* play = StoryPlayController::instance();
    if (play == nullptr) {
        return dt;
    }
    if (play->mode() == StoryPlayController::AUTO) {
        return dt * StoryPlayController::autoSpeed(play->speedIndex());
    }
    return play->mode() == StoryPlayController::FAST ? dt * kFastScale : dt;
}

} // namespace

std::int32_t SubFrameJinja::onUpdate(float dt)
{
    tool::TimelineRecorder& recorder = *tool::TimelineRecorder::getInstance();
    if (recorder.takeFlag(tool::TimelineRecorder::kFinished)) {
        mainFrame().requestQuit();
        return 0;
    }
    if (recorder.takeFlag(tool::TimelineRecorder::kRestartScene)) {
        return 1;
    }
    bool advanceRequested = false;
    for (std::uint8_t id = kRequestAdvance; id <= kLastDroppedRequest; ++id) {
        if (mainFrame().cancelRequest(id) && id == kRequestAdvance) {
            advanceRequested = true;
        }
    }
    ++frameCount_;
    updateServices(dt);
    updateFontResolution();

    std::int32_t result = 0;
    if (updateStep_ == 0) {
        story::storyframe::setInGameKeyMode();
        updateStep_ = 1;
    }
    if (updateStep_ == 1) {
        result = play(dt, advanceRequested);
    }
    updateFocusHint();
    if (krkrz::Kag::pressedButton() == nullptr && hintLayer_ != nullptr) {
        hideHint();
    }
    if (gesture_.touchActive()) {
        gesture_.touchTime += dt;
    }
    gesture_.clearFlags();
    return result;
}

void SubFrameJinja::updateServices(float dt)
{
    if (StoryPlayController* play = StoryPlayController::instance()) {
        play->update(dt);
    }
    menu::MenuApi::update(dt);
    if (gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance()) {
        // The story layout's font view shows the text window unless a menu
        // covers it.
        gamedata::flowdata::storyTextShown(*root) = 1;
        gamedata::flowdata::textWindowUncovered(*root) = menuCommonBg_.isOpen() || menuStoryMain_.isOpen() ? 0 : 1;
    }
    menuCommonBg_.updateBlur();
    menuStory_.updateStatusIcon(dt);
    menuControl_.update(dt);
    // The key guide's back counts only soon after its press.
    menuKeyGuide_.advanceInputTimer(dt);
}

void SubFrameJinja::updateFontResolution()
{
    const ContentRect& content = mainFrame().contentRect();
    const std::array<std::int32_t, 2> screen = {content.width, content.height};
    if (!fontResize_ || screen == lastScreen_) {
        return;
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    menuStory_.getFontViewSize(kTextViewName, width, height);
    if (width == 0 || height == 0) {
        return;
    }
    // Twice the view's size keeps the text sharp when the view is scaled up.
    fontSize_ = {width * 2, height * 2};
    lastScreen_ = screen;
    if (const std::shared_ptr<krkrz::KAGTextLayer> layer = krkrz::Kag::textLayer()) {
        layer->setRenderSize(fontSize_[0], fontSize_[1]);
        layer->setMargins(kTextLeftMargin, kTextTopMargin);
        layer->recalcTextMetrics();
    }
}

std::int32_t SubFrameJinja::play(float dt, bool advanceRequested)
{
    if (gesture_.tap || advanceRequested) {
        if (app::story::rootvalues::messageWindowVisible() == 0) {
            // The first tap only brings the hidden window back.
            app::story::rootvalues::setMessageWindowVisible(1);
        } else if (const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario()) {
            scenario->setSkipNext(true);
        }
    }
    const std::int32_t result = krkrz::Kag::update(scenarioStep(dt));
    drawReady_ = krkrz::Kag::stepped() != 0;
    menuHistory_.update(dt);
    if (frameCount_ == kFadeInFrame) {
        fadePending_ = true;
    }
    if (fadePending_ && !krkrz::KAGResource::isSyncPending()) {
        startFadeIn();
    }
    return result;
}

void SubFrameJinja::startFadeIn()
{
    MainFrame& frame = mainFrame();
    frame.blankUntilReady_ = false;
    // The recorder's pictures are taken without the fade.
    const bool recording = tool::TimelineRecorder::getInstance()->isRecording();
    story::storyframe::fadeFromBlack(recording ? 0.0f : kFadeInSeconds);
    story::storyframe::setInGameLock();
    fadePending_ = false;
}

void SubFrameJinja::updateFocusHint()
{
    const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario();
    const std::shared_ptr<krkrz::KagJinjaObject> shrine = scenario != nullptr ? scenario->jinjaObject() : nullptr;
    if (shrine == nullptr) {
        return;
    }
    const std::shared_ptr<krkrz::KAGLayer> focused = shrine->emaMenuOpen() && shrine->emaMenu() != nullptr
                                                         ? shrine->emaMenu()->handleInput()
                                                         : shrine->handleButtonInput();
    if (focused == nullptr) {
        return;
    }
    menu::MenuStory::ViewRect view;
    menuStory_.getImageViewRect(view);
    showHintFor(focused, focused->screenX() - static_cast<float>(view.left) + focused->getImageWidth() / 2.0f,
                focused->screenY() - static_cast<float>(view.top) + focused->getImageHeight() / 2.0f);
}

void SubFrameJinja::onDraw()
{
    if (drawReady_) {
        story::drawKagIntoStoryViews(menuStory_);
    }
}

} // namespace mirel::app::frame::minigame
