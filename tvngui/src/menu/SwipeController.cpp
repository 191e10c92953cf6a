/*
 * Reads a swipe trigger's next and previous menu names, then lets the base class read the
 * transition flags. An absent name element leaves its member unchanged.
 */
#include "SwipeController.h"

#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {

void SwipeController::load(const GutElement& element)
{
    const GuiManager* manager = getMenu().getManager();
    // Without a manager, long names are not hashed; both names are read with the same setting.
    const bool hashLongNames = manager != nullptr && manager->isHashLongNames();
    if (const GutElement* next = element.findChild(gutKey("nextMenu"))) {
        nextMenu_ = next->getQID(hashLongNames, orlet::OlQID());
    }
    if (const GutElement* prev = element.findChild(gutKey("prevMenu"))) {
        prevMenu_ = prev->getQID(hashLongNames, orlet::OlQID());
    }
    readTransitionFlags(element);
}

} // namespace tvn::gui
