/*
 * Forwards each request to one GuiManager call and returns its result unchanged, so callers need
 * only a forward declaration of the manager; scratchNodes hands out a reference, so edits to that
 * list stay with the manager.
 */
#include "WidgetManagerAccess.h"

#include "tvn/gui/GuiManager.h"

namespace tvn::gui::widget_access {

bool hashLongNames(const GuiManager& manager)
{
    return manager.isHashLongNames();
}

GuiMenuLoader* menuLoader(GuiManager& manager)
{
    return manager.getMenuLoader();
}

GeneralComponentManager* componentFiles(GuiManager& manager)
{
    return manager.getGeneralComponentManager();
}

std::vector<GuiNode*>& scratchNodes(GuiManager& manager, std::size_t slot)
{
    return manager.getScratchNodes(slot);
}

std::array<float, 2> baseAspect(const GuiManager& manager)
{
    return manager.getBaseAspect();
}

WidgetScreenValues screenValues(const GuiManager& manager)
{
    return manager.getWidgetScreenValues();
}

} // namespace tvn::gui::widget_access
