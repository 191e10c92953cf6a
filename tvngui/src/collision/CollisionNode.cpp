#include "tvn/gui/CollisionNode.h"

#include "tvn/gui/GuiWidget.h"

namespace tvn::gui {

void CollisionNode::onEnableInputRegistration()
{
    GuiWidget* owner = getOwner();
    if (owner == nullptr || !owner->isOpened() || !owner->isInputRegistrationOn() || !owner->isShown()) {
        return;
    }
    for (const GuiNode* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return;
        }
    }
    inputRegistered_ = true;
}

void CollisionNode::click()
{
    const Pair& position = getPosition();
    const Pair& size = getSize();
    lastClickPoint_ = {position[0] + size[0] * 0.5f, position[1] + size[1] * 0.5f};
    ++clicks_;
}

} // namespace tvn::gui
