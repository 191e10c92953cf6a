// Swipe panels and drawers: a widget node dragged along x by a touch area
// that covers it and reaches beyond its edges. The touch callbacks only
// record the finger; the pre-update step moves the node (drag, inertia, the
// snap to a rest position) and reports the position.
//
// Sections: mode and area; touch callbacks; the snap; pre-update handlers;
// position report.
#include "tvn/gui/WidgetNode.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "WidgetSwipe.h"
#include "../component/ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNames.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/TouchRecord.h"

namespace tvn::gui {

namespace {

// The touch area reaches at least this far beyond each edge of the node.
constexpr float kSwipeMinGrabWidth = 32.0f;
// A finger that strays this far in x (times the widget's scale) drags; one
// that moves this far in one update drags at once.
constexpr float kSwipeDragDistance = 30.0f;
constexpr float kSwipeMoveDistance = 6.0f;
// The scale of the release speed bound and of the deceleration.
constexpr float kSwipeSpeedScale = 30.0f;
constexpr float kSwipeDecelerationShare = 0.6f;
constexpr float kSwipeSnapSeconds = 0.8f;
constexpr float kSwipeSnapCloseEnough = 0.2f;
// Angles from the y axis: below the first a move is vertical, above the
// second horizontal.
constexpr float kSwipeVerticalBelow = 0.5235988f;
constexpr float kSwipeHorizontalAbove = 1.0471976f;

struct SwipeRange {
    float low;
    float high;
};

SwipeRange swipeRangeOf(std::int32_t mode, float width)
{
    switch (mode) {
    case WidgetNode::kDrawerLeft:
        return {-width, 0.0f};
    case WidgetNode::kDrawerRight:
        return {0.0f, width};
    default:
        return {-width, width};
    }
}

std::int32_t truncateSwipeSteps(float value)
{
    return static_cast<std::int32_t>(std::trunc(value));
}

} // namespace

// --- Mode and area --------------------------------------------------------------

void WidgetNode::setSwipeMode(std::int32_t mode, const orlet::OlQID& tag, float grabWidth)
{
    // Only the modes the node knows; another number would leave the drag
    // without a range.
    if (mode == swipeMode_ || mode < kSwipeNone || mode > kDrawerRight) {
        return;
    }
    swipeMode_ = mode;
    tearDownSwipe();
    if (mode == kSwipeNone) {
        return;
    }
    setIgnoreParentClip(true);
    swipe_ = std::make_unique<WidgetSwipe>();
    swipe_->tag = tag;
    const float grab = std::max(kSwipeMinGrabWidth, grabWidth);
    const Pair size = getSize();
    // Without an owner widget nothing can make the area: the node is placed
    // and its tagged nodes follow, but no touch reaches it.
    if (GuiWidget* owner = getOwner()) {
        CollisionNode* area = owner->createCollisionNode(this, -grab, 0.0f, size[0] + 2.0f * grab, size[1]);
        if (area != nullptr) {
            area->setName(makeQID(mode == kSwipePanel ? "tvngui_swipe" : "tvngui_drawer", isHashLongNames()));
            // The area flag: hit, but the panel's buttons under it still
            // take the same touch.
            area->setTransparent(true);
            area->addListener(this);
            appendChild(area, false);
            swipe_->area = area;
        }
    }
    const float y = getPosition()[1];
    if (mode == kDrawerLeft) {
        setPosition(-size[0], y);
    } else if (mode == kDrawerRight) {
        setPosition(size[0], y);
    }
    showSwipeTagged(mode == kSwipePanel);
}

void WidgetNode::setSwipeAreaEnabled(bool enabled, std::int32_t first, std::int32_t second)
{
    if (swipe_ != nullptr && swipe_->area != nullptr) {
        swipe_->area->setEnableSwitch(enabled, first, second);
    }
}

void WidgetNode::cancelSwipe()
{
    if (swipe_ == nullptr) {
        return;
    }
    WidgetSwipe& swipe = *swipe_;
    swipe.elapsed = 0.0f;
    swipe.snapping = false;
    swipe.snapPending = false;
    swipe.touching = false;
    swipe.dragging = false;
    // A drag or a fling stops too: their last movement would otherwise be
    // applied again every frame with no finger to end it.
    swipe.state = WidgetSwipe::kIdle;
    swipe.velocity = {};
    swipe.flingSpeed = 0.0f;
    if (swipe.focusTaken) {
        swipe.focusTaken = false;
        if (swipe.area != nullptr) {
            swipe.area->setFocus(false, true);
        }
    }
}

CollisionNode* WidgetNode::getSwipeArea() const
{
    return swipe_ != nullptr ? swipe_->area : nullptr;
}

void WidgetNode::tearDownSwipe()
{
    if (swipe_ == nullptr) {
        return;
    }
    // Destroyed, not only unlinked: nothing else owns the area. One that is
    // no longer a child was taken over by someone else and is left alone.
    CollisionNode* area = swipe_->area;
    if (area != nullptr && removeChild(area)) {
        area->removeListener(this);
        delete area;
    }
    swipe_.reset();
}

// --- Touch callbacks --------------------------------------------------------------

void WidgetNode::onDown(CollisionNode* /*node*/, std::int32_t x, std::int32_t y)
{
    if (swipe_ == nullptr || swipe_->touching) {
        return;
    }
    WidgetSwipe& swipe = *swipe_;
    // A touch during the snap stops it; the target stays in effect, so a
    // release without a drag finishes the snap.
    if (swipe.snapping) {
        swipe.snapping = false;
        swipe.state = WidgetSwipe::kIdle;
    } else {
        swipe.snapPending = false;
    }
    swipe.start = getPosition();
    swipe.down = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    swipe.touching = true;
    swipe.focusTaken = false;
    swipe.dragging = false;
    swipe.pressedButtons.clear();
    GuiServices* manager = getGuiManager();
    if (manager == nullptr) {
        return;
    }
    // The nodes the touch pass hits are the buttons this touch presses.
    std::vector<CollisionNode*> touched;
    manager->copySystemHitNodes(touched);
    for (CollisionNode* hit : touched) {
        GuiNode* parent = hit->getParent();
        if (ButtonComponentNode* button = parent != nullptr ? parent->asButtonComponent() : nullptr) {
            swipe.pressedButtons.push_back(button);
        }
    }
}

void WidgetNode::onMove(CollisionNode* node, std::int32_t x, std::int32_t /*y*/)
{
    if (swipe_ == nullptr || swipe_->snapping || !swipe_->touching || node == nullptr) {
        return;
    }
    const TouchRecord* touch = node->getTouch();
    if (touch == nullptr) {
        return;
    }
    WidgetSwipe& swipe = *swipe_;
    const float k = getWidgetScale();
    const float distance = touch->frameDistance;
    if (!swipe.dragging && !swipe.focusTaken) {
        swipe.dragging = std::abs(static_cast<float>(x) - swipe.down[0]) > kSwipeDragDistance * k;
    }
    if (swipe.dragging || distance > kSwipeMoveDistance * k) {
        swipe.state = WidgetSwipe::kDragging;
        if (!swipe.focusTaken) {
            swipe.focusTaken = true;
            node->setFocus(true, true);
            for (ButtonComponentNode* button : swipe.pressedButtons) {
                button->restoreOffLook();
            }
        }
    } else {
        swipe.state = WidgetSwipe::kIdle;
    }
    const std::array<float, 3> move = toSwipeUnits(distance * touch->frameDirX, distance * touch->frameDirY);
    swipe.velocity = {move[0], move[1], move[2], distance};
}

void WidgetNode::onEnd(CollisionNode* node)
{
    if (swipe_ == nullptr || swipe_->snapping || !swipe_->touching) {
        return;
    }
    WidgetSwipe& swipe = *swipe_;
    swipe.touching = false;
    swipe.dragging = false;
    const TouchRecord* touch = node != nullptr ? node->getTouch() : nullptr;
    if (touch == nullptr) {
        return;
    }
    // The velocity at release: the speed along the speed window's direction.
    const std::array<float, 3> move = toSwipeUnits(touch->flickDirX * touch->speed, touch->flickDirY * touch->speed);
    swipe.velocity = {move[0], move[1], move[2], 1.0f};
    swipe.flingSpeed = std::min(touch->speed, swipe.speedLimit * getSwipeSpeedScale());
    const bool hadFocus = swipe.focusTaken;
    if (hadFocus) {
        swipe.focusTaken = false;
        node->setFocus(false, true);
    }
    const std::int32_t flick = node->getFlickDirection();
    const bool sideways = flick == TouchRecord::kFlickRight || flick == TouchRecord::kFlickLeft;
    if (!snapSwipe(sideways ? flick : TouchRecord::kFlickNone) && hadFocus) {
        swipe.state = WidgetSwipe::kInertia;
    }
}

// --- The snap ---------------------------------------------------------------------

bool WidgetNode::snapSwipe(std::int32_t flick)
{
    WidgetSwipe& swipe = *swipe_;
    const float x = getPosition()[0];
    const float w = getSize()[0];
    // A node without width has no rest positions to choose between.
    if (!(w > 0.0f)) {
        return false;
    }
    float base = 0.0f;
    float span = 2.0f * w;
    if (swipeMode_ == kSwipePanel) {
        if (x >= w * 0.5f) {
            base = w;
            span = w;
        } else if (flick == TouchRecord::kFlickRight) {
            base = w;
        }
    } else if (swipeMode_ == kDrawerRight) {
        base = w;
        span = w;
    }
    const bool atClosedEdge = (swipeMode_ == kSwipePanel || swipeMode_ == kDrawerLeft) && x == -w;
    if (swipe.start[0] == x && !swipe.snapPending) {
        return false;
    }
    const float diff = x - swipe.start[0];
    std::int32_t steps = 0;
    float shift = 0.0f;
    bool restart = false;
    if (x > base) {
        // Past the base: back to it.
    } else if (x < -(span - w)) {
        steps = truncateSwipeSteps((span - w) / w);
    } else if (swipe.snapPending) {
        restart = true;
    } else {
        std::int32_t pages = 0;
        if (flick != TouchRecord::kFlickNone) {
            pages = atClosedEdge ? 0 : 1;
        } else if (std::abs(diff) > w * 0.5f) {
            pages = atClosedEdge ? 0 : truncateSwipeSteps(std::abs(diff) / w) + 1;
        }
        steps = truncateSwipeSteps(std::abs(x - base) / w);
        if (diff > 0.0f) {
            ++steps;
            shift = static_cast<float>(pages) * w;
        } else {
            shift = -static_cast<float>(pages) * w;
        }
    }
    if (!restart) {
        const float lowest = -(base + span - w);
        swipe.target = std::clamp(base - static_cast<float>(steps) * w + shift, lowest, base);
        if (x == swipe.target) {
            swipe.state = WidgetSwipe::kIdle;
            swipe.snapPending = false;
            return true;
        }
    }
    swipe.elapsed = 0.0f;
    swipe.snapPending = true;
    swipe.snapping = true;
    swipe.state = WidgetSwipe::kSnapping;
    return true;
}

// --- Pre-update handlers --------------------------------------------------------------

void WidgetNode::onPreUpdate(float dt)
{
    if (swipe_ != nullptr) {
        switch (swipe_->state) {
        case WidgetSwipe::kSnapping:
            stepSwipeSnap(dt);
            break;
        case WidgetSwipe::kDragging:
            stepSwipeDrag();
            break;
        case WidgetSwipe::kInertia:
            stepSwipeInertia(dt);
            break;
        default:
            break;
        }
    }
    if (viewRebuilt_) {
        markTransformDirty();
        viewRebuilt_ = false;
    }
}

void WidgetNode::stepSwipeSnap(float dt)
{
    WidgetSwipe& swipe = *swipe_;
    float progress = swipe.elapsed / kSwipeSnapSeconds;
    swipe.elapsed += dt;
    const Pair position = getPosition();
    const bool ended = progress > 1.0f || std::abs(swipe.target - position[0]) <= kSwipeSnapCloseEnough;
    if (ended) {
        swipe.state = WidgetSwipe::kIdle;
        swipe.snapPending = false;
        swipe.snapping = false;
        progress = 1.0f;
    }
    // Eased from where the node is now, so the last step lands on the target.
    const float eased = std::sin(progress * std::numbers::pi_v<float> * 0.5f);
    setPosition(position[0] + (swipe.target - position[0]) * eased, position[1]);
    reportSwipePosition(false);
    if (ended) {
        reportSwipePosition(true);
    }
}

std::int32_t WidgetNode::stepSwipeDrag()
{
    WidgetSwipe& swipe = *swipe_;
    float vx = swipe.velocity[0];
    float vy = swipe.velocity[1];
    const float vz = swipe.velocity[2];
    const float vw = swipe.velocity[3];
    if (!(vx * vx + vy * vy + vz * vz + vw * vw > 0.0f)) {
        return 0;
    }
    const float length = std::sqrt(vx * vx + vy * vy + vz * vz);
    if (length > 0.0f) {
        const float angle = std::atan2(std::abs(vx) / length, std::abs(vy) / length);
        if (angle < kSwipeVerticalBelow) {
            vx = 0.0f;
        } else if (angle > kSwipeHorizontalAbove) {
            vy = 0.0f;
        }
    }
    if (vx == 0.0f && vy == 0.0f) {
        return 0;
    }
    swipe.snapPending = false;
    const Pair position = getPosition();
    const SwipeRange range = swipeRangeOf(swipeMode_, getSize()[0]);
    const float x = std::clamp(position[0] + vx, range.low, range.high);
    if (x == position[0]) {
        return -1;
    }
    setPosition(x, position[1]);
    reportSwipePosition(false);
    swipe.velocity[0] = x - position[0];
    swipe.velocity[1] = vy;
    return 1;
}

void WidgetNode::stepSwipeInertia(float dt)
{
    WidgetSwipe& swipe = *swipe_;
    std::array<float, 4>& v = swipe.velocity;
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    bool stop = !(length > 0.0f);
    if (!stop) {
        v = {v[0] / length, v[1] / length, v[2] / length, v[3] / length};
        if (swipe.flingSpeed > FLT_MIN) {
            swipe.flingSpeed += swipe.deceleration * kSwipeDecelerationShare * getSwipeSpeedScale() * dt;
        }
        if (swipe.flingSpeed > 0.0f) {
            const float step = swipe.flingSpeed * dt;
            v = {v[0] * step, v[1] * step, v[2] * step, v[3] * step};
            stop = stepSwipeDrag() == -1;
        } else {
            stop = true;
        }
    }
    if (stop) {
        swipe.flingSpeed = 0.0f;
        swipe.state = WidgetSwipe::kIdle;
        v = {};
    }
}

// --- Position report --------------------------------------------------------------

void WidgetNode::reportSwipePosition(bool final)
{
    const float w = getSize()[0];
    const float ratio = w > 0.0f ? getPosition()[0] / w : 0.0f;
    showSwipeTagged(ratio != 1.0f && ratio != -1.0f);
    if (pageListener_ != nullptr) {
        pageListener_->onPageChanged(this, ratio, 0.0f, final);
    }
}

void WidgetNode::showSwipeTagged(bool shown)
{
    if (swipe_ == nullptr || isZeroId(swipe_->tag)) {
        return;
    }
    std::vector<IGuiNode*> tagged;
    collectByTag(tagged, swipe_->tag);
    for (IGuiNode* face : tagged) {
        GuiNode* node = face->getNode();
        // Only a change: a widget node's show also moves the focus into it.
        if (node == nullptr || node->isVisibleIgnoringParent() == shown) {
            continue;
        }
        if (shown) {
            node->show(true);
        } else {
            node->hide(true);
        }
    }
}

std::array<float, 3> WidgetNode::toSwipeUnits(float x, float y) const
{
    // Through the inverse of the world matrix's 3 × 3 part (a direction has
    // no translation); a matrix without inverse gives no movement.
    const Matrix44& m = getWorldMatrix();
    const double a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const double d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const double g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    // Only the first two columns of the adjugate: the movement has no z.
    const double c00 = e * i - f * h, c01 = c * h - b * i;
    const double c10 = f * g - d * i, c11 = a * i - c * g;
    const double c20 = d * h - e * g, c21 = b * g - a * h;
    const double det = a * c00 + b * c10 + c * c20;
    if (det == 0.0 || !std::isfinite(det)) {
        return {0.0f, 0.0f, 0.0f};
    }
    return {static_cast<float>((c00 * x + c01 * y) / det), static_cast<float>((c10 * x + c11 * y) / det),
            static_cast<float>((c20 * x + c21 * y) / det)};
}

float WidgetNode::getSwipeSpeedScale() const
{
    return getOwner() != nullptr ? kSwipeSpeedScale * getWidgetScale() : 1.0f;
}

} // namespace tvn::gui
