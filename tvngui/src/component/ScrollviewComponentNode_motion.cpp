// A scroll view's touch motion: the collision node's events, the drag with
// its axis filter, the inertia after a flick, the spring-back and other
// auto-scrolls, and the stop when its menu starts closing. The steps run
// every frame and allocate nothing.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "../collision/CollisionNode.h"
#include "ScrollbarComponentNode.h"
#include "ScrollviewComponentNode.h"

namespace tvn::gui {
namespace {

// A drag starts beyond this distance or above this speed (pixels per
// update), both times the widget's scale.
constexpr float kScrollDragDistance = 30.0f;
constexpr float kScrollDragSpeed = 16.0f;
// The flick deceleration's share of the acceleration.
constexpr float kFlickDecelerationFactor = 0.6f;
// An auto-scroll axis this close to its target counts as there.
constexpr float kAutoScrollSettleDistance = 0.2f;
// The drag's axis filter, as angles from the vertical: below the first only
// vertical motion is kept, above the second only horizontal.
constexpr float kDragVerticalOnlyAngle = 0.5235988f;
constexpr float kDragHorizontalOnlyAngle = 1.0471976f;
// A quarter turn, so the sine in autoScrollStep rises from 0 to 1 while t does.
constexpr float kAutoScrollHalfPi = 1.5707964f;

} // namespace

// Takes a screen point or direction with z = 0 back into the matrix's local space, through the
// cofactors of its upper 3x3 part. With a uniform scale of 2 and an x translation of 10, x = 30
// gives 10 as a point (w = 1) and 15 as a direction (w = 0).
std::array<float, 4> ScrollviewComponentNode::inverseTransform(const Matrix44& m, float x, float y, float w)
{
    const double a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const double d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const double g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    const double c00 = e * i - f * h, c01 = c * h - b * i, c02 = b * f - c * e;
    const double c10 = f * g - d * i, c11 = a * i - c * g, c12 = c * d - a * f;
    const double c20 = d * h - e * g, c21 = b * g - a * h, c22 = a * e - b * d;
    const double det = a * c00 + b * c10 + c * c20;
    // A matrix flattened by a zero scale has no inverse. The all-zero result, w included, keeps
    // NaN out of velocity_ and makes the drag stand still.
    if (det == 0.0 || !std::isfinite(det)) {
        return {};
    }
    // A point (w = 1) loses the translation first; a direction (w = 0) has none.
    const double px = x - w * m.at(0, 3);
    const double py = y - w * m.at(1, 3);
    const double pz = -w * m.at(2, 3);
    return {static_cast<float>((c00 * px + c01 * py + c02 * pz) / det),
            static_cast<float>((c10 * px + c11 * py + c12 * pz) / det),
            static_cast<float>((c20 * px + c21 * py + c22 * pz) / det), w};
}

// --- The collision node's events --------------------------------------------------

void ScrollviewComponentNode::onDown(CollisionNode* /*node*/, std::int32_t x, std::int32_t y)
{
    // Only one touch is followed at a time; a second press changes nothing until onEnd clears
    // touching_.
    if (touching_ || inputDisabled_) {
        return;
    }
    // A press catches a running auto-scroll where it is. autoScrollHeld_ stays set in that case,
    // which tells checkRecoil to test the range at release even if this touch never moved the
    // view.
    if (autoScrolling_) {
        autoScrolling_ = false;
        motionState_ = kMotionIdle;
        onAutoScrollStopped();
    } else {
        autoScrollHeld_ = false;
    }
    if (view_ != nullptr) {
        // Kept so that checkRecoil can tell whether the touch moved the view.
        touchStartPosition_ = {view_->getPosition()[0], view_->getPosition()[1]};
    }
    touchDownPoint_ = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    dragCaptured_ = false;
    touching_ = true;
    dragStarted_ = false;
    tellBehaviors([this](IGuiScrollviewBehavior& behavior) { behavior.onTouchBegan(this); });
}

// Decides whether the stroke is a drag and stores its movement in velocity_; the view itself moves
// later, when onPreUpdate runs dragStep.
void ScrollviewComponentNode::onMove(CollisionNode* node, std::int32_t x, std::int32_t y)
{
    if (autoScrolling_ || !touching_ || inputDisabled_ || node == nullptr) {
        return;
    }
    const TouchRecord::Vector direction = node->getFrameDirection();
    float speed = node->getFrameDistance();
    if (horizontal_ && !vertical_) {
        speed = node->getFrameDx();
    } else if (vertical_ && !horizontal_) {
        speed = node->getFrameDy();
    }
    const float scale = getTouchScale();
    bool dragging = dragStarted_;
    // Once passed, the distance test is not repeated, as dragStarted_ holds until onEnd. At scale
    // 1 in a vertical-only view, a move of (40, 20) counts as 20 and starts nothing, while (0, 31)
    // does.
    if (!dragging && !dragCaptured_) {
        // Only the scrolling axes count toward the distance.
        const float dx = horizontal_ ? static_cast<float>(x - touchDownPoint_[0]) : 0.0f;
        const float dy = vertical_ ? static_cast<float>(y - touchDownPoint_[1]) : 0.0f;
        if (std::sqrt(dx * dx + dy * dy) > kScrollDragDistance * scale) {
            dragging = true;
            dragStarted_ = true;
        }
    }
    if (!dragging && speed > kScrollDragSpeed * scale) {
        // A fast stroke drags while it stays fast.
        dragging = true;
    }
    if (dragging) {
        motionState_ = horizontal_ || vertical_ ? kMotionDrag : kMotionIdle;
        // Focus is taken once per touch, on its first dragging move; onEnd gives it back.
        if (!dragCaptured_) {
            dragCaptured_ = true;
            node->setFocus(true, false);
        }
    } else {
        motionState_ = kMotionIdle;
    }
    // The movement is on the screen while the view's position is local, so a widget scaled by 2
    // scrolls half as many units. The w of 0 leaves the translation out.
    velocity_ = inverseTransform(getWorldMatrix(), speed * direction[0], speed * direction[1], 0.0f);
}

// Closes the touch and picks what follows: spring-back first, then inertia if the touch had become
// a drag, otherwise a plain report that scrolling ended. touching_ is cleared before anything
// outside is called, so a nested call returns at the guard.
void ScrollviewComponentNode::onEnd(CollisionNode* node)
{
    if (autoScrolling_ || !touching_ || inputDisabled_ || node == nullptr) {
        return;
    }
    touching_ = false;
    dragStarted_ = false;
    const float cap = maxVelocity_ * getFrameRateScale();
    const TouchRecord::Vector direction = node->getFlickVector();
    velocity_ = inverseTransform(getWorldMatrix(), direction[0], direction[1], 0.0f);
    // The speed is kept apart from the direction, since inertiaStep normalises velocity_ and
    // scales it by flickSpeed_. The cap follows the frame rate scale.
    flickSpeed_ = std::min(node->getSpeed(), cap);
    // Copied because the flag is cleared before the choice between inertia and a plain end is
    // made.
    const bool captured = dragCaptured_;
    if (captured) {
        dragCaptured_ = false;
        node->setFocus(false, false);
    }
    if (checkRecoil(node)) {
        return;
    }
    if (!captured) {
        tellBehaviors([this](IGuiScrollviewBehavior& behavior) { behavior.onScrollEnded(this); });
    } else {
        motionState_ = kMotionInertia;
    }
}

void ScrollviewComponentNode::onIn(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/)
{
    // onUpdate obeys the wheel and the reset button only while these flags are set.
    pointerOverWheel_ = true;
    pointerOverReset_ = true;
    for (ScrollbarComponentNode* bar : {verticalBar_, horizontalBar_}) {
        if (bar != nullptr) {
            bar->setPointerOver(true);
        }
    }
}

void ScrollviewComponentNode::onLeave(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/)
{
    pointerOverWheel_ = false;
    pointerOverReset_ = false;
    for (ScrollbarComponentNode* bar : {verticalBar_, horizontalBar_}) {
        if (bar != nullptr) {
            bar->setPointerOver(false);
        }
    }
}

void ScrollviewComponentNode::onCancel(CollisionNode* /*node*/)
{
    pointerOverWheel_ = false;
    pointerOverReset_ = false;
}

// Ends the touch as if the collision node had reported it; onEnd ignores the call when no touch is
// on.
void ScrollviewComponentNode::endTouch()
{
    if (collision_ != nullptr) {
        onEnd(collision_);
    }
}

// --- Spring-back ---------------------------------------------------------------------

bool ScrollviewComponentNode::checkRecoil(CollisionNode* collision)
{
    // True means the end of the touch is dealt with here, and onEnd then starts no inertia and
    // sends no onScrollEnded.
    if (view_ == nullptr || isManagerLocked()) {
        return false;
    }
    if (!horizontal_ && !vertical_) {
        return onFixedTouchEnd(collision);
    }
    const Pair position = view_->getPosition();
    // A view that did not move needs no check, unless the touch caught an auto-scroll, which may
    // have left it out of range.
    if (position[0] == touchStartPosition_[0] && position[1] == touchStartPosition_[1] && !autoScrollHeld_) {
        return false;
    }
    const Pair& frame = getSize();
    const Pair& content = view_->getSize();
    const std::array<bool, 2> scrolls{horizontal_, vertical_};
    std::array<float, 2> target{position[0], position[1]};
    bool outOfRange = false;
    for (std::size_t axis = 0; axis < 2; ++axis) {
        if (!scrolls[axis]) {
            continue;
        }
        const float page = std::min(frame[axis], viewDesignSize_[axis]);
        const float origin = viewOrigin_[axis];
        float pages = 0.0f;
        // With origin 0, page 300 and content 1000, a view at 40 returns to 0. One at -750 lies
        // below -700: pages is ceil(700 / 300) = 3, and the larger of -900 and -700 makes the
        // target -700, the last full page.
        if (position[axis] > origin) {
            pages = 0.0f;
        } else if (position[axis] < -(content[axis] - page)) {
            pages = std::ceil((content[axis] - page) / page);
        } else {
            continue;
        }
        outOfRange = true;
        target[axis] = std::max(origin - pages * page, -(origin + content[axis] - page));
    }
    if (!outOfRange) {
        return false;
    }
    autoScrollX_ = target[0] != position[0];
    autoScrollY_ = target[1] != position[1];
    // With a nonzero origin a view can count as out of range and yet stand on its target: origin
    // 20 in the same example gives -720, and a view at -720 just goes idle.
    if (!autoScrollX_ && !autoScrollY_) {
        motionState_ = kMotionIdle;
        autoScrollHeld_ = false;
        return true;
    }
    autoScrollTarget_ = target;
    startAutoScroll();
    return true;
}

// --- The motion state machine ---------------------------------------------------------

void ScrollviewComponentNode::onPreUpdate(float dt)
{
    // One step runs per update, chosen by the state the touch events and auto-scrolls leave
    // behind; idle does nothing.
    switch (motionState_) {
    case kMotionAutoScroll:
        autoScrollStep(dt);
        break;
    case kMotionDrag:
        dragStep(recoilDisabled_);
        break;
    case kMotionInertia:
        inertiaStep(dt);
        break;
    default:
        break;
    }
}

// Callers set autoScrollTarget_ and the two axis flags first; this only resets the clock and
// switches state. The state is written after the hook, so a state set inside the hook is
// overwritten.
void ScrollviewComponentNode::startAutoScroll()
{
    autoScrollElapsed_ = 0.0f;
    autoScrolling_ = true;
    autoScrollHeld_ = true;
    onAutoScrollStarted();
    motionState_ = kMotionAutoScroll;
}

// Stops where the view stands. onAutoScrollFinished is not called, as autoScrollStep keeps it for
// arrival.
void ScrollviewComponentNode::stopAutoScroll()
{
    autoScrolling_ = false;
    motionState_ = kMotionIdle;
    onAutoScrollStopped();
}

// Moves the view by a sine share of the distance still left, measured from its current position
// and not from the start. At t = 0.5 the share is about 0.71, so 100 pixels left become about 29.
// It ends when the time is over or both axes have settled.
void ScrollviewComponentNode::autoScrollStep(float dt)
{
    if (view_ == nullptr) {
        stopAutoScroll();
        return;
    }
    float t = autoScrollElapsed_ / kAutoScrollDuration;
    autoScrollElapsed_ += dt;
    const Pair position = view_->getPosition();
    const std::array<bool, 2> axisOn{autoScrollX_, autoScrollY_};
    const auto near = [&](std::size_t axis) {
        return std::fabs(autoScrollTarget_[axis] - position[axis]) <= kAutoScrollSettleDistance;
    };
    const bool settledYByHook = isAutoScrollSettledY();
    std::array<bool, 2> settled{near(0) || !axisOn[0], near(1) || !axisOn[1]};
    if (settledYByHook) {
        settled = {near(0), true};
    }
    const bool last = t > 1.0f || (settled[0] && settled[1]);
    std::array<bool, 2> untouched = settled;
    if (last) {
        t = 1.0f;
        // On the last step a scrolling axis is put on its target even if it had settled, which
        // removes the remainder of up to 0.2; an axis that was off and settled keeps its place.
        untouched = {!axisOn[0] && settled[0] && !settledYByHook, !axisOn[1] && settled[1]};
        motionState_ = kMotionIdle;
        autoScrollX_ = false;
        autoScrollY_ = false;
        autoScrolling_ = false;
        autoScrollHeld_ = false;
        onAutoScrollStopped();
    }
    const float f = std::sin(t * kAutoScrollHalfPi);
    Pair next = position;
    for (std::size_t axis = 0; axis < 2; ++axis) {
        if (!untouched[axis]) {
            next[axis] = position[axis] + (autoScrollTarget_[axis] - position[axis]) * f;
        }
    }
    view_->setPosition(next[0], next[1]);
    notifyScrolled(next[0] - position[0], next[1] - position[1]);
    // Called last, when the final position is set and listeners have heard of it.
    if (last) {
        onAutoScrollFinished();
    }
}

// Returns -1 when nothing moved, which inertiaStep takes as the sign to stop, and moveBy's 1
// otherwise.
std::int32_t ScrollviewComponentNode::dragStep(bool noOverscroll)
{
    if (!horizontal_ && !vertical_) {
        return -1;
    }
    float vx = velocity_[0];
    float vy = velocity_[1];
    const float vz = velocity_[2];
    const float vw = velocity_[3];
    if (vx * vx + vy * vy + vz * vz + vw * vw > 0.0f) {
        const float length = std::sqrt(vx * vx + vy * vy + vz * vz);
        if (length > 0.0f) {
            // A velocity of (1, 3) lies about 18 degrees from the vertical and loses its x part;
            // (3, 2), at about 56 degrees, keeps both.
            const float angle = std::atan2(std::fabs(vx) / length, std::fabs(vy) / length);
            if (angle < kDragVerticalOnlyAngle) {
                vx = 0.0f;
            } else if (angle > kDragHorizontalOnlyAngle) {
                vy = 0.0f;
            }
        }
    }
    if ((horizontal_ && vx != 0.0f) || (vertical_ && vy != 0.0f)) {
        // A move by hand ends the hold of an auto-scroll, so onUpdate accepts the wheel again.
        autoScrollHeld_ = false;
        return moveBy(vx, vy, noOverscroll);
    }
    return -1;
}

void ScrollviewComponentNode::inertiaStep(float dt)
{
    const float length =
        std::sqrt(velocity_[0] * velocity_[0] + velocity_[1] * velocity_[1] + velocity_[2] * velocity_[2]);
    // moveBy leaves the last step's movement in velocity_; normalising keeps its direction and
    // drops its size.
    if (length > 0.0f) {
        for (float& component : velocity_) {
            component /= length;
        }
    }
    if (flickSpeed_ > FLT_MIN) {
        // acceleration_ is added, so it has to be negative to slow the view. At -1000, with a rate
        // scale of 1 and dt 0.02, a step takes off 12.
        flickSpeed_ += acceleration_ * kFlickDecelerationFactor * getFrameRateScale() * dt;
    }
    if (flickSpeed_ > 0.0f) {
        for (float& component : velocity_) {
            component *= flickSpeed_ * dt;
        }
        // Inertia gets no overscroll: at the edge moveBy returns -1 and the glide ends.
        if (dragStep(true) >= 0) {
            return;
        }
    }
    stopInertia();
}

void ScrollviewComponentNode::stopInertia()
{
    flickSpeed_ = 0.0f;
    motionState_ = kMotionIdle;
    velocity_ = {};
    tellBehaviors([this](IGuiScrollviewBehavior& behavior) { behavior.onScrollEnded(this); });
}

// The state test keeps onScrollEnded from being sent for a view that is not gliding.
void ScrollviewComponentNode::stopInertiaIfRunning()
{
    if (motionState_ == kMotionInertia) {
        stopInertia();
    }
}

// --- Its menu starts closing ----------------------------------------------------------

void ScrollviewComponentNode::onCloseStartFirst()
{
    if (isManagerLocked()) {
        return;
    }
    // Ending the touch comes first because it may itself start a spring-back or inertia, which the
    // lines below then stop.
    if ((dragCaptured_ || touching_) && collision_ != nullptr) {
        onEnd(collision_);
    }
    autoScrollElapsed_ = 0.0f;
    if (autoScrolling_) {
        stopAutoScroll();
    }
    stopInertiaIfRunning();
}

} // namespace tvn::gui
