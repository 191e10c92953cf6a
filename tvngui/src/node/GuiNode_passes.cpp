// The per-frame passes over a node's subtree: timelines, update and drawing.
#include "tvn/gui/GuiNode.h"

namespace tvn::gui {

void GuiNode::advanceTimeLineRecursive(float dt, bool force)
{
    if (!visible_ && !force) {
        return;
    }
    if (timeLine_ != nullptr) {
        timeLine_->advance(dt);
    }
    eachChild([dt, force](GuiNode& child) { child.advanceTimeLineRecursive(dt, force); });
}

void GuiNode::preUpdateRecursive(float dt, bool force)
{
    if (!visible_ && !force) {
        return;
    }
    onPreUpdate(dt);
    eachChild([dt, force](GuiNode& child) { child.preUpdateRecursive(dt, force); });
}

void GuiNode::updateRecursive(float dt, bool force)
{
    if (!visible_ && !force) {
        return;
    }
    onUpdate(dt);
    dirty_ = false;
    eachChild([dt, force](GuiNode& child) { child.updateRecursive(dt, force); });
}

void GuiNode::drawRecursive()
{
    if (!visible_) {
        return;
    }
    onDraw();
    eachChild([](GuiNode& child) { child.drawRecursive(); });
}

void GuiNode::drawShadowRecursive()
{
    if (!visible_) {
        return;
    }
    onDrawShadow();
    eachChild([](GuiNode& child) { child.drawShadowRecursive(); });
}

void GuiNode::drawOverlayRecursive()
{
    if (!visible_) {
        return;
    }
    onDrawOverlay();
    eachChild([](GuiNode& child) { child.drawOverlayRecursive(); });
}

void GuiNode::relayoutRecursive()
{
    onRelayout();
    eachChild([](GuiNode& child) { child.relayoutRecursive(); });
}

} // namespace tvn::gui
