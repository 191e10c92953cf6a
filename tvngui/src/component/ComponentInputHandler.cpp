/*
 * Moves a component's entry between its manager's event lists, with list_ as the record of where
 * it stands.
 */
#include "ComponentInputHandler.h"

#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNode.h"

namespace tvn::gui {

void ComponentInputEntry::join(std::int32_t index)
{
    leave();
    if (GuiServices* manager = owner_.getGuiManager()) {
        manager->addEventListener(this, index);
        list_ = index;
    }
}

void ComponentInputEntry::leave()
{
    if (list_ < 0) {
        return;
    }
    if (GuiServices* manager = owner_.getGuiManager()) {
        manager->removeEventListener(this, list_);
    }
    // Forgotten even without a manager, so a second leave does nothing.
    list_ = -1;
}

} // namespace tvn::gui
