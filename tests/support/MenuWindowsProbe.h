#pragma once
// What tests read of the game windows: the objects in list order, and the
// ones their callers still hold (not asked to close).
#include <vector>

#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuObject.h"

namespace dravel::test {

inline std::vector<mirel::app::menu::MenuObject*> openWindows()
{
    std::vector<mirel::app::menu::MenuObject*> windows;
    for (const std::int32_t id : mirel::app::menu::MenuApi::objectIds()) {
        windows.push_back(mirel::app::menu::MenuApi::findObject(id));
    }
    return windows;
}

inline std::vector<mirel::app::menu::MenuObject*> heldWindows()
{
    std::vector<mirel::app::menu::MenuObject*> windows;
    for (mirel::app::menu::MenuObject* window : openWindows()) {
        if (!window->closeRequested()) {
            windows.push_back(window);
        }
    }
    return windows;
}

} // namespace dravel::test
