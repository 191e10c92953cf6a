// The custom component's life and its focus group's items.
#include "CustomComponentNode.h"

#include <algorithm>

#include "ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "ScrollviewComponentNode.h"

namespace tvn::gui {

// Keeps the buttons and scroll views of the component's focus group in list order, with the index
// of the current one. Items enter through join, which ties the target's collision node to this
// component before the element and target are stored as a pair. Reads by index pass through
// itemAt, so getItem and clickItem accept any number, while selectItem and removeItem search by
// element. The items are plain pointers that are not deleted here.
CustomComponentNode::CustomComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

// Always leaves: items may have gone since enableInput, and an entry left
// in the manager's list would outlive the node.
CustomComponentNode::~CustomComponentNode()
{
    inputHandler_.leave();
}

GuiNode* CustomComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new CustomComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

const CustomComponentNode::Item* CustomComponentNode::itemAt(std::int32_t index) const
{
    if (index < 0 || index >= getItemCount()) {
        return nullptr;
    }
    return &items_[static_cast<std::size_t>(index)];
}

// The button cast is tried first and the scroll view cast only when buttonsOnly is false. A
// candidate without a collision node is turned down before anything is changed, so a false result
// leaves the list as it was.
bool CustomComponentNode::join(GuiNode* element, GuiNode* candidate, bool buttonsOnly)
{
    ComponentNode* target = candidate->asButtonComponent();
    if (target == nullptr && !buttonsOnly) {
        target = candidate->asScrollviewComponent();
    }
    CollisionNode* hit = target != nullptr ? target->getCollisionNode() : nullptr;
    if (hit == nullptr) {
        return false;
    }
    hit->setGroupOwner(this);
    hit->setComponentFlag(CollisionNode::ComponentFlag::InComponent, true);
    items_.push_back({element, target});
    return true;
}

void CustomComponentNode::addItem(IGuiNode* node, const orlet::OlQID& tag)
{
    if (node == nullptr) {
        return;
    }
    GuiNode* element = node->getNode();
    GuiNode* candidate = element;
    // With an empty tag the node is its own candidate. Otherwise the tagged node inside it becomes
    // the target, while the outer node stays the element used for position, visibility and lookup.
    if (tag.c_str()[0] != '\0') {
        IGuiNode* tagged = nullptr;
        if (!element->findByTag(tagged, tag)) {
            return;
        }
        candidate = tagged->getNode();
    }
    join(element, candidate, false);
}

void CustomComponentNode::addItemsByTag(const orlet::OlQID& tag)
{
    std::vector<IGuiNode*> children;
    getChildrenByTag(tag, children);
    for (IGuiNode* child : children) {
        GuiNode* node = child->getNode();
        if (ButtonComponentNode* button = node->asButtonComponent()) {
            join(button, button, true);
        }
    }
}

void CustomComponentNode::clearItems()
{
    items_.clear();
    currentIndex_ = 0;
}

// A null or unknown element leaves the current index alone, and the listeners are not told of the
// change.
void CustomComponentNode::selectItem(IGuiNode* element)
{
    const GuiNode* node = element != nullptr ? element->getNode() : nullptr;
    const auto found =
        std::find_if(items_.begin(), items_.end(), [node](const Item& item) { return item.element == node; });
    if (found != items_.end()) {
        currentIndex_ = static_cast<std::int32_t>(found - items_.begin());
    }
}

IGuiNode* CustomComponentNode::getItem(std::int32_t index) const
{
    const Item* item = itemAt(index);
    return item != nullptr ? item->element->getNodeInterface() : nullptr;
}

void CustomComponentNode::removeItem(IGuiNode* element)
{
    const GuiNode* node = element != nullptr ? element->getNode() : nullptr;
    const auto found =
        std::find_if(items_.begin(), items_.end(), [node](const Item& item) { return item.element == node; });
    if (found != items_.end()) {
        items_.erase(found);
    }
}

// Gives the first match in list order; 0 stands both for the first item and for no match.
std::int32_t CustomComponentNode::findItemByTag(const orlet::OlQID& tag) const
{
    const auto found =
        std::find_if(items_.begin(), items_.end(), [&tag](const Item& item) { return item.element->getTag() == tag; });
    return found != items_.end() ? static_cast<std::int32_t>(found - items_.begin()) : 0;
}

void CustomComponentNode::clickItem(std::int32_t index)
{
    const Item* item = itemAt(index);
    if (item == nullptr) {
        return;
    }
    // A scroll view can hold the focus, but clicking it does nothing.
    if (ButtonComponentNode* button = item->target->asButtonComponent()) {
        button->click(true);
    }
}

} // namespace tvn::gui
