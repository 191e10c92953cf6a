// The update's per-node steps: the colour step, the world matrix (and the
// second, flat one), the screen quad with the offscreen mark, and the clip
// rectangle with the cull mark.
#include "tvn/gui/GuiNode.h"

#include <algorithm>
#include <cmath>

#include "NodeTransformMath.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/WidgetNode.h"
#include "tvn/gui/WidgetTransform.h"

namespace tvn::gui {
namespace {

using Matrix44 = orlet::dw::Matrix44;

// Translate(t) · Translate(c) · RotateZ(a) · RotateY(b) · Scale(sx, sy, 1) ·
// Translate(−c), written out: the rotation-scale block once, and the pivot
// carried into the translation.
Matrix44 localMatrix(const IGuiNode::Pair& t, float cx, float cy, float a, float b, float sx, float sy)
{
    const float ca = std::cos(a), sa = std::sin(a);
    const float cb = std::cos(b), sb = std::sin(b);
    Matrix44 m = Matrix44::identity();
    m.at(0, 0) = ca * cb * sx;
    m.at(1, 0) = sa * cb * sx;
    m.at(2, 0) = -sb * sx;
    m.at(0, 1) = -sa * sy;
    m.at(1, 1) = ca * sy;
    m.at(2, 1) = 0.0f;
    m.at(0, 2) = ca * sb;
    m.at(1, 2) = sa * sb;
    m.at(2, 2) = cb;
    m.at(0, 3) = t[0] + cx - (m.at(0, 0) * cx + m.at(0, 1) * cy);
    m.at(1, 3) = t[1] + cy - (m.at(1, 0) * cx + m.at(1, 1) * cy);
    m.at(2, 3) = -(m.at(2, 0) * cx + m.at(2, 1) * cy);
    return m;
}

// Truncation toward zero that saturates, for rectangles far off any screen.
std::int32_t saturatedTruncation(float value)
{
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(value, -2147483648.0f, 2147483520.0f));
}

GuiNode::IntRect truncatedRect(const IGuiNode::Rect& rect)
{
    return {saturatedTruncation(rect[0]), saturatedTruncation(rect[1]), saturatedTruncation(rect[2]),
            saturatedTruncation(rect[3])};
}

bool isZeroRect(const GuiNode::IntRect& rect)
{
    return rect[0] == 0 && rect[1] == 0 && rect[2] == 0 && rect[3] == 0;
}

// The overlap, or all zeros when the two do not overlap on both axes.
GuiNode::IntRect intersection(const GuiNode::IntRect& a, const GuiNode::IntRect& b)
{
    const GuiNode::IntRect overlap = {std::max(a[0], b[0]), std::max(a[1], b[1]), std::min(a[2], b[2]),
                                      std::min(a[3], b[3])};
    return overlap[0] < overlap[2] && overlap[1] < overlap[3] ? overlap : GuiNode::IntRect{};
}

// The bounding box of the rectangle's corners through the matrix. Only x
// and y count and nothing is divided by w, so a 3-D view gives the same box
// as the affine part alone.
IGuiNode::Rect boundingBox(const Matrix44& m, float x0, float y0, float x1, float y1)
{
    IGuiNode::Rect box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const float x : {x0, x1}) {
        for (const float y : {y0, y1}) {
            const float sx = m.at(0, 0) * x + m.at(0, 1) * y + m.at(0, 3);
            const float sy = m.at(1, 0) * x + m.at(1, 1) * y + m.at(1, 3);
            box = {std::min(box[0], sx), std::min(box[1], sy), std::max(box[2], sx), std::max(box[3], sy)};
        }
    }
    return box;
}

} // namespace

void GuiNode::updateColor()
{
    if (!colorDirty_) {
        return;
    }
    Matrix44* matrix = getColorMatrixRef();
    if (matrix == nullptr) {
        return;
    }
    Matrix44 own = Matrix44::identity();
    if (const float* block = getColorBlock()) {
        for (int i = 0; i < 3; ++i) {
            own.at(i, 3) = block[i];
            own.at(i, i) = block[3 + i];
        }
    }
    own.at(3, 3) = alpha_;
    // The nearest ancestor that keeps a colour matrix passes its colours on;
    // above all of them only the widget's opacity.
    Matrix44 inherited = Matrix44::identity();
    GuiNode* ancestor = parent_;
    while (ancestor != nullptr && ancestor->getColorMatrixRef() == nullptr) {
        ancestor = ancestor->parent_;
    }
    if (ancestor != nullptr) {
        inherited = *ancestor->getColorMatrixRef();
    } else if (owner_ != nullptr) {
        inherited.at(3, 3) = owner_->getTransform().getOpacity();
    }
    Matrix44::multiply(*matrix, inherited, own);
    if (colorStep_) {
        matrix->at(3, 3) = alpha_;
    }
    onColorMatrix(*matrix);
}

