#include "game/app/view/ViewBase.h"

#include <cstddef>

#include "dravel/fw/input/Input.h"
#include "game/app/menu/LayoutNodes.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiElement.h"

namespace mirel::app::view {

void ViewBase::clearInputHandlers()
{
    focusChanged_ = nullptr;
    inputAllowed_ = nullptr;
    elementInput_ = nullptr;
    modeNotify_ = nullptr;
    poll_ = nullptr;
}

bool ViewBase::markFocus(Element* element, bool on)
{
    tvn::gui::GuiNode* root = element != nullptr ? element->getNode() : nullptr;
    if (root == nullptr) {
        return false;
    }
    bool found = false;
    menu::layoutnodes::forEachInSubtreeOrAll(*root, orlet::OlQID("focus"), [&](tvn::gui::GuiNode& node) {
        on ? node.show(true) : node.hide(true);
        found = true;
    });
    return found;
}

void ViewBase::markAndNotify(Element* previous, Element* next)
{
    markFocus(previous, false);
    markFocus(next, true);
    if (focusChanged_) {
        focusChanged_(previous, next);
    }
}

void ViewBase::markAndSound(Element* previous, Element* next, std::int32_t sound, bool honourMute)
{
    markFocus(previous, false);
    markFocus(next, true);
    if (previous != nullptr && next != nullptr && previous != next && (!honourMute || focusSoundMute_ == 0)) {
        menu::MenuSoundPlayer::instance().playSe(sound);
    }
    focusSoundMute_ = 0;
}

namespace {

const dravel::fw::input::KeyAction* defaultAction(int n)
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    if (input == nullptr || n < 0 || static_cast<std::size_t>(n) >= input->ownActionTable().size()) {
        return nullptr;
    }
    return &input->ownActionTable()[static_cast<std::size_t>(n)];
}

} // namespace

bool hasAction(std::uint32_t bits, int n, bool withCode)
{
    const dravel::fw::input::KeyAction* action = defaultAction(n);
    if (action == nullptr || (static_cast<std::uint32_t>(action->value) & bits) == 0) {
        return false;
    }
    if (!withCode) {
        return true;
    }
    for (const std::int32_t code : action->codes) {
        if (code != 0) {
            return true;
        }
    }
    return false;
}

std::uint32_t actionValue(int n)
{
    const dravel::fw::input::KeyAction* action = defaultAction(n);
    return action != nullptr ? static_cast<std::uint32_t>(action->value) : 0;
}

} // namespace mirel::app::view
