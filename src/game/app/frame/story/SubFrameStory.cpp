#include "game/app/frame/story/SubFrameStory.h"

#include <algorithm>
#include <memory>

#include "dravel/fw/debug/EventTrace.h"
#include "orlet/OlSaturatingCast.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/frame/story/TextWindowDisplay.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/standin/KagTextTagStandIn.h"

namespace mirel::app::frame::story {
namespace {

// The text speeds of the configuration are fractions; the layer takes
// percent, at most this.
constexpr std::int32_t kMaxTextSpeed = 250;

std::int32_t clampSpeed(std::int32_t speed)
{
    return std::clamp(speed, 0, kMaxTextSpeed);
}

} // namespace

const std::array<const char*, SubFrameStory::kFunctionMenuCount> SubFrameStory::kFunctionMenuNames = {
    "f_savegame", "f_loadgame", "f_flowchart", "f_talvek", "f_weapon", "f_config", "f_keyguide"};

const std::array<const char*, 7> SubFrameStory::kResidentLayouts = {"story",       "play",      "dialog", "select",
                                                                    "f_commenubg", "storymenu", "history"};

SubFrameStory::SubFrameStory()
{
    app::story::rootvalues::setMessageWindowVisible(1);
    // A new visit starts over: an observer must not go on from the state a
    // previous visit ended in.
    if (auto* observer = dravel::fw::debug::eventObserver()) observer->onStoryState(storyState_, storyState_);
}

SubFrameStory::~SubFrameStory() = default;

std::int32_t SubFrameStory::onResizeEnd(std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
    resetTextWindowDisplay();
    return 1;
}

void SubFrameStory::applyTextFont()
{
    const auto* root = gamedata::cmn::GameDataRoot::instance();
    const std::shared_ptr<krkrz::KAGTextLayer> layer = krkrz::Kag::textLayer();
    if (root == nullptr || layer == nullptr) {
        return;
    }
    layer->selectFontSet(static_cast<std::int32_t>(root->config.textfont & 1));
}

void SubFrameStory::applyTextConfig()
{
    const auto* root = gamedata::cmn::GameDataRoot::instance();
    const std::shared_ptr<krkrz::KAGTextLayer> layer = krkrz::Kag::textLayer();
    if (root == nullptr || layer == nullptr) {
        return;
    }
    const auto& config = root->config;
    const StoryPlayController* controller = StoryPlayController::instance();
    const float autoFactor = controller != nullptr ? StoryPlayController::autoSpeed(controller->speedIndex()) : 1.0f;
    krkrz::TextRevealStyle& style = layer->revealStyle();
    // The members are public: the menus and tools set them too, so a number
    // beyond the int range saturates rather than being taken as it is.
    const auto percent = orlet::saturatingCast<std::int32_t>(config.fontspeed * 100.0f);
    style.textSpeed = clampSpeed(orlet::saturatingCast<std::int32_t>(static_cast<float>(percent) / autoFactor));
    style.readTextSpeed = clampSpeed(orlet::saturatingCast<std::int32_t>(config.alreadyfontspeed * 100.0f));
    krkrz::Kag::updateBlinkingGlyphs(config.fontread);
    style.fadeInNormal = config.texteffect;
    style.fadeInRead = config.alreadytexteffect;
    krkrz::TextTagStandIn::setLineWaitsOff(false, config.ignorelineconfig);
    krkrz::TextTagStandIn::setLineWaitsOff(true, config.alreadyignorelineconfig);
}

menu::MenuBase* SubFrameStory::findMenuByLayout(const std::string& name)
{
    // The GUI events' order; the panel comes before the player menu, which
    // shares its layout name.
    menu::MenuBase* const order[] = {&menuStory_,   &menuCommonBg_, &menuStoryMain_, &menuControl_,   &menuStoryPlayer_,
                                     &menuHistory_, &menuSave_,     &menuLoad_,      &menuFlowchart_, &menuTalvek_,
                                     &menuWeapon_,  &menuConfig_,   &menuKeyGuide_};
    for (menu::MenuBase* candidate : order) {
        if (candidate->layoutName() == name) {
            return candidate;
        }
    }
    return nullptr;
}

} // namespace mirel::app::frame::story