void GuiNode::updateWorldMatrix()
{
    Pair translation = {position_[0] + positionOffset_[0], position_[1] + positionOffset_[1]};
    for (const Pair* offset : {getEdgeOffsetRef(), getExtraOffsetRef()}) {
        if (offset != nullptr) {
            translation = {translation[0] + (*offset)[0], translation[1] + (*offset)[1]};
        }
    }
    Pair scale = scale_;
    if (const Pair* factor = getScaleFactorRef()) {
        scale = {scale[0] * (*factor)[0], scale[1] * (*factor)[1]};
    }
    if (node_transform::isUnitFactor(scale[0]) && node_transform::isUnitFactor(scale[1])) {
        scale = {1.0f, 1.0f};
    }
    const Matrix44 local =
        localMatrix(translation, center_[0], center_[1], node_transform::effectiveAngle(rotation_[0]),
                    node_transform::effectiveAngle(rotation_[1]), scale[0], scale[1]);
    if (parent_ != nullptr) {
        Matrix44::multiply(worldMatrix_, parent_->worldMatrix_, local);
    } else if (owner_ != nullptr) {
        Matrix44::multiply(worldMatrix_, owner_->getTransform().getWidgetMatrix(), local);
    }

    if (!secondMatrixChecked_) {
        secondMatrixChecked_ = true;
        if (needsFlatMatrix()) {
            secondMatrix_ = std::make_unique<Matrix44>(Matrix44::identity());
        }
    }
    if (secondMatrix_ != nullptr) {
        if (parent_ != nullptr && parent_->secondMatrix_ != nullptr) {
            Matrix44::multiply(*secondMatrix_, *parent_->secondMatrix_, local);
        } else {
            *secondMatrix_ = worldMatrix_;
        }
    }
}

bool GuiNode::isInPerspectiveWidget() const
{
    // The walk is a query; it changes nothing.
    const WidgetNode* widget = const_cast<GuiNode*>(this)->findWidgetNodeAncestor();
    return widget != nullptr && widget->isPerspective();
}

bool GuiNode::getPerspectiveView(Matrix44& view) const
{
    const WidgetNode* widget = const_cast<GuiNode*>(this)->findWidgetNodeAncestor();
    if (widget == nullptr || !widget->isPerspective()) {
        return false;
    }
    widget->getPerspectiveViewMatrix(view);
    return true;
}

bool GuiNode::needsFlatMatrix()
{
    // Any widget node at or above that renders its tree into a target: what
    // it draws there must stay flat, the 3-D turn comes when the target is
    // drawn back.
    for (GuiNode* node = this; node != nullptr; node = node->parent_) {
        const WidgetNode* widgetNode = node->asWidgetNode();
        if (widgetNode != nullptr && widgetNode->usesRenderTarget()) {
            return true;
        }
    }
    return false;
}

void GuiNode::updateScreenQuad()
{
    screenBounds_ = boundingBox(worldMatrix_, 0.0f, 0.0f, size_[0], size_[1]);
    const bool hasBound = bound_[2] - bound_[0] > 0 && bound_[3] - bound_[1] > 0;
    boundScreenRect_ = hasBound ? boundingBox(worldMatrix_, bound_[0], bound_[1], bound_[2], bound_[3]) : Rect{};
    std::array<std::int32_t, 2> screen{};
    if (const GuiServices* manager = getGuiManager()) {
        screen = manager->getWidgetScreenValues().screenSize;
    }
    offscreen_ = !(screenBounds_[2] >= 0.0f && screenBounds_[0] <= static_cast<float>(screen[0]) &&
                   screenBounds_[3] >= 0.0f && screenBounds_[1] <= static_cast<float>(screen[1]));
}

void GuiNode::updateClip()
{
    culled_ = false;
    cullExempt_ = false;
    static constexpr IntRect kNoClip{};
    const IntRect& outer = parent_ != nullptr  ? parent_->clipRect_
                           : owner_ != nullptr ? owner_->getTransform().getClipRect()
                                               : kNoClip;
    if (childMask_) {
        if (isZeroRect(outer)) {
            clipRect_ = truncatedRect(screenBounds_);
        } else {
            clipRect_ = intersection(truncatedRect(screenBounds_), outer);
            culled_ = isZeroRect(clipRect_);
        }
    } else if (isZeroRect(outer) || (parent_ != nullptr && ignoreParentClip_)) {
        clipRect_ = {};
    } else {
        bool exempt = ignoreParentClip_;
        if (parent_ != nullptr) {
            cullExempt_ = parent_->ignoreParentClip_ || parent_->cullExempt_ || (size_[0] == 0.0f && size_[1] == 0.0f);
            exempt = cullExempt_;
        }
        // Below a parent the Bound area, when there is one, is what must show.
        if (!exempt) {
            const IntRect bound = parent_ != nullptr ? truncatedRect(boundScreenRect_) : IntRect{};
            const IntRect tested = isZeroRect(bound) ? truncatedRect(screenBounds_) : bound;
            culled_ = isZeroRect(intersection(tested, outer));
        }
        if (!culled_) {
            clipRect_ = outer;
            if (clipLeftZero_) {
                clipRect_[0] = 0;
            }
        }
    }
    if (parent_ != nullptr && parent_->culled_) {
        culled_ = true;
    }
    onClipped();
}

} // namespace tvn::gui
