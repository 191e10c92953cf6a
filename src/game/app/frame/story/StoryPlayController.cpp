/*
 * Holds the story's single play controller and turns its play mode into title speed, sound speed
 * and a status icon. Each update first gives the embedded date title the speed of the current
 * mode, then keeps the scenario skipping in FAST, and then advances the title. instance() is null
 * before createInstance and after destroyInstance, so callers have to check it.
 */
#include "game/app/debug/DebugStoryBot.h"
#include "game/app/frame/story/StoryPlayController.h"

#include <memory>

#include "dravel/fw/media/SoundManager.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/menu/StoryOverlay.h"
#include "game/app/krkrz/base/KagStoryFrame.h"

namespace mirel::app::frame::story {
namespace {

// The categories that play at the auto speed: voices and sound effects.
constexpr std::array<tvn::sound::SoundCategory, 2> kSpeedCategories{5, 6};
// Date titles in FAST; the story bot's fast stage runs them faster still.
constexpr float kFastTitleSpeed = 2.0f;
constexpr float kBotFastTitleSpeed = 8.0f;
// The story bot's fastest play, whose date titles run at kBotFastTitleSpeed.
constexpr std::int32_t kBotFastestSpeedType = 5;

// Returns a reference to the pointer, so that createInstance and destroyInstance can assign
// through it.
StoryPlayController*& installed()
{
    static StoryPlayController* controller = nullptr;
    return controller;
}

// A global of its own: it outlives the controller, for sounds started later.
float& currentSoundSpeed()
{
    static float speed = 1.0f;
    return speed;
}

// Read whenever a speed is applied; a changed setting reaches the sound categories only at the
// next applySoundSpeed. Without game data the answer is no.
bool soundFollowsAutoSpeed()
{
    const gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance();
    return root != nullptr && (root->config.soundflag & gamedata::cmn::GameDataConfig::kSoundAutoVoiceSpeed) != 0;
}

} // namespace

float StoryPlayController::autoSpeed(std::int32_t index)
{
    return isSpeedIndex(index) ? autoSpeedTable[static_cast<std::size_t>(index)] : 1.0f;
}

void StoryPlayController::createInstance()
{
    if (installed() == nullptr) {
        installed() = new StoryPlayController();
    }
}

void StoryPlayController::destroyInstance()
{
    StoryPlayController* controller = installed();
    if (controller == nullptr) {
        return;
    }
    // The category speeds are kept by the sound manager and would otherwise stay in force after
    // the controller is gone.
    if (controller->speedIndex_ == 1 || controller->speedIndex_ == 2) {
        applySoundSpeed(1.0f);
    }
    // Cleared before the delete, so a call to instance() during destruction gets null and not a
    // half-destroyed controller.
    installed() = nullptr;
    delete controller;
}

StoryPlayController* StoryPlayController::instance()
{
    return installed();
}

// The date title draws through its own copy of the pointer, so both must change together, also
// when the menu goes away and null is passed.
void StoryPlayController::setMenuStory(menu::StoryOverlay* menu)
{
    menuStory_ = menu;
    dateTitle_.setMenu(menu);
}

void StoryPlayController::applySoundSpeed(float speed)
{
    currentSoundSpeed() = speed;
    const float applied = soundFollowsAutoSpeed() ? speed : 1.0f;
    if (tvn::sound::SoundManager* sounds = tvn::sound::SoundManager::getInstance()) {
        for (const tvn::sound::SoundCategory category : kSpeedCategories) {
            sounds->setCategorySpeed(category, applied);
        }
    }
}

float StoryPlayController::soundSpeed()
{
    return currentSoundSpeed();
}

// REWIND, PAUSED and a disabled controller all give 1.0. In FAST the factor 2 cuts the title's
// half-second start wait to a quarter of a second.
float StoryPlayController::titleSpeed() const
{
    if (!enabled_) {
        return 1.0f;
    }
    if (mode_ == FAST) {
        const debug::DebugStoryBot* bot = debug::DebugStoryBot::running();
        return bot != nullptr && bot->speedType() == kBotFastestSpeedType ? kBotFastTitleSpeed : kFastTitleSpeed;
    }
    return mode_ == AUTO ? autoSpeed(speedIndex_) : 1.0f;
}

void StoryPlayController::update(float dt)
{
    // setSpeed ignores a change within float precision and re-times a title
    // that is holding.
    dateTitle_.setSpeed(titleSpeed());
    // Repeated each frame, so a scenario that becomes the running one while FAST is on is set to
    // skip as well.
    if (mode_ == FAST && enabled_) {
        if (const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario()) {
            scenario->setSkipMode(true);
        }
    }
    dateTitle_.update(dt);
    if (mode_ == AUTO) {
        krkrz::StoryFrameState::instance().messageWindowShown = 1;
    }
}

void StoryPlayController::hideStatusIcon()
{
    if (menuStory_ != nullptr) {
        menuStory_->hideStatusIcon();
    }
}

void StoryPlayController::showStatusIcon(std::int32_t kind)
{
    if (menuStory_ != nullptr) {
        menuStory_->showStatusIcon(kind, false, 0.0f);
    }
}

// While paused, the icon is that of the mode that was interrupted. If no icon fits the mode, the
// current one is left alone; only `show` false hides it without a replacement.
void StoryPlayController::refreshStatusIcon(bool show)
{
    if (menuStory_ == nullptr) {
        return;
    }
    if (!show) {
        hideStatusIcon();
        return;
    }
    const std::int32_t mode = mode_ == PAUSED ? pausedMode_ : mode_;
    std::int32_t icon = menu::StoryOverlay::kNoIcon;
    if (mode == FAST) {
        icon = kIconFast;
    } else if (mode == REWIND) {
        icon = kIconRewind;
    } else if (mode == AUTO && isSpeedIndex(speedIndex_)) {
        // Relies on the auto icons being numbered consecutively in the order of the speed indices.
        icon = kIconAuto + speedIndex_;
    }
    if (icon != menu::StoryOverlay::kNoIcon) {
        hideStatusIcon();
        showStatusIcon(icon);
    }
}

// The story flag drops at once, even with no title up, while the title itself ends at its next
// update.
void StoryPlayController::skipDateTitle()
{
    dateTitle_.requestSkip();
    krkrz::StoryFrameState::instance().dateTitleActive = false;
}

bool StoryPlayController::holdDateTitle()
{
    return dateTitle_.requestHold();
}

} // namespace mirel::app::frame::story
