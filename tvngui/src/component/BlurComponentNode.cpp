/*
 * Blurs the component's screen rectangle in the overlay pass. Relayout makes the effector once
 * image nodes are found below, and drawing hands it the origin, extent and level, so nothing is
 * blurred before such a relayout. The level comes from the layout or from a copied blur. copyFrom
 * does not carry the effector over, so a clone needs its own relayout first.
 */
#include "BlurComponentNode.h"

#include <vector>

#include "../gut/GutDocument.h"

namespace tvn::gui {

const GutElement* BlurComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    if (const GutElement* level = element.findChild(gutKey("BlurLevel"))) {
        // A layout without BlurLevel leaves the level as it was, 30 on a fresh node.
        level_ = level->getInt(30);
    }
    return stop;
}

GuiNode* BlurComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new BlurComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void BlurComponentNode::copyFrom(const GuiNode& source)
{
    ComponentNode::copyFrom(source);
    // The cast is a query.
    if (const BlurComponentNode* blur = const_cast<GuiNode&>(source).asBlurComponent()) {
        level_ = blur->level_;
    }
}

void BlurComponentNode::onRelayoutDone()
{
    ComponentNode::onRelayoutDone();
    std::vector<IGuiNode*> images;
    collectKind4Nodes(images);
    if (!images.empty()) {
        effector_.reset(new orlet::dw::OlBlur());
    }
}

void BlurComponentNode::onDrawOverlay()
{
    if (!effector_) {
        return;
    }
    const Pair origin = getScreenOrigin();
    const Pair extent = getScreenExtent();
    effector_->drawBlur({origin[0], origin[1], extent[0], extent[1], level_});
}

} // namespace tvn::gui
