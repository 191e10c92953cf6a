// The reveal mask. Set up, the component stands at its "mask_unit" child's
// rectangle with its children clipped; started, it grows back to its full
// rectangle along a quarter sine (fast at first, slow at the end); done, the
// component and the children it moved are put back as they were.
//
// Growing to the left or upwards moves the component's edge, so its children
// are moved the other way by as much to stay in place on the screen.
#include "CustomComponentNode.h"

#include <cmath>

namespace tvn::gui {
namespace {

const orlet::OlQID& maskChildName()
{
    static const orlet::OlQID name("mask_unit");
    return name;
}

// π / 2 as the float the ease is defined with.
constexpr float kQuarterTurn = 1.5707964f;

} // namespace

CustomComponentNode::MaskMode CustomComponentNode::getMaskMode() const
{
    return mask_ != nullptr ? mask_->mode : MaskMode::None;
}

bool CustomComponentNode::isMaskFinished() const
{
    return mask_ == nullptr || mask_->state == MaskState::Done;
}

void CustomComponentNode::setupMask()
{
    const GuiNode* unit = findChildByKey(maskChildName());
    if (unit == nullptr) {
        return;
    }
    if (mask_ == nullptr) {
        mask_ = std::make_unique<Mask>();
    } else if (mask_->shrunk) {
        // Set up again before the last reveal ended: what is saved is the
        // full rectangle, the current one is the shrunk one.
        restoreMaskRectangles();
    }
    Mask& mask = *mask_;
    mask = Mask{};
    mask.position = getPosition();
    mask.size = getSize();
    const Pair unitPosition = unit->getPosition();
    const Pair unitSize = unit->getSize();
    const float mx = unitPosition[0];
    const float my = unitPosition[1];
    const float mw = unitSize[0];
    const float mh = unitSize[1];
    const auto [x, y] = mask.position;
    const auto [w, h] = mask.size;

    auto saveAndMoveChildren = [&](float dx, float dy) {
        for (GuiNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling()) {
            mask.children.push_back({child, child->getPosition(), child->getSize()});
            const Pair at = child->getPosition();
            child->setPosition(at[0] + dx, at[1] + dy);
        }
    };
    if (w > mw) {
        if (mx == 0.0f) {
            mask.mode = MaskMode::Width;
            mask.from = mw;
            mask.to = w;
        } else if (mw + mx == w) {
            mask.mode = MaskMode::WidthLeftward;
            mask.from = x + mx;
            mask.to = x;
            saveAndMoveChildren(-mx, 0.0f);
            setPosition(x + mx, y);
        }
    } else if (h > mh) {
        if (my == 0.0f) {
            mask.mode = MaskMode::Height;
            mask.from = mh;
            mask.to = h;
        } else if (mh + my == h) {
            mask.mode = MaskMode::HeightUpward;
            mask.from = y + my;
            mask.to = y;
            saveAndMoveChildren(0.0f, -my);
            setPosition(x, y + my);
        }
    }
    setChildMask(true);
    setSize(mw, mh);
    mask.shrunk = true;
}

void CustomComponentNode::startMask(float duration)
{
    if (mask_ == nullptr) {
        return;
    }
    mask_->elapsed = 0.0f;
    mask_->duration = duration == 0.0f ? kDefaultMaskDuration : duration;
    mask_->state = MaskState::Running;
}

void CustomComponentNode::onUpdate(float dt)
{
    ComponentNode::onUpdate(dt);
    if (mask_ == nullptr || mask_->state != MaskState::Running) {
        return;
    }
    Mask& mask = *mask_;
    mask.elapsed += dt;
    if (mask.elapsed >= mask.duration) {
        mask.elapsed = mask.duration;
        mask.state = MaskState::Done;
    }
    if (mask.state == MaskState::Done) {
        restoreMaskRectangles();
        setChildMask(false);
        return;
    }
    const float eased = std::sin(kQuarterTurn * mask.elapsed / mask.duration);
    applyMaskValue(mask.from + (mask.to - mask.from) * eased);
}

void CustomComponentNode::applyMaskValue(float value)
{
    const Mask& mask = *mask_;
    const auto [x, y] = mask.position;
    const auto [w, h] = mask.size;
    const Pair size = getSize();
    // How far the moving edge stands from where it ends.
    float dx = 0.0f;
    float dy = 0.0f;
    switch (mask.mode) {
    case MaskMode::None:
        return;
    case MaskMode::Width:
        setSize(value, size[1]);
        return;
    case MaskMode::Height:
        setSize(size[0], value);
        return;
    case MaskMode::WidthLeftward:
        dx = value - x;
        setPosition(value, y);
        setSize(w - dx, size[1]);
        break;
    case MaskMode::HeightUpward:
        dy = value - y;
        setPosition(x, value);
        setSize(size[0], h - dy);
        break;
    }
    for (const SavedChild& saved : mask.children) {
        saved.child->setPosition(saved.position[0] - dx, saved.position[1] - dy);
    }
}

void CustomComponentNode::restoreMaskRectangles()
{
    Mask& mask = *mask_;
    setPosition(mask.position[0], mask.position[1]);
    setSize(mask.size[0], mask.size[1]);
    for (const SavedChild& saved : mask.children) {
        saved.child->setPosition(saved.position[0], saved.position[1]);
        saved.child->setSize(saved.size[0], saved.size[1]);
    }
    mask.shrunk = false;
}

} // namespace tvn::gui
