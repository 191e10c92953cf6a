#pragma once
// Tree queries the focus navigation shares: element and node conversions,
// typed ancestors, pre-order collision collection and the view window of a
// list item.
#include <cstdint>
#include <vector>

namespace tvn::gui {

class GuiNode;
class IGuiNode;
class CollisionNode;
class WidgetNode;
class ListComponentNode;
class ListItemComponentNode;

namespace focusnodes {

GuiNode* nodeOf(IGuiNode* element);
CollisionNode* collisionOf(IGuiNode* element);
IGuiNode* elementOf(GuiNode* node);

// Strict ancestors.
WidgetNode* widgetAbove(const GuiNode* node);
ListItemComponentNode* listItemAbove(const GuiNode* node);
ListComponentNode* listAbove(const GuiNode* node);
// The node itself when it is a list, else the nearest list above.
ListComponentNode* listAtOrAbove(GuiNode* node);
bool isScrollView(const GuiNode* node);
bool isAncestor(const GuiNode* ancestor, const GuiNode* node);

// The collision nodes of the subtree, root included, in pre-order.
void collectCollisions(GuiNode* root, std::vector<CollisionNode*>& out);
CollisionNode* firstCollision(GuiNode* root);

// The item with `index` of the list as a node, or null.
ListItemComponentNode* itemAt(ListComponentNode& list, std::int32_t index);

// Where an item stands against its list's visible window.
struct ListWindow {
    // The first item of the item's row (the item itself when none matches).
    std::int32_t rowStart = 0;
    // The earliest item that still fits the view together with this one.
    std::int32_t lowStart = 0;
    // The scroll view's first visible item.
    std::int32_t firstVisible = 0;
};
// False when the list has no visible scroll view.
bool measureListWindow(ListComponentNode& list, ListItemComponentNode& item, ListWindow& out);

} // namespace focusnodes
} // namespace tvn::gui
