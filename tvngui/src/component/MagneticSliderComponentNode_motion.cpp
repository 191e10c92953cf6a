// How a magnetic slider's knob moves: dragged by the knob's press, let go
// and glided to a stop, or glided to the stop a click on a stop or the track
// chose.
#include "MagneticSliderComponentNode.h"

#include <algorithm>
#include <cmath>

#include "../node/NodeTransformMath.h"
#include "ButtonComponentNode.h"
#include "../collision/CollisionNode.h"

namespace tvn::gui {
namespace {

// A quarter turn: the glide eases out along a sine.
constexpr float kGlideQuarterTurn = 1.5707964f;

bool isKnobButton(IGuiButtonComponent* button, const ButtonComponentNode* knob)
{
    return button != nullptr && knob != nullptr && button->getNode() == knob;
}

} // namespace

// --- The knob's press ------------------------------------------------------------

void MagneticSliderComponentNode::onButtonDown(IGuiButtonComponent* button, const orlet::OlQID& /*param*/,
                                               std::int32_t x, std::int32_t y)
{
    if (!isKnobButton(button, knob_)) {
        return;
    }
    if (CollisionNode* hit = knobCollision()) {
        hit->setFocus(true, true);
    }
    lastPointX_ = x;
    lastPointY_ = y;
    tellListeners([this](IGuiMagneticSliderBehavior& listener) { listener.onMagneticPress(this); });
}

void MagneticSliderComponentNode::onButtonMove(IGuiButtonComponent* button, std::int32_t x, std::int32_t y)
{
    if (!isKnobButton(button, knob_)) {
        return;
    }
    // The screen movement as a direction in the knob's own space: a scaled
    // or turned knob follows the finger along its own axis.
    const auto dx = static_cast<float>(x - lastPointX_);
    const auto dy = static_cast<float>(y - lastPointY_);
    float localDx = 0.0f;
    if (Matrix44 inverse; node_transform::invertAffine(knob_->getWorldMatrix(), inverse)) {
        localDx = inverse.at(0, 0) * dx + inverse.at(0, 1) * dy;
    }
    const Pair& at = knob_->getPosition();
    // Not std::clamp: stops laid out right to left give min x above max x.
    knob_->setPosition(std::min(std::max(at[0] + localDx, minX_), maxX_), at[1]);
    lastPointX_ = x;
    lastPointY_ = y;
    motion_ = Motion::Dragging;
}

void MagneticSliderComponentNode::onButtonEnd(IGuiButtonComponent* button)
{
    if (!isKnobButton(button, knob_)) {
        return;
    }
    CollisionNode* hit = knobCollision();
    // A touch that left the knob is not a release: it goes on elsewhere.
    if (hit != nullptr && hit->isLeaving()) {
        return;
    }
    if (hit != nullptr) {
        hit->setFocus(false, true);
    }
    motion_ = Motion::Released;
    tellListeners([this](IGuiMagneticSliderBehavior& listener) { listener.onMagneticRelease(this); });
}

// --- Clicks on the track and the stops ---------------------------------------------

std::int32_t MagneticSliderComponentNode::nearestStop(float x, bool centre) const
{
    std::int32_t nearest = -1;
    float best = 0.0f;
    for (std::int32_t i = 0; i < getStopCount(); ++i) {
        const GuiNode& stop = *stops_[static_cast<std::size_t>(i)];
        const float stopAt = stop.getPosition()[0] + (centre ? stop.getSize()[0] * 0.5f : 0.0f);
        const float distance = (stopAt - x) * (stopAt - x);
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

void MagneticSliderComponentNode::onClicked(CollisionNode* node, std::int32_t x, std::int32_t y)
{
    if (motion_ != Motion::Idle || !tapEnabled_) {
        return;
    }
    glideTime_ = kClickGlideTime;
    glideElapsed_ = 0.0f;
    targetIndex_ = -1;
    if (getStopCount() <= 2) {
        targetIndex_ = otherStop();
    } else if (node != nullptr && node == track_) {
        // The point in the slider's own space, where the stops are placed.
        if (Matrix44 inverse; node_transform::invertAffine(getWorldMatrix(), inverse)) {
            const float localX =
                inverse.at(0, 0) * static_cast<float>(x) + inverse.at(0, 1) * static_cast<float>(y) + inverse.at(0, 3);
            targetIndex_ = nearestStop(localX, true);
        }
    } else {
        const auto found = std::find(stops_.begin(), stops_.end(), node);
        if (found != stops_.end()) {
            targetIndex_ = static_cast<std::int32_t>(found - stops_.begin());
        }
    }
    // Also a single stop, whose "other" stop does not exist.
    if (!isStop(targetIndex_) || targetIndex_ == currentIndex_) {
        motion_ = Motion::Idle;
        return;
    }
    tellListeners([this](IGuiMagneticSliderBehavior& listener) { listener.onMagneticGlideStart(this); });
    motion_ = Motion::Gliding;
}

// --- The glide ---------------------------------------------------------------------

void MagneticSliderComponentNode::onUpdate(float dt)
{
    if (knob_ == nullptr || stops_.empty()) {
        return;
    }
    if (motion_ == Motion::Released) {
        beginReleaseGlide(dt);
    } else if (motion_ == Motion::Gliding) {
        glideStep(dt);
    }
}

void MagneticSliderComponentNode::beginReleaseGlide(float dt)
{
    glideTime_ = kReleaseGlideTime;
    glideElapsed_ = 0.0f;
    targetIndex_ = getStopCount() >= 3 ? nearestStop(knob_->getPosition()[0], false) : otherStop();
    // A single stop has no other stop to go to.
    if (!isStop(targetIndex_)) {
        motion_ = Motion::Idle;
        return;
    }
    // Gliding before the first step, which may already end the glide.
    motion_ = Motion::Gliding;
    glideStep(dt);
}

void MagneticSliderComponentNode::glideStep(float dt)
{
    // A relayout may have taken the target away.
    if (!isStop(targetIndex_)) {
        motion_ = Motion::Idle;
        return;
    }
    glideElapsed_ += dt;
    const float t = glideElapsed_ / glideTime_;
    if (t > 1.0f) {
        setIndex(targetIndex_, false, true);
        motion_ = Motion::Idle;
        return;
    }
    // Eases out: each step covers a growing part of what is left.
    const Pair& at = knob_->getPosition();
    const float x = at[0] + std::sin(t * kGlideQuarterTurn) * (stopX(targetIndex_) - at[0]);
    knob_->setPosition(x, at[1]);
}

} // namespace tvn::gui
