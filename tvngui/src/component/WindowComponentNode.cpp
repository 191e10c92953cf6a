#include "WindowComponentNode.h"

#include "../gut/GutDocument.h"

namespace tvn::gui {
namespace {

// The direct child of `window` carrying the name `sourceNode` has; null when
// there is no source node or no child of that name.
GuiNode* windowChildLike(const GuiNode& window, const GuiNode* sourceNode)
{
    return sourceNode != nullptr ? window.findChildByKey(sourceNode->getName()) : nullptr;
}

} // namespace

const GutElement* WindowComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    // An empty name keeps the reference; a name only a grandchild carries
    // finds nothing.
    if (const orlet::OlQID name = readNameProperty(element, "BackName"); !isZeroId(name)) {
        back_ = findChildByKey(name);
    }
    if (const orlet::OlQID name = readNameProperty(element, "ButtonName"); !isZeroId(name)) {
        button_ = findChildByKey(name);
    }
    return stop;
}

GuiNode* WindowComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new WindowComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void WindowComponentNode::copyFrom(const GuiNode& source)
{
    ComponentNode::copyFrom(source);
    if (&source == this) {
        return;
    }
    // The children were rebuilt from the source's, so the old references
    // point at deleted nodes whatever the source is. The cast is a query.
    const WindowComponentNode* window = const_cast<GuiNode&>(source).asWindowComponent();
    back_ = window != nullptr ? windowChildLike(*this, window->back_) : nullptr;
    button_ = window != nullptr ? windowChildLike(*this, window->button_) : nullptr;
}

} // namespace tvn::gui
