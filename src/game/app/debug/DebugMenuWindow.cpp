/*
 * Updates a menu's child chain first and reads the list's selection afterwards, so a click noticed
 * in this call is answered by it.
 */
#include "game/app/debug/DebugMenuWindow.h"

#include "game/app/debug/DebugWindowList.h"

namespace mirel::app::debug {

std::int32_t DebugMenuWindow::update()
{
    for (DebugWindowBase* window = child(); window != nullptr; window = window->child()) {
        window->update();
    }
    // The cast relies on the direct child being the button list.
    const auto* list = static_cast<const DebugWindowList*>(child());
    return list != nullptr && list->selection() > 0 ? list->selection() : 0;
}

} // namespace mirel::app::debug
