// How a carousel list moves by itself, one handler a frame: the eased step
// of a slot, the snap to a slot, following a drag and the flick with its
// inertia.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "../node/NodeTransformMath.h"
#include "AttachmentListComponentNode.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "ListItemComponentNode.h"

namespace tvn::gui {
namespace {

// Turns the motion held in motion_ into slot movement, one call per frame. onPreUpdate() runs the
// handler for that motion and then refresh(), which places the items. The handlers rely on all
// items sharing one fraction, so they read it from the first item. Steps, drags and flicks go
// through scroll(), while a snap writes the fractions directly and calls scroll() only at its end.
// A flick that runs out of speed hands over to a snap.
constexpr float kEaseHalfPi = 1.5707964f;
// The flick speed scale: per unit of the widget's scale and of its larger
// design side over this many pixels.
constexpr float kFlickSpeedFactor = 30.0f;
constexpr float kReferenceSide = 1280.0f;
// A fast flick settles by itself once this close to its target slot.
constexpr float kFastFlickSettle = 0.1f;

} // namespace

// --- Steps ---------------------------------------------------------------------------

bool AttachmentListComponentNode::moveStep(bool next)
{
    if (motion_ != Motion::None || getItemCount() < 2) {
        return false;
    }
    const std::int32_t index = currentIndex(0);
    const bool possible = rotate_ || (next ? index != getItemCount() - 1 : index != 0);
    // Next is -1: the items move one slot toward lower positions. The step starts even when the
    // result is false; at the end of a list without rotation it is scroll() that limits the
    // movement.
    stepCount_ = next ? -1 : 1;
    startEasedStep();
    motion_ = Motion::Step;
    return possible;
}

// The eased value runs from stepCount_ down to 0 and easedStep() scrolls by each decrease, so the
// whole step adds up to stepCount_ slots. The duration grows with the number of slots.
void AttachmentListComponentNode::startEasedStep()
{
    elapsed_ = 0.0f;
    speed_ = 1.0f;
    endValue_ = 0.0f;
    startValue_ = static_cast<float>(stepCount_);
    previousValue_ = startValue_;
    animationDuration_ = static_cast<float>(std::abs(stepCount_)) * stepDuration_;
    // Holds for one step only: the flag is cleared as soon as it has shortened a duration.
    if (quickStep_) {
        animationDuration_ /= kQuickStepFactor;
        quickStep_ = false;
    }
}

void AttachmentListComponentNode::easedStep(float dt)
{
    elapsed_ += dt;
    // A duration of 0 finishes in a single frame instead of dividing by zero.
    float t = animationDuration_ > 0.0f ? elapsed_ / animationDuration_ : 1.0f;
    if (t >= 1.0f) {
        t = 1.0f;
        motion_ = Motion::None;
        speed_ = 0.0f;
    }
    // The sine starts fast and ends slowly. With a start of -1, half the time gives sin = 0.707
    // and a value of -0.293, so the items have moved -0.707 slots by then.
    const float value = startValue_ + (endValue_ - startValue_) * std::sin(t * kEaseHalfPi);
    scroll(previousValue_ - value);
    previousValue_ = value;
}

// --- Snapping --------------------------------------------------------------------------

void AttachmentListComponentNode::startSnap(float end, float duration)
{
    elapsed_ = 0.0f;
    startValue_ = items_.empty() ? 0.0f : items_.front().fraction;
    endValue_ = end;
    animationDuration_ = duration;
    motion_ = Motion::Snap;
}

// Only the fractions change while a snap runs; positions stay put until the end. With an end of 1
// the last frame leaves every fraction at 1, which is outside the range scroll() keeps, so
// scroll(0) turns it into the next position with fraction 0.
void AttachmentListComponentNode::snapStep(float dt)
{
    elapsed_ += dt;
    float t = animationDuration_ > 0.0f ? elapsed_ / animationDuration_ : 1.0f;
    if (t >= 1.0f) {
        t = 1.0f;
        motion_ = Motion::None;
    }
    const float fraction = startValue_ + (endValue_ - startValue_) * std::sin(t * kEaseHalfPi);
    for (ItemRecord& record : items_) {
        record.fraction = fraction;
    }
    if (motion_ == Motion::None) {
        // A snap ending on the next slot carries the items onto it.
        scroll(0.0f);
    }
}

// A forward flick raises the fraction, so it ends on the next slot (1); a backward one lowers it
// and ends on the present slot (0). A list already on a slot stays there.
float AttachmentListComponentNode::fastFlickTarget(bool forward) const
{
    if (items_.empty() || items_.front().fraction == 0.0f) {
        return 0.0f;
    }
    return forward ? 1.0f : 0.0f;
}

// --- Drag and flick ----------------------------------------------------------------------

float AttachmentListComponentNode::getSpeedScale() const
{
    const GuiWidget* owner = getOwner();
    if (owner == nullptr) {
        return kFlickSpeedFactor;
    }
    float scale = kFlickSpeedFactor * getWidgetScale();
    const GuiServices* manager = getGuiManager();
    if (manager == nullptr || !manager->isComponentLocked()) {
        // With a widget scale of 1, a 1280 x 720 design gives 30 and a 1920 x 1080 design gives
        // 45. Locked components skip this factor.
        const std::array<float, 2>& design = owner->getTransform().getDesignSize();
        scale *= std::max(design[0], design[1]) / kReferenceSide;
    }
    return scale;
}

std::array<float, 3> AttachmentListComponentNode::toLocal(float x, float y) const
{
    // A direction: through the inverse of the world matrix without its
    // translation. A matrix without inverse leaves it as it is.
    orlet::dw::Matrix44 inverse;
    if (!node_transform::invertAffine(getWorldMatrix(), inverse)) {
        return {x, y, 0.0f};
    }
    return {inverse.at(0, 0) * x + inverse.at(0, 1) * y, inverse.at(1, 0) * x + inverse.at(1, 1) * y,
            inverse.at(2, 0) * x + inverse.at(2, 1) * y};
}

// The motion vector is already a distance, so time plays no part. Dividing by the pitch turns it
// into slots: 60 along a pitch of 120 is half a slot.
void AttachmentListComponentNode::dragStep(float /*dt*/)
{
    if (pitch_ > 0.0f) {
        scroll((isVertical() ? motionVector_[1] : motionVector_[0]) / pitch_);
    }
}

// The vector is reduced to a direction and later multiplied by this frame's distance, so the next
// frame has to normalize it again. decay is added to the speed, so a negative acceleration_ is
// what slows the flick.
void AttachmentListComponentNode::flickStep(float dt)
{
    const float decay = getSpeedScale() * acceleration_ * dt;
    const float length = std::sqrt(motionVector_[0] * motionVector_[0] + motionVector_[1] * motionVector_[1] +
                                   motionVector_[2] * motionVector_[2]);
    if (length > 0.0f) {
        for (float& part : motionVector_) {
            part /= length;
        }
    }
    const bool vertical = isVertical();
    const bool forward = (vertical ? motionVector_[1] : motionVector_[0]) > 0.0f;
    const auto settling = [this, decay] { return fastFlick_ && speed_ > FLT_MIN && speed_ + decay < flickThreshold_; };
    if (settling()) {
        fastFlick_ = false;
        const float start = items_.empty() ? 0.0f : items_.front().fraction;
        const float end = fastFlickTarget(forward);
        speed_ = 0.0f;
        // One unit of time per slot, without stepDuration_: a forward flick at fraction 0.4 snaps
        // to 1 in 0.6.
        startSnap(end, std::fabs(end - start));
        motionVector_ = {0.0f, 0.0f, 0.0f, 0.0f};
        flickCount_ = 0;
        return;
    }
    if (speed_ > FLT_MIN) {
        speed_ += decay;
    }
    // Also reached after scroll() has stopped the list at an end, since that sets speed_ to 0. The
    // list goes to the nearer slot, and exactly 0.5 goes back to 0.
    if (speed_ <= 0.0f) {
        const float start = items_.empty() ? 0.0f : items_.front().fraction;
        const float end = start > 0.5f ? 1.0f : 0.0f;
        startSnap(end, std::fabs(end - start) * stepDuration_);
        motionVector_ = {0.0f, 0.0f, 0.0f, 0.0f};
        flickCount_ = 0;
        return;
    }
    const float distance = speed_ * dt;
    for (float& part : motionVector_) {
        part *= distance;
    }
    if (pitch_ > 0.0f) {
        scroll((vertical ? motionVector_[1] : motionVector_[0]) / pitch_);
    }
    // The speed has already changed here, so this second check looks one frame ahead. Going
    // forward at fraction 0.93, the rest is 0.07 and the list jumps onto the slot at once.
    if (settling() && !items_.empty()) {
        const float rest = fastFlickTarget(forward) - items_.front().fraction;
        if ((forward && rest < kFastFlickSettle) || (!forward && rest > -kFastFlickSettle)) {
            scroll(rest);
        }
    }
}

// --- Each frame --------------------------------------------------------------------------

void AttachmentListComponentNode::runMotion(float dt)
{
    switch (motion_) {
    case Motion::None:
        return;
    case Motion::Drag:
        dragStep(dt);
        return;
    case Motion::Flick:
        flickStep(dt);
        return;
    case Motion::Step:
        easedStep(dt);
        return;
    case Motion::Snap:
        snapStep(dt);
        return;
    }
}

void AttachmentListComponentNode::onPreUpdate(float dt)
{
    // The motion is tested before the step, so the frame that ends a motion is still refreshed.
    if (!items_.empty() && motion_ != Motion::None) {
        runMotion(dt);
        refresh(false, true);
    }
}

} // namespace tvn::gui
