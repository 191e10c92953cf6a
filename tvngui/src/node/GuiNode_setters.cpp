// GuiNode: placement and colour setters (each compares before it stores, so
// a value set again marks nothing), sizes and extents, the screen point
// conversion, and the timeline operations of the public face.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "orlet/OlLogger.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiWidget.h"
#include "TextNode.h"

namespace tvn::gui {
namespace {

// Sizes above this are kept but reported: the drawing code takes sides as
// 16-bit values.
constexpr float kNodeSizeLimit = 65535.0f;

bool storeNodeValue(float& field, float value)
{
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

bool storeNodePair(IGuiNode::Pair& field, float x, float y)
{
    // Both stores run before their results are combined; putting the calls directly into the ||
    // would skip y whenever x had changed.
    const bool changedX = storeNodeValue(field[0], x);
    const bool changedY = storeNodeValue(field[1], y);
    return changedX || changedY;
}

bool storeNodeRgb(float* rgb, float r, float g, float b)
{
    const bool changedR = storeNodeValue(rgb[0], r);
    const bool changedG = storeNodeValue(rgb[1], g);
    const bool changedB = storeNodeValue(rgb[2], b);
    return changedR || changedG || changedB;
}

// Truncated toward zero, then wrapped to 16 bits as the centre is stored.
std::int16_t truncateNodeShort(float value)
{
    // A NaN or an infinity gives 0, not the nearest limit.
    if (!std::isfinite(value)) {
        return 0;
    }
    // The clamp is done in double, which holds 2147483647 exactly where float does not, so the
    // cast to 32 bits stays in range. The second cast wraps: 40000 becomes 40000 - 65536 = -25536.
    const double clamped = std::clamp(static_cast<double>(value), -2147483648.0, 2147483647.0);
    return static_cast<std::int16_t>(static_cast<std::int32_t>(clamped));
}

// The point (x, y, 0, 1) through the inverse of an affine matrix: the upper
// 3 × 3 inverted by cofactors, the translation carried through it, the last
// row taken as 0, 0, 0, 1. False when the 3 × 3 part is singular.
bool inverseAffinePoint(const orlet::dw::Matrix44& m, float x, float y, IGuiNode::Pair& out)
{
    const double a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const double d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const double g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    // These are the first two rows of the adjugate. The third is left out because the resulting z
    // is dropped.
    const double c00 = e * i - f * h, c01 = c * h - b * i, c02 = b * f - c * e;
    const double c10 = f * g - d * i, c11 = a * i - c * g, c12 = c * d - a * f;
    // Expanded along the first row, which reuses c00 and c10.
    const double det = a * c00 + b * c10 + c * (d * h - e * g);
    if (det == 0.0 || !std::isfinite(det)) {
        return false;
    }
    // The translation comes off before the inverse is applied. With a scale of 2 and a translation
    // of 10 along x, an input of 30 gives (30 - 10) / 2 = 10. The point's own z is 0, so pz is
    // just the negated translation.
    const double px = x - m.at(0, 3);
    const double py = y - m.at(1, 3);
    const double pz = -m.at(2, 3);
    out = {static_cast<float>((c00 * px + c01 * py + c02 * pz) / det),
           static_cast<float>((c10 * px + c11 * py + c12 * pz) / det)};
    // A tiny determinant can still push the quotient out of float range. By then out has been
    // written, so a caller must test the result before using it.
    return std::isfinite(out[0]) && std::isfinite(out[1]);
}

} // namespace

void GuiNode::setRotation(float x, float y)
{
    // The |= keeps a mark left by an earlier change when this store changes nothing; the other
    // setters rely on the same.
    transformDirty_ |= storeNodePair(rotation_, x, y);
}

void GuiNode::setPosition(float x, float y)
{
    transformDirty_ |= storeNodePair(position_, x, y);
}

void GuiNode::setScale(float x, float y)
{
    transformDirty_ |= storeNodePair(scale_, x, y);
}

void GuiNode::setPositionOffset(float x, float y)
{
    transformDirty_ |= storeNodePair(positionOffset_, x, y);
}

void GuiNode::setSize(float w, float h)
{
    if (storeNodeValue(size_[0], w)) {
        transformDirty_ = true;
        // Tested inside the changed branch, so an oversized side is reported when it is set and
        // not again for the same value. Exactly 65535 passes.
        if (w > kNodeSizeLimit) {
            orlet::OlLogger::error("[tvngui] size over w %f", static_cast<double>(w));
        }
    }
    if (storeNodeValue(size_[1], h)) {
        transformDirty_ = true;
        if (h > kNodeSizeLimit) {
            orlet::OlLogger::error("[tvngui] size over h %f", static_cast<double>(h));
        }
    }
    // Raised even when both sides are unchanged, unlike transformDirty_. relayoutNode calls
    // setSize as well, so the flag is also raised during the relayout step itself.
    relayoutPending_ = true;
}

void GuiNode::setCenter(std::int16_t x, std::int16_t y)
{
    if (center_[0] != x || center_[1] != y) {
        center_ = {x, y};
        transformDirty_ = true;
    }
}

// Uses the size at the time of the call; a later setSize leaves the centre where it is. Halves are
// truncated, so a side of 101 gives 50, and a side of 70000 gives 35000, which wraps to -30536.
void GuiNode::centerPivot()
{
    setCenter(truncateNodeShort(size_[0] * 0.5f), truncateNodeShort(size_[1] * 0.5f));
}

// Converts the point into the space position_ is given in: the parent's, or the widget's for a
// root node. The parent's matrix is read as stored, without updating it first, so the result is as
// current as that matrix. Position and edge offsets are not subtracted.
void GuiNode::setWorldPosition(float x, float y)
{
    const Matrix44* matrix = nullptr;
    if (parent_ != nullptr) {
        matrix = &parent_->worldMatrix_;
    } else if (owner_ != nullptr) {
        matrix = &owner_->getTransform().getWidgetMatrix();
    }
    if (matrix == nullptr) {
        setPosition(x, y);
        return;
    }
    // A parent scaled to nothing maps every point to one: no position
    // leads back to (x, y), so the node stays where it is.
    Pair local;
    if (inverseAffinePoint(*matrix, x, y, local)) {
        setPosition(local[0], local[1]);
    }
}

void GuiNode::setPositionUnscaled(float x, float y)
{
    // The widget's fit refuses a design without area, so its scale is never 0.
    const float scale = getWidgetScale();
    // At a scale of 0.5, an x of 100 is stored as 200.
    setPosition(x / scale, y / scale);
}

IGuiNode::Pair GuiNode::getScreenExtent() const
{
    return {screenBounds_[2] - screenBounds_[0], screenBounds_[3] - screenBounds_[1]};
}

bool GuiNode::hitTest(std::int32_t x, std::int32_t y) const
{
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    // The right and bottom edges are excluded, so nodes that share an edge do not both claim the
    // same point: bounds from 10 to 20 take 10 and 19 but not 20. Empty bounds are not hit at all.
    return px >= screenBounds_[0] && px < screenBounds_[2] && py >= screenBounds_[1] && py < screenBounds_[3];
}

// Carries the summed positions down the subtree, so every extent is measured from the node that
// started the walk. Scale, rotation and offsets are not taken into account.
void GuiNode::growContentSize(Pair& extent, float originX, float originY) const
{
    for (GuiNode* child = firstChild_; child != nullptr; child = child->nextSibling_) {
        Pair size = child->size_;
        // A text node is asked for its content size, with the node's own size as the starting
        // value.
        if (TextNode* text = child->asTextNode()) {
            text->getContentSize(size[0], size[1], false);
        }
        const float x = originX + child->position_[0];
        const float y = originY + child->position_[1];
        // A child at 30 and 50 wide, inside a node at 20, reaches 20 + 30 + 50 = 100.
        extent[0] = std::max(extent[0], x + size[0]);
        extent[1] = std::max(extent[1], y + size[1]);
        child->growContentSize(extent, x, y);
    }
}

IGuiNode::Pair GuiNode::getContentSize() const
{
    // Starting from the node's own size means the result is at least that large; content reaching
    // past the left or top edge adds nothing.
    Pair extent = size_;
    growContentSize(extent, 0.0f, 0.0f);
    return extent;
}

IGuiNode::Pair GuiNode::getChildrenExtent() const
{
    // Unlike getContentSize, this starts from zero, looks at direct children alone and takes text
    // nodes at their node size. Without children the result is 0, 0.
    Pair extent{0.0f, 0.0f};
    eachChild([&extent](const GuiNode& child) {
        if (!child.excludedFromExtent_) {
            extent[0] = std::max(extent[0], child.position_[0] + child.size_[0]);
            extent[1] = std::max(extent[1], child.position_[1] + child.size_[1]);
        }
    });
    return extent;
}

// --- Colours ---------------------------------------------------------------------

IGuiNode::Rgb GuiNode::getAddColor() const
{
    // The block keeps the add colour in entries 0 to 2 and the multiply colour in 3 to 5. A node
    // without a block reports the neutral values, 0 for add and 1 for multiply.
    const float* block = getColorBlock();
    return block != nullptr ? Rgb{block[0], block[1], block[2]} : Rgb{0.0f, 0.0f, 0.0f};
}

IGuiNode::Rgb GuiNode::getMulColor() const
{
    const float* block = getColorBlock();
    return block != nullptr ? Rgb{block[3], block[4], block[5]} : Rgb{1.0f, 1.0f, 1.0f};
}

void GuiNode::setAddColor(float r, float g, float b)
{
    // Without a block the colour is dropped silently, and the getter goes on returning the neutral
    // value.
    if (float* block = getColorBlock()) {
        colorDirty_ |= storeNodeRgb(block, r, g, b);
    }
}

void GuiNode::setMulColor(float r, float g, float b)
{
    if (float* block = getColorBlock()) {
        colorDirty_ |= storeNodeRgb(block + 3, r, g, b);
    }
}

void GuiNode::setAlpha(float alpha)
{
    colorDirty_ |= storeNodeValue(alpha_, alpha);
}

void GuiNode::setColorStep(bool value)
{
    // Marks the colour on each call, even when the value stays the same.
    colorStep_ = value;
    colorDirty_ = true;
}

void GuiNode::setAnchor(std::uint8_t bits, bool anchorMode)
{
    // The bits and the cleared offset must be in place before setAnchorMode, which applies edge
    // anchoring at once from them. That rule writes an offset just in the cases it handles, so one
    // left from the old bits could otherwise survive.
    anchor_ = bits;
    if (Pair* edgeOffset = getEdgeOffsetRef()) {
        *edgeOffset = {0.0f, 0.0f};
    }
    setAnchorMode(anchorMode);
    transformDirty_ = true;
}

// --- Queries over the node and its subtree ----------------------------------------

bool GuiNode::hasChildMaskInTree() const
{
    if (childMask_) {
        return true;
    }
    for (const GuiNode* child = firstChild_; child != nullptr; child = child->nextSibling_) {
        if (child->hasChildMaskInTree()) {
            return true;
        }
    }
    return false;
}

bool GuiNode::hasRotation() const
{
    // The matrix terms also show a rotation or skew inherited from an ancestor, while rotation_
    // shows a newly set angle before the world matrix has been updated.
    return rotation_[0] != 0.0f || worldMatrix_.at(0, 1) != 0.0f || worldMatrix_.at(1, 0) != 0.0f;
}

// --- Timeline ----------------------------------------------------------------------

bool GuiNode::hasAnimationLabel(const orlet::OlQID& label) const
{
    return timeline_ != nullptr && timeline_->findLabel(label) != nullptr;
}

bool GuiNode::playAnimation(const orlet::OlQID& label)
{
    // When the label cannot be played, the children are left untouched too.
    if (timeline_ == nullptr || !timeline_->play(label)) {
        return false;
    }
    // The first frame of the range shows at once, on the children too.
    auto showFirstFrame = [](NodeTimeLine& timeline) {
        timeline.advance(0.0f);
        timeline.applyStart();
        timeline.applyCurrent();
    };
    showFirstFrame(*timeline_);
    // The children's timelines are refreshed at their own state; the label is not started on them.
    // Grandchildren are not reached.
    eachChild([&showFirstFrame](GuiNode& child) {
        if (child.timeline_ != nullptr) {
            showFirstFrame(*child.timeline_);
        }
    });
    return true;
}

void GuiNode::playAnimationRecursive(const orlet::OlQID& label)
{
    // The result is ignored on purpose of the walk: a node lacking the label does not keep its
    // descendants from playing it.
    playAnimation(label);
    eachChild([&label](GuiNode& child) { child.playAnimationRecursive(label); });
}

void GuiNode::setAnimationPaused(bool paused)
{
    if (timeline_ != nullptr) {
        timeline_->setPaused(paused);
    }
}

void GuiNode::setAnimationPausedWithChildren(bool paused)
{
    // Reaches one level down, whereas setAnimationSpeedRecursive covers the whole subtree.
    eachChild([paused](GuiNode& child) { child.setAnimationPaused(paused); });
    setAnimationPaused(paused);
}

void GuiNode::setAnimationSpeed(float factor)
{
    if (timeline_ != nullptr) {
        timeline_->setSpeed(factor);
    }
}

void GuiNode::setAnimationSpeedRecursive(float factor)
{
    setAnimationSpeed(factor);
    eachChild([factor](GuiNode& child) { child.setAnimationSpeedRecursive(factor); });
}

float GuiNode::getAnimationTime() const
{
    // A node without a timeline reads as 0, the same as a timeline standing at its start.
    return timeline_ != nullptr ? timeline_->getTime() : 0.0f;
}

void GuiNode::setAnimationTime(float time)
{
    if (timeline_ != nullptr) {
        timeline_->setTime(time);
    }
}

} // namespace tvn::gui
