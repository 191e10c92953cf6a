/*
 * Fills one list of flick actions from the layout element and later runs that list, in order, for
 * a reported flick, with the flags current at that moment.
 */
#include "FlickController.h"

#include "../gut/GutDocument.h"

namespace tvn::gui {

void FlickController::load(const GutElement& element)
{
    if (const GutElement* flicks = element.findChild(gutKey("flicks"))) {
        GuiMenuFlickAction::loadList(getMenu(), *flicks, actions_);
    }
    readTransitionFlags(element);
}

void FlickController::onFlick(CollisionNode* /*node*/, std::int32_t direction)
{
    for (const auto& action : actions_) {
        action->execute(direction, getTransitionFlags());
    }
}

} // namespace tvn::gui
