#pragma once
// What a widget reads from its manager, in one place.
#include <array>
#include <cstddef>
#include <vector>

#include "tvn/gui/WidgetTransform.h"

namespace tvn::gui {

class GeneralComponentManager;
class GuiManager;
class GuiMenuLoader;
class GuiNode;

namespace widget_access {

bool hashLongNames(const GuiManager& manager);
GuiMenuLoader* menuLoader(GuiManager& manager);
GeneralComponentManager* componentFiles(GuiManager& manager);
// One of the manager's per-kind node lists, reused between requests.
std::vector<GuiNode*>& scratchNodes(GuiManager& manager, std::size_t slot);
std::array<float, 2> baseAspect(const GuiManager& manager);
WidgetScreenValues screenValues(const GuiManager& manager);

} // namespace widget_access
} // namespace tvn::gui
