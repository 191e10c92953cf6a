#pragma once
// How view objects find GUI elements: every GUI node is an element, a face
// reaches its node, and names are compared as the GUI's ids.
#include <string>
#include <vector>

namespace tvn::gui {
class GuiInterface;
class GuiWidget;
class IGuiElement;
} // namespace tvn::gui

namespace dravel::fw::view {

// The element behind a face or node; null for null or a faceless object.
tvn::gui::IGuiElement* elementOf(tvn::gui::GuiInterface* face);
// The element's node is named `name` (as an id made like the GUI makes it).
bool hasElementName(tvn::gui::IGuiElement* element, const std::string& name);
// The root widget nodes of a GUI layer, in order.
std::vector<tvn::gui::IGuiElement*> listWidgetRoots(const tvn::gui::GuiWidget& layer);
// The element's descendants, pre-order (the element itself left out); a
// list adds its item template last.
std::vector<tvn::gui::IGuiElement*> listDescendants(tvn::gui::IGuiElement* element);
// The element and every descendant, pre-order.
std::vector<tvn::gui::IGuiElement*> listSubtree(tvn::gui::IGuiElement* element);

} // namespace dravel::fw::view
