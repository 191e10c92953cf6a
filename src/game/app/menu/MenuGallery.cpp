#include "game/app/menu/MenuGallery.h"

#include "orlet/OlQID.h"
#include "tvn/gui/GuiMenu.h"

namespace mirel::app::menu {

void MenuGallery::clearSelect()
{
    // Only the chosen button shows its marker, so hiding every "select"
    // node of the layout hides that one.
    if (!selectedButton.empty() && layout() != nullptr) {
        layout()->setNodesVisible(false, orlet::OlQID("select"));
    }
    selectedButton.clear();
}

} // namespace mirel::app::menu
