/*
 * Holds the shrine scene's message display reset, its text speeds, its hint and its handling of
 * layout events. An event looks up the embedded menu that owns the layout by name; that menu
 * receives the layout when it loads and opens, and gives it up once it has closed. When the
 * configuration layout begins to close, the text speeds are applied again, so that changed
 * settings reach the text layer. The hint keeps hold of the layer it was shown for until it is
 * hidden.
 */
#include "game/app/frame/minigame/SubFrameJinja.h"

#include <algorithm>
#include <memory>
#include <string>

#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/frame/story/TextWindowDisplay.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/util/GameLog.h"
#include "orlet/OlSaturatingCast.h"
#include "tvn/gui/GuiMenu.h"

namespace mirel::app::frame::minigame {
namespace {

// The configuration's text speed is a fraction of this many percent, which
// is also the layer's fastest.
constexpr float kTextSpeedScale = 250.0f;
// The upper bound of the final clamp in applyTextSpeeds. It equals the scale, so a fontspeed of
// 1.0 without a divisor lands exactly on it.
constexpr std::int32_t kMaxTextSpeed = 250;

// Returns a copy that does not depend on the layout's lifetime. The pointer is not checked here,
// so callers must rule out null first.
std::string layoutName(const tvn::gui::GuiMenu* menu)
{
    return menu->getName().c_str();
}

} // namespace

SubFrameJinja::SubFrameJinja()
{
    app::story::rootvalues::setMessageWindowVisible(1);
    gesture_.enabled = true;
}

SubFrameJinja::~SubFrameJinja() = default;

std::int32_t SubFrameJinja::onResizeEnd(std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
    resetMessageDisplay();
    return 1;
}

void SubFrameJinja::resetMessageDisplay()
{
    // The shared reset is exactly this scene's: no window draw held back,
    // the glyphs at scale 1.0 and the window picture shown.
    story::resetTextWindowDisplay();
}

void SubFrameJinja::applyTextSpeeds()
{
    // Without the configuration or the text layer nothing is changed. Holding the layer by shared
    // pointer keeps it alive for the whole call.
    const auto* root = gamedata::cmn::GameDataRoot::instance();
    const std::shared_ptr<krkrz::KAGTextLayer> layer = krkrz::Kag::textLayer();
    if (root == nullptr || layer == nullptr) {
        return;
    }
    // The play controller's speed divides the text speed as it does the
    // story's: auto play at a higher speed reveals the text sooner.
    const story::StoryPlayController* play = story::StoryPlayController::instance();
    // Only auto play divides the speed; without a controller, or in another mode, the divisor is
    // 1.0.
    const float divisor = play != nullptr && play->mode() == story::StoryPlayController::AUTO
                              ? story::StoryPlayController::autoSpeed(play->speedIndex())
                              : 1.0f;
    // With a fontspeed of 0.5 this gives 125; an auto speed of 2.5 then brings it down to 50. The
    // saturating casts keep an oversized value from overflowing the integer.
    const auto percent = orlet::saturatingCast<std::int32_t>(root->config.fontspeed * kTextSpeedScale);
    const auto speed = orlet::saturatingCast<std::int32_t>(static_cast<float>(percent) / divisor);
    // Keeps the layer's speed within 0 to 250 whatever the configuration holds: a fontspeed of 2.0
    // gives 500 and ends as 250, a negative one ends as 0.
    layer->revealStyle().textSpeed = std::clamp(speed, 0, kMaxTextSpeed);
    krkrz::Kag::updateBlinkingGlyphs(root->config.fontread);
}

void SubFrameJinja::showHintFor(const std::shared_ptr<krkrz::KAGLayer>& layer, float x, float y)
{
    // A layer without button data has no hint text, so it also removes a hint left from the layer
    // before it.
    if (layer == nullptr || layer->buttonData().empty()) {
        hideHint();
        return;
    }
    menuStory_.showHint(layer->buttonData(), x, y);
    // This shared reference keeps the layer alive as long as its hint is up; hideHint drops it.
    hintLayer_ = layer;
}

void SubFrameJinja::hideHint()
{
    // The story layout may not be loaded yet or may already be released. The node is then left
    // alone, but the layer is still let go.
    if (menuStory_.layout() != nullptr) {
        menuStory_.setNodesVisible("hint", false);
    }
    hintLayer_.reset();
}

// The first match wins, so where two menus share a layout name the one earlier in the table
// receives the events, and reordering the table would change which one that is.
menu::MenuBase* SubFrameJinja::findMenuByLayout(const std::string& name)
{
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

void SubFrameJinja::onLoadedMenu(tvn::gui::GuiMenu* menu)
{
    if (menu == nullptr) {
        return;
    }
    const std::string name = layoutName(menu);
    MIREL_LOG_INFO("onLoadedMenu : %s", name.c_str());
    if (menu::MenuBase* owner = findMenuByLayout(name)) {
        owner->storeLayout(menu);
        owner->onLoaded();
    } else {
        // A layout that belongs to no embedded menu is not an error: it still gets the shared load
        // handling and its priority below.
        MIREL_LOG_DEBUG("onLoadedMenu : %s", name.c_str());
    }
    menu::MenuApi::onMenuLoaded(menu);
    menu::MenuApi::setMenuPriority(menu);
}

void SubFrameJinja::onOpenMenu(tvn::gui::GuiMenu* menu, std::int32_t)
{
    if (menu == nullptr) {
        return;
    }
    const std::string name = layoutName(menu);
    MIREL_LOG_INFO("onOpenMenu : %s", name.c_str());
    if (menu::MenuBase* owner = findMenuByLayout(name)) {
        owner->attachLayout(menu);
    }
    menu::MenuSoundPlayer::instance().registerWith(menu);
}

void SubFrameJinja::onOpenedMenu(tvn::gui::GuiMenu* menu)
{
    if (menu == nullptr) {
        return;
    }
    MIREL_LOG_INFO("onOpenedMenu : %s", layoutName(menu).c_str());
    // The in-story main menu has no place in the shrine: it closes as soon
    // as it has opened.
    if (findMenuByLayout(layoutName(menu)) == &menuStoryMain_) {
        menuStoryMain_.close();
        menuStoryMain_.setOpen(false);
    }
}

void SubFrameJinja::onCloseMenu(tvn::gui::GuiMenu* menu)
{
    if (menu == nullptr) {
        return;
    }
    MIREL_LOG_INFO("onCloseMenu : %s", layoutName(menu).c_str());
    // A failed lookup gives null, which never equals a member's address, so unknown layouts pass
    // by. This event comes when the closing begins, before onClosedMenu takes the menu's layout
    // away.
    if (findMenuByLayout(layoutName(menu)) == &menuConfig_) {
        applyTextSpeeds();
    }
}

void SubFrameJinja::onClosedMenu(tvn::gui::GuiMenu* menu, std::int32_t)
{
    if (menu == nullptr) {
        return;
    }
    MIREL_LOG_INFO("onClosedMenu : %s", layoutName(menu).c_str());
    if (menu::MenuBase* owner = findMenuByLayout(layoutName(menu))) {
        // The menu ends its work while it still has the layout, then releases it. The sounds are
        // unregistered afterwards, for layouts without an owner too, matching the registration in
        // onOpenMenu.
        owner->onTerm();
        owner->releaseLayout();
    }
    menu::MenuSoundPlayer::instance().unregisterFrom(menu);
}

} // namespace mirel::app::frame::minigame
