/*
 * Answers questions about the GUI tree by following parent, first-child and next-sibling links and
 * asking nodes for their typed form, where null means another kind. The exported pointer queries
 * accept a null start, so their results can be chained without checks in between. The list queries
 * build on them: measureListWindow finds a visible scroll view below the list, then compares the
 * items' rows and positions to fill a ListWindow.
 */
#include "FocusNodes.h"

#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "../component/ListComponentNode.h"
#include "../component/ListItemComponentNode.h"
#include "../component/ListScrollViewComponentNode.h"
#include "tvn/gui/WidgetNode.h"

namespace tvn::gui::focusnodes {

GuiNode* nodeOf(IGuiNode* element)
{
    return element != nullptr ? element->getNode() : nullptr;
}

CollisionNode* collisionOf(IGuiNode* element)
{
    GuiNode* node = nodeOf(element);
    return node != nullptr ? node->asCollisionNode() : nullptr;
}

IGuiNode* elementOf(GuiNode* node)
{
    return node;
}

// The climb stops at the first match, so of nested widgets the innermost one around the node is
// returned.
WidgetNode* widgetAbove(const GuiNode* node)
{
    for (GuiNode* up = node != nullptr ? node->getParent() : nullptr; up != nullptr; up = up->getParent()) {
        if (WidgetNode* widget = up->asWidgetNode()) {
            return widget;
        }
    }
    return nullptr;
}

ListItemComponentNode* listItemAbove(const GuiNode* node)
{
    for (GuiNode* up = node != nullptr ? node->getParent() : nullptr; up != nullptr; up = up->getParent()) {
        if (ListItemComponentNode* item = up->asListItemComponent()) {
            return item;
        }
    }
    return nullptr;
}

ListComponentNode* listAbove(const GuiNode* node)
{
    for (GuiNode* up = node != nullptr ? node->getParent() : nullptr; up != nullptr; up = up->getParent()) {
        if (ListComponentNode* list = up->asListComponent()) {
            return list;
        }
    }
    return nullptr;
}

ListComponentNode* listAtOrAbove(GuiNode* node)
{
    if (node == nullptr) {
        return nullptr;
    }
    if (ListComponentNode* list = node->asListComponent()) {
        return list;
    }
    return listAbove(node);
}

bool isScrollView(const GuiNode* node)
{
    // A list scroll view is a scroll view too.
    return node != nullptr && const_cast<GuiNode*>(node)->asScrollviewComponent() != nullptr;
}

// A node is not its own ancestor, and a null `ancestor` gives false.
bool isAncestor(const GuiNode* ancestor, const GuiNode* node)
{
    for (const GuiNode* up = node != nullptr ? node->getParent() : nullptr; up != nullptr; up = up->getParent()) {
        if (up == ancestor) {
            return true;
        }
    }
    return false;
}

// Appends without clearing `out`, so one vector can gather several subtrees. The walk continues
// below a collision node, so nested ones follow their parent.
void collectCollisions(GuiNode* root, std::vector<CollisionNode*>& out)
{
    if (root == nullptr) {
        return;
    }
    if (CollisionNode* collision = root->asCollisionNode()) {
        out.push_back(collision);
    }
    for (GuiNode* child = root->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        collectCollisions(child, out);
    }
}

CollisionNode* firstCollision(GuiNode* root)
{
    if (root == nullptr) {
        return nullptr;
    }
    if (CollisionNode* collision = root->asCollisionNode()) {
        return collision;
    }
    for (GuiNode* child = root->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (CollisionNode* found = firstCollision(child)) {
            return found;
        }
    }
    return nullptr;
}

// Null stands for an index outside 0..count-1, a missing item or node, or a node of another kind;
// loops over the list must test each result.
ListItemComponentNode* itemAt(ListComponentNode& list, std::int32_t index)
{
    if (index < 0 || index >= list.getItemCount()) {
        return nullptr;
    }
    IGuiListItemComponent* item = list.getItem(index);
    GuiNode* node = item != nullptr ? item->getNode() : nullptr;
    return node != nullptr ? node->asListItemComponent() : nullptr;
}

namespace {

// The root is not tested itself and must not be null. The search also goes below a scroll view
// that is not visible, so one nested in it can be returned.
GuiNode* firstVisibleScrollView(GuiNode* root)
{
    for (GuiNode* child = root->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (isScrollView(child) && child->isVisible()) {
            return child;
        }
        if (GuiNode* found = firstVisibleScrollView(child)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

bool measureListWindow(ListComponentNode& list, ListItemComponentNode& item, ListWindow& out)
{
    GuiNode* scroll = firstVisibleScrollView(&list);
    // `out` keeps the caller's values on this exit.
    if (scroll == nullptr) {
        return false;
    }
    const std::int32_t count = list.getItemCount();
    out.rowStart = item.getIndex();
    for (std::int32_t i = 0; i < count; ++i) {
        const ListItemComponentNode* other = itemAt(list, i);
        if (other != nullptr && other->getRow() == item.getRow()) {
            out.rowStart = i;
            break;
        }
    }
    // The window per axis runs from where the item would sit at the view's
    // far edge up to the item itself; it closes in on each item that fits.
    const auto& position = item.getPosition();
    const auto& size = item.getSize();
    const auto& view = list.getSize();
    // With a view 200 wide and an item 100 wide at x 200, low is 100 and high 200: an item at x 0
    // is out, one at 100 fits. An item larger than the view puts low above high, so nothing fits
    // and lowStart stays its own index.
    float low[2] = {position[0] + size[0] - view[0], position[1] + size[1] - view[1]};
    float high[2] = {position[0], position[1]};
    out.lowStart = item.getIndex();
    for (std::int32_t i = 0; i < count; ++i) {
        const ListItemComponentNode* other = itemAt(list, i);
        if (other == nullptr) {
            continue;
        }
        const auto& at = other->getPosition();
        if (low[0] <= at[0] && at[0] <= high[0] && low[1] <= at[1] && at[1] <= high[1]) {
            out.lowStart = i;
            // Only the upper bound moves, so a later item replaces this one just when it lies no
            // further right and no further down.
            high[0] = at[0];
            high[1] = at[1];
        }
    }
    out.firstVisible = 0;
    // The kind is checked first because the static_cast is not; for other scroll views
    // firstVisible stays 0.
    if (scroll->getKind() == kKindNumberListScrollView) {
        out.firstVisible = static_cast<ListScrollViewComponentNode*>(scroll)->findFirstVisibleItem();
    }
    return true;
}

} // namespace tvn::gui::focusnodes
