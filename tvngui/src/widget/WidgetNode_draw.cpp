// WidgetNode: the draw and shadow passes. A plain widget node puts the flat
// draw state back for its tree; a perspective one sets its view as the draw
// transform, or renders its tree flat into its render target and draws that
// back through its 3-D matrix after the children.
#include "tvn/gui/WidgetNode.h"

#include "../draw/GuiDrawTarget.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlTexture.h"
#include "../draw/GuiDraw.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "WidgetPerspective.h"
#include "tvn/gui/WidgetTransform.h"

namespace tvn::gui {
namespace {

// The draw queue's blend numbering: 5 blends by alpha, 9 takes premultiplied
// colour (the render target holds colour already weighted by coverage).
constexpr int kNormalBlendMode = 5;
constexpr int kPremultipliedBlendMode = 9;

// A widget node inside the tree of a perspective widget node draws in that
// node's view or target; resetting the draw state there would pull the
// rest of the tree out of it.
bool insidePerspectiveTree(const GuiNode& node)
{
    for (GuiNode* ancestor = node.getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        const WidgetNode* widgetNode = ancestor->asWidgetNode();
        if (widgetNode != nullptr && widgetNode->isPerspective()) {
            return true;
        }
    }
    return false;
}

// A plain widget node resets the draw state for its tree unless its widget
// draws in 3-D of its own or the node lies in a perspective tree.
bool keepsDrawState(const WidgetNode& node)
{
    GuiWidget* owner = node.getOwner();
    return (owner != nullptr && owner->getTransform().hasPerspective()) || insidePerspectiveTree(node);
}

// The flat draw state: the manager's base matrix, no off-screen target.
void restoreFlatDrawState(GuiServices* manager)
{
    if (manager != nullptr) {
        manager->applyBaseMatrix();
        manager->setOffscreenTarget(nullptr, false);
    }
}

} // namespace

void WidgetNode::onDraw()
{
    GuiServices* manager = getGuiManager();
    if (!perspectiveOn_) {
        if (!keepsDrawState(*this)) {
            drawDebugArea();
            restoreFlatDrawState(manager);
        }
        return;
    }
    // The debug outlines are drawn flat on the screen.
    if (manager != nullptr && (manager->isCollisionOutlineOn() || manager->isTextOutlineOn())) {
        restoreFlatDrawState(manager);
    }
    drawDebugArea();
    beginPerspectiveTree(false);
}

void WidgetNode::onDrawAfterChildren()
{
    if (perspectiveOn_ && usesRenderTarget_) {
        drawRenderTarget(perspectiveMatrix_.get());
    }
}

void WidgetNode::onDrawShadow()
{
    if (!perspectiveOn_) {
        if (!keepsDrawState(*this)) {
            restoreFlatDrawState(getGuiManager());
        }
        return;
    }
    beginPerspectiveTree(true);
}

void WidgetNode::onDrawShadowAfterChildren()
{
    if (perspectiveOn_ && usesRenderTarget_) {
        drawRenderTarget(shadowMatrix_.get());
    }
}

void WidgetNode::beginPerspectiveTree(bool shadowPass)
{
    if (perspective_ == nullptr) {
        return;
    }
    buildViewIfNeeded();
    GuiWidget* owner = getOwner();
    if (shadowPass && owner != nullptr) {
        // Drawn directly, the tree's shadow is moved by the widget's shadow
        // offset. Through the target the shadow matrix carries the offset, so
        // the widget's is set to none: an offset another node of the widget
        // left there would move the shadow twice.
        const WidgetPerspective& p = *perspective_;
        const float x = usesRenderTarget_ ? 0.0f : p.shadowPosition[0];
        const float y = usesRenderTarget_ ? 0.0f : p.shadowPosition[1];
        owner->getTransform().setShadow(x, y, p.shadowColor[0], p.shadowColor[1], p.shadowColor[2], p.shadowAlpha,
                                        true);
    }
    if (!usesRenderTarget_) {
        detail::drawQueue().setTransform(perspective_->view);
        return;
    }
    if (renderTargetStale_) {
        makeRenderTarget();
        renderTargetStale_ = !renderTarget_;
    }
    if (GuiServices* manager = getGuiManager()) {
        manager->applyBaseMatrix();
        manager->setOffscreenTarget(renderTarget_.get(), true);
    }
}

void WidgetNode::drawRenderTarget(const Matrix44* matrix)
{
    GuiServices* manager = getGuiManager();
    if (manager == nullptr) {
        return;
    }
    // Nothing went into a target that could not be bound.
    const bool drawn = renderTarget_ && orlet::dw::OlDwApi::isRenderTargetBound();
    manager->setOffscreenTarget(nullptr, false);
    if (!drawn) {
        return;
    }
    orlet::dw::OlDwQueue& queue = detail::drawQueue();
    if (perspective_ != nullptr) {
        queue.setTransform(perspective_->view);
    }
    // The tree's own colours (and, in the shadow pass, the shadow's tint)
    // are in the target already.
    queue.setBlendMode(kPremultipliedBlendMode);
    queue.setColorMatrix(Matrix44::identity());
    const auto screen = manager->getWidgetScreenValues().screenSize;
    const GuiRectF destination{0.0f, 0.0f, static_cast<float>(screen[0]), static_cast<float>(screen[1])};
    // The target's first row is the bottom of the screen.
    const GuiUvRect wholeTarget{0.0f, 0.0f, 1.0f, 1.0f};
    const Matrix4 transform{matrix != nullptr ? matrix->m : Matrix44::identity().m};
    GuiDraw::drawTexturedQuad(renderTarget_.get(), wholeTarget, destination, transform, GuiScissor{}, true, 0.0f);
    queue.flushExplicit();
    queue.setBlendMode(kNormalBlendMode);
    manager->applyBaseMatrix();
}

} // namespace tvn::gui
