// The per-frame passes over a node's subtree, all pre-order with the
// children in list order: timeline advance, pre-update and update (prepare,
// clip, the node's own update, children), the transform refresh, the layout
// refresh, and the draw, shadow and overlay passes.
#include "tvn/gui/GuiNode.h"

#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/WidgetTransform.h"

namespace tvn::gui {

void GuiNode::advanceTimeLineRecursive(float dt, bool force)
{
    // On a hidden node a range that loops stands still, while one that stops
    // at its end runs on to it.
    if (timeline_ != nullptr && (isVisible() || force || !timeline_->isLooping())) {
        timeline_->advance(dt);
        timeline_->applyStart();
    }
    onTimeLineAdvanced(dt);
    eachChild([dt, force](GuiNode& child) { child.advanceTimeLineRecursive(dt, force); });
}

void GuiNode::preUpdateRecursive(float dt, bool force)
{
    if (isUpdateSkipped() && !force) {
        return;
    }
    onPreUpdate(dt);
    eachChild([dt, force](GuiNode& child) { child.preUpdateRecursive(dt, force); });
}

void GuiNode::updateRecursive(float dt, bool force)
{
    if (isUpdateSkipped() && !force) {
        return;
    }
    prepare();
    updateClip();
    const bool transformBefore = transformDirty_;
    const bool colorBefore = colorDirty_;
    onUpdate(dt);
    const bool transformByHook = transformDirty_ != transformBefore && transformDirty_;
    const bool colorByHook = colorDirty_ != colorBefore && colorDirty_;
    // The children inherit the marks the node had before its own update. A
    // mark that update set is the node's news for the next frame, and so is
    // one set while the children run: a button's hit area reports its click
    // from its own update, and the look the click gives the button would be
    // lost with the mark.
    const bool outerPass = updatingChildren_;
    const bool outerTransform = childrenTransformMark_;
    const bool outerColor = childrenColorMark_;
    updatingChildren_ = true;
    childrenTransformMark_ = transformBefore;
    childrenColorMark_ = colorBefore;
    transformDirty_ = false;
    colorDirty_ = false;
    eachChild([dt, force](GuiNode& child) { child.updateRecursive(dt, force); });
    updatingChildren_ = outerPass;
    childrenTransformMark_ = outerTransform;
    childrenColorMark_ = outerColor;
    transformDirty_ = transformDirty_ || transformByHook;
    colorDirty_ = colorDirty_ || colorByHook;
    if (timeline_ != nullptr) {
        timeline_->applyCurrent();
    }
}

void GuiNode::prepare()
{
    if (parent_ != nullptr) {
        transformDirty_ = transformDirty_ || parent_->inheritedTransformMark();
        colorDirty_ = colorDirty_ || parent_->inheritedColorMark();
    } else if (owner_ != nullptr) {
        const WidgetTransform& widget = owner_->getTransform();
        transformDirty_ = transformDirty_ || widget.isTransformDirty();
        colorDirty_ = colorDirty_ || widget.isColorDirty();
    }
    if (colorDirty_) {
        updateColor();
    }
    if (relayoutPending_) {
        if (relayoutChildren_) {
            eachChild([](GuiNode& child) { child.relayoutPending_ = child.relayoutPending_ || child.fit_; });
        }
        relayoutNode();
        relayoutPending_ = false;
    }
    if (transformDirty_) {
        updateWorldMatrix();
        updateScreenQuad();
    }
}

bool GuiNode::inheritedTransformMark() const
{
    return updatingChildren_ ? childrenTransformMark_ : transformDirty_;
}

bool GuiNode::inheritedColorMark() const
{
    return updatingChildren_ ? childrenColorMark_ : colorDirty_;
}

void GuiNode::refreshTransformRecursive()
{
    if (isUpdateSkipped()) {
        return;
    }
    prepare();
    updateClip();
    eachChild([](GuiNode& child) { child.refreshTransformRecursive(); });
    transformDirty_ = false;
    colorDirty_ = false;
}

void GuiNode::refreshLeafTransform()
{
    if (firstChild_ == nullptr && transformDirty_) {
        updateWorldMatrix();
        updateScreenQuad();
    }
}

void GuiNode::refreshRecursive(bool flag)
{
    applyEdgeAnchoring();
    applyFitRule();
    applyParentAnchoring();
    applyResizeChildren();
    onRefresh(flag);
    if (timeline_ != nullptr) {
        timeline_->applyKind1Tracks(flag);
    }
    eachChild([flag](GuiNode& child) { child.refreshRecursive(flag); });
}

void GuiNode::drawRecursive()
{
    if (isHidden()) {
        return;
    }
    // An offscreen node skips only its own drawing: its children may reach
    // back onto the screen.
    if (!offscreen_) {
        onDraw();
    }
    eachChild([](GuiNode& child) { child.drawRecursive(); });
    if (!offscreen_) {
        onDrawAfterChildren();
    }
}

void GuiNode::drawShadowRecursive()
{
    if (isHidden() || !shadow_) {
        return;
    }
    if (!offscreen_) {
        onDrawShadow();
    }
    eachChild([](GuiNode& child) { child.drawShadowRecursive(); });
    if (!offscreen_) {
        onDrawShadowAfterChildren();
    }
}

void GuiNode::drawOverlayRecursive()
{
    if (isHidden()) {
        return;
    }
    if (!offscreen_) {
        onDrawOverlay();
    }
    eachChild([](GuiNode& child) { child.drawOverlayRecursive(); });
}

void GuiNode::onDraw()
{
    drawDebugArea();
}

} // namespace tvn::gui
