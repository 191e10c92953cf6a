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

} // namespace tvn::gui
