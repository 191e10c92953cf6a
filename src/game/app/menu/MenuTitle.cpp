#include "game/app/menu/MenuTitle.h"

#include <cstdio>

#include "dravel/fw/input/Input.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/module/Kag.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiMenu.h"

namespace mirel::app::menu {
namespace {

constexpr int kActionPrevious = 0;
constexpr int kActionNext = 2;
constexpr std::int32_t kEntryCount = static_cast<std::int32_t>(MenuTitle::kEntries.size());
// The tag of the layout's root timeline.
constexpr const char* kRootTag = "menu_root";

bool titleActionTriggered(int action)
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    return input != nullptr && static_cast<std::size_t>(action) < input->actionTable().size() &&
           input->isActionTrigger(action) != 0;
}

} // namespace

void MenuTitle::update(float)
{
    if (!inputEnabled || resultBits != 0) {
        return;
    }
    if (step != kStepMainMenu) {
        if (titleActionTriggered(input::GameKeyMap::currentDecideAction())) {
            enterMainMenu();
        }
        return;
    }
    if (titleActionTriggered(kActionPrevious)) {
        focus = (focus + kEntryCount - 1) % kEntryCount;
    } else if (titleActionTriggered(kActionNext)) {
        focus = (focus + 1) % kEntryCount;
    } else if (titleActionTriggered(input::GameKeyMap::currentDecideAction())) {
        decide(focus);
    }
}

void MenuTitle::enterMainMenu()
{
    step = kStepMainMenu;
    resultBits = 0;
}

void MenuTitle::decide(std::int32_t index)
{
    if (index < 0 || index >= kEntryCount) {
        return;
    }
    focus = index;
    resultBits = 2u << index;
    if (resultBits == kLastEpisode) {
        krkrz::Kag::setPlayMode(kLastEpisodeMode, kLastEpisodeIndex);
    }
}

std::string MenuTitle::makeMenuNodeName() const
{
    char name[32];
    std::snprintf(name, sizeof name, "menu_%d_1", static_cast<int>(focus));
    return name;
}

void MenuTitle::playRootTimeline(const std::string& label)
{
    if (tvn::gui::GuiMenu* held = layout()) {
        held->animateRoots(true, orlet::OlQID(kRootTag), orlet::OlQID(label.c_str()), false);
    }
}

void MenuTitle::hideNode(const std::string& name, const std::string& animation)
{
    tvn::gui::GuiMenu* held = layout();
    if (held == nullptr) {
        return;
    }
    if (animation.empty()) {
        held->setNodesVisible(false, orlet::OlQID(name.c_str()));
    } else {
        held->animateRoots(false, orlet::OlQID(name.c_str()), orlet::OlQID(animation.c_str()), false);
    }
}

} // namespace mirel::app::menu
