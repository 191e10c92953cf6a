/*
 * Gives the menu controllers two shared steps: gathering the flag bits of a list of transition
 * words, and attaching or detaching a collision listener on a widget's front touch area.
 */
#include "GuiMenuController.h"

#include "../collision/CollisionNode.h"
#include "../transition/GuiTransitionSet.h"
#include "tvn/gui/GuiWidget.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {

void GuiMenuController::readTransitionFlags(const GutElement& element)
{
    const GutElement* list = element.findChild(gutKey("trasitions"));
    if (list == nullptr) {
        return;
    }
    const std::uint32_t wordKey = gutKey("trasition");
    for (const GutElement* word = list->findChild(wordKey); word != nullptr; word = word->findNextSibling(wordKey)) {
        // Bits are joined by OR, so neither the order of the words nor a repeated word changes the
        // result.
        flags_ |= GuiTransitionSet::flagOfWord(word->getString());
    }
}

void GuiMenuController::listenToTouchArea(GuiWidget& widget, IGuiCollisionBehavior* listener, bool listen)
{
    CollisionNode* area = widget.getFrontCollision();
    if (area == nullptr) {
        return;
    }
    if (listen) {
        area->addListener(listener);
    } else {
        area->removeListener(listener);
    }
}

} // namespace tvn::gui
