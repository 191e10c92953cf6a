// Laying a node out again: the reference heights a subtree records, the
// relayout step (fitting a parent, or following its height by the anchor),
// and the four rules that adapt a design to the actual screen in this order:
// edge anchoring, fit, parent anchoring, resize-children. Also the
// operations that set a rule's switch and apply it, and moveIntoScreen.
//
// W × H is the owner widget's design size, s its fit scale and o its
// orientation; the other widget and manager values are named as in
// NodeScreenMetrics.
#include "tvn/gui/GuiNode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "NodeScreenMetrics.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/WidgetNode.h"

namespace tvn::gui {
namespace {

std::int32_t truncatedHeight(float height)
{
    return std::isfinite(height) ? static_cast<std::int32_t>(std::clamp(height, -2147483648.0f, 2147483520.0f)) : 0;
}

std::int16_t truncatedShort(float value)
{
    return std::isfinite(value)
               ? static_cast<std::int16_t>(static_cast<std::int32_t>(std::clamp(value, -2147483648.0f, 2147483520.0f)))
               : std::int16_t{0};
}

} // namespace

float GuiNode::getReferenceSource() const
{
    if (parent_ != nullptr) {
        return parent_->size_[1];
    }
    return owner_ != nullptr ? owner_->getTransform().getDesignSize()[1] : static_cast<float>(referenceHeight_);
}

void GuiNode::relayoutRecursive()
{
    onRelayout();
    // Every node records its parent's height before any is laid out again,
    // so that the update that follows lays parents out before children and
    // each child sees by how much its parent's height changed.
    referenceHeight_ = truncatedHeight(getReferenceSource());
    relayoutPending_ = true;
    eachChild([](GuiNode& child) { child.relayoutRecursive(); });
    onRelayoutDone();
}

void GuiNode::relayoutNode()
{
    if (fit_) {
        if (parent_ == nullptr) {
            return;
        }
        const Pair before = size_;
        setPosition(0.0f, 0.0f);
        setSize(parent_->size_[0], parent_->size_[1]);
        if (before[0] > 0.0f && before[1] > 0.0f) {
            setCenter(truncatedShort(center_[0] * size_[0] / before[0]),
                      truncatedShort(center_[1] * size_[1] / before[1]));
        }
        if (fitScale_ || fitSize_) {
            applyFitRule();
        }
        return;
    }
    // Only heights are followed: a change of the parent's width moves
    // nothing here.
    const float reference = getReferenceSource();
    const float grown = reference - static_cast<float>(referenceHeight_);
    Pair position = position_;
    Pair size = size_;
    if ((anchor_ & kAnchorTop) != 0 && (anchor_ & kAnchorBottom) != 0) {
        size[1] += grown;
    } else if ((anchor_ & kAnchorBottom) != 0) {
        position[1] += grown;
    }
    setPosition(position[0], position[1]);
    setSize(size[0], size[1]);
    referenceHeight_ = truncatedHeight(reference);
    applyEdgeAnchoring();
    applyFitRule();
    applyParentAnchoring();
    applyResizeChildren();
}

void GuiNode::setEdgeOffset(std::size_t axis, float value)
{
    Pair* offset = getEdgeOffsetRef();
    if (offset != nullptr && (*offset)[axis] != value) {
        (*offset)[axis] = value;
        transformDirty_ = true;
    }
}

void GuiNode::applyEdgeAnchoring()
{
    if (owner_ == nullptr || getEdgeOffsetRef() == nullptr) {
        return;
    }
    const NodeScreenMetrics m = screenMetricsOf(*owner_);
    const bool takesPart = anchorMode_ || (m.edgeAnchoring && getKind() == kKindNumberWidget);
    if (!takesPart || (m.orientation != 0 && m.orientation != 1) || m.scale == 0.0f) {
        return;
    }
    // Orientation 1 measures the long axis along y.
    const bool alongY = m.orientation == 1;
    const float k = 1.0f / m.scale;
    const float longLength = alongY ? m.designHeight : m.designWidth;
    const float v = (longLength - m.fittedLongSide) * 0.25f;
    const float e = (static_cast<float>(alongY ? m.screenLengthY : m.screenLengthX) - m.scaledDesignLong) * 0.5f * k;
    const bool top = (anchor_ & kAnchorTop) != 0;
    const bool bottom = (anchor_ & kAnchorBottom) != 0;
    const bool left = (anchor_ & kAnchorLeft) != 0;
    const bool right = (anchor_ & kAnchorRight) != 0;

    if (top && bottom && left && right) {
        Pair size = size_;
        if (alongY) {
            const float y = noAspect_
                                ? -m.insetY * k
                                : std::min((m.designHeight - static_cast<float>(m.screenHeight)) * 0.5f * k, 2.0f * v);
            setEdgeOffset(1, y);
            size[1] = noAspect_ ? m.designHeight + 2.0f * m.insetY * k : m.designHeight - 2.0f * y;
            if (m.fitMark && noAspect_) {
                setEdgeOffset(0, m.fitQuery ? -m.insetX * k : 0.0f);
                size[0] = m.fitQuery ? m.designWidth + 2.0f * m.insetX * k : m.designWidth;
            }
        } else if (noAspect_) {
            setEdgeOffset(0, -m.insetX * k);
            size[0] = m.designWidth + 2.0f * m.insetX * k;
            if (m.fitMark) {
                setEdgeOffset(1, m.fitQuery ? -m.insetY * k : 0.0f);
                size[1] = m.fitQuery ? m.designHeight + 2.0f * m.insetY * k : m.designHeight;
            }
        }
        setSize(size[0], size[1]);
        markRelayoutRecursive();
        return;
    }

    // Along the long axis: keep to the near edge, the far edge, or stretch
    // between them, for nodes outside the central band.
    const std::size_t along = alongY ? 1 : 0;
    const bool nearAlong = alongY ? top : left;
    const bool farAlong = alongY ? bottom : right;
    float absolute = position_[along];
    for (const GuiNode* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
        absolute += ancestor->position_[along];
    }
    if (nearAlong && farAlong) {
        if (absolute >= v) {
            setEdgeOffset(along, -e * 0.5f);
            Pair size = size_;
            size[along] = layoutSize_[along] + e;
            setSize(size[0], size[1]);
            markRelayoutRecursive();
        }
    } else if (nearAlong) {
        if (absolute >= v) {
            setEdgeOffset(along, -e);
        }
    } else if (farAlong && longLength - v >= absolute + size_[along]) {
        setEdgeOffset(along, e);
    }

    // Across, only for a widget node that ignores the design's aspect.
    if (!noAspect_) {
        return;
    }
    const std::size_t across = 1 - along;
    const bool nearAcross = alongY ? left : top;
    const bool farAcross = alongY ? right : bottom;
    const float inset = across == 0 ? m.insetX : m.insetY;
    if (nearAcross != farAcross) {
        const float sign = nearAcross ? -1.0f : 1.0f;
        setEdgeOffset(across, m.fitQuery && m.fitMark ? sign * inset * k : 0.0f);
    } else if (nearAcross && !alongY) {
        const float y = m.fitQuery && m.fitMark ? -m.insetY * k : 0.0f;
        setEdgeOffset(1, y);
        setSize(size_[0], layoutSize_[1] - 2.0f * y);
        markRelayoutRecursive();
    }
}

void GuiNode::applyFitRule()
{
    if (owner_ == nullptr || (!fitScale_ && !fitSize_)) {
        return;
    }
    const float factor = fitFactorOf(screenMetricsOf(*owner_));
    if (fitScale_) {
        setScale(factor, factor);
        return;
    }
    // The node grows about its centre.
    if (owner_->getOrientation() == 1) {
        setSize(factor * layoutSize_[0], size_[1]);
        setPositionOffset(-(layoutSize_[0] * factor - layoutSize_[0]) * 0.5f, 0.0f);
    } else {
        setSize(size_[0], factor * layoutSize_[1]);
        setPositionOffset(0.0f, -(layoutSize_[1] * factor - layoutSize_[1]) * 0.5f);
    }
}

void GuiNode::applyParentAnchoring()
{
    if (!parentAnchor_ || owner_ == nullptr || parent_ == nullptr) {
        return;
    }
    const NodeScreenMetrics m = screenMetricsOf(*owner_);
    const float s = m.scale;
    const float spareX = 0.5f * (m.orientation == 0 ? static_cast<float>(m.screenWidth) - 0.75f * s * m.designWidth
                                                    : static_cast<float>(m.screenWidth) - s * m.designWidth);
    const float spareY = 0.5f * (m.orientation == 0 ? static_cast<float>(m.screenHeight) - s * m.designHeight
                                                    : static_cast<float>(m.screenHeight) - 0.75f * s * m.designHeight);
    // Towards the near edge by the spare length, but not past the parent's
    // edge; likewise towards the far edge.
    const auto offset = [](bool nearEdge, bool farEdge, float spare, float at, float length, float parentLength) {
        if (spare <= 0.0f) {
            return 0.0f;
        }
        if (nearEdge) {
            return at - spare < 0.0f ? -at : -spare;
        }
        if (farEdge) {
            return at + length + spare > parentLength ? parentLength - length - at : spare;
        }
        return 0.0f;
    };
    setPositionOffset(offset((anchor_ & kAnchorLeft) != 0, (anchor_ & kAnchorRight) != 0, spareX, position_[0],
                             size_[0], parent_->size_[0]),
                      offset((anchor_ & kAnchorTop) != 0, (anchor_ & kAnchorBottom) != 0, spareY, position_[1],
                             size_[1], parent_->size_[1]));
}

void GuiNode::applyResizeChildren()
{
    if (!resizeChildren_ || firstChild_ == nullptr || firstChild_ == lastChild_) {
        return;
    }
    WidgetNode* widgetNode = findWidgetNodeAncestor();
    if (widgetNode == nullptr) {
        return;
    }
    if (owner_ != nullptr) {
        const NodeScreenMetrics m = screenMetricsOf(*owner_);
        if (widgetNode->getPosition()[0] >= (m.designWidth - m.fittedLongSide) * 0.25f && m.scale != 0.0f) {
            // Measured from the layout width, so that laying out again does
            // not widen the node once more.
            const float grow = (static_cast<float>(m.screenLengthX) - m.scaledDesignLong) * 0.5f / m.scale;
            setSize(layoutSize_[0] + grow, size_[1]);
            setPositionOffset(-grow * 0.5f, positionOffset_[1]);
        } else {
            setSize(layoutSize_[0], layoutSize_[1]);
        }
    }
    std::vector<GuiNode*> children;
    eachChild([&children](GuiNode& child) { children.push_back(&child); });
    std::stable_sort(children.begin(), children.end(),
                     [](const GuiNode* a, const GuiNode* b) { return a->position_[0] < b->position_[0]; });
    const float extra = std::trunc((size_[0] - layoutSize_[0]) / static_cast<float>(children.size()));
    for (std::size_t i = 0; i < children.size(); ++i) {
        GuiNode& child = *children[i];
        child.setSize(child.layoutSize_[0] + extra, child.size_[1]);
        child.markRelayoutRecursive();
        child.setPositionOffset(static_cast<float>(i) * extra, child.positionOffset_[1]);
    }
}

void GuiNode::setFitScale()
{
    fitScale_ = true;
    fitSize_ = false;
    applyFitRule();
}

void GuiNode::setFitSize()
{
    fitSize_ = true;
    fitScale_ = false;
    applyFitRule();
}

void GuiNode::setAnchorMode(bool anchorMode)
{
    anchorMode_ = anchorMode;
    applyEdgeAnchoring();
}

void GuiNode::setParentAnchor(bool parentAnchor)
{
    parentAnchor_ = parentAnchor;
    applyParentAnchoring();
}

void GuiNode::moveIntoScreen(float x, float y, float margin)
{
    if (owner_ == nullptr) {
        return;
    }
    const NodeScreenMetrics m = screenMetricsOf(*owner_);
    const float s = m.scale;
    if (s == 0.0f) {
        return;
    }
    const float width = size_[0] * s;
    const float height = size_[1] * s;
    float shift = 0.0f;
    if (m.orientation == 1) {
        shift = (m.designHeight - m.fittedLongSide) * 0.5f * s;
    } else if (m.orientation == 0) {
        shift = (m.designWidth - m.fittedLongSide) * 0.5f * s;
    }
    const float screenWidth = static_cast<float>(m.screenLengthX);
    const float screenHeight = static_cast<float>(m.screenLengthY);
    // Across the margin is taken as it is; down it is scaled and shifted by
    // the design's offset for the orientation.
    float left = std::max(margin, x - width / 2.0f);
    if (left + width > screenWidth - margin) {
        left = screenWidth - width - margin;
    }
    float top = std::max(margin * s + shift, y - height / 2.0f + shift);
    if (top + height > screenHeight - margin * s + shift) {
        top = screenHeight - height - margin * s + shift;
    }
    setPosition(left / s, top / s);
}

} // namespace tvn::gui
