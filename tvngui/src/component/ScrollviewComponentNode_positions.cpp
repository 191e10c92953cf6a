// Where a scroll view's view stands: clamping, moving by code, by steps, by
// drag deltas and by the bars, bringing a node into the frame, and telling
// listeners and monitors.
#include <algorithm>

#include "tvn/gui/GuiServices.h"
#include "tvn/gui/IGuiMonitor.h"
#include "ScrollbarComponentNode.h"
#include "ScrollviewComponentNode.h"

namespace tvn::gui {
namespace {

// On a scrolling axis [frame − view, 0], the upper bound winning.
float clampScrollAxis(float value, float frame, float content)
{
    // For frame 300 and content 1000, -750 becomes -700 and 40 becomes 0. Content of 200 gives a
    // lower bound of 100, and the outer min still puts the view at 0.
    return std::min(std::max(value, frame - content), 0.0f);
}

// The root counts as part of its own subtree. getRevealOffset needs this test before its walk up
// the parents, which ends only at view_.
bool isInScrollSubtree(const GuiNode* node, const GuiNode* root)
{
    for (; node != nullptr; node = node->getParent()) {
        if (node == root) {
            return true;
        }
    }
    return false;
}

} // namespace

// --- Clamping and moving by code ----------------------------------------------------

void ScrollviewComponentNode::clampScrollPosition(float& outX, float& outY, float x, float y) const
{
    if (view_ == nullptr) {
        return;
    }
    const Pair& frame = getSize();
    const Pair& content = view_->getSize();
    // An axis that does not scroll is pinned to its layout origin, whatever was asked for.
    outX = horizontal_ ? clampScrollAxis(x, frame[0], content[0]) : viewOrigin_[0];
    outY = vertical_ ? clampScrollAxis(y, frame[1], content[1]) : viewOrigin_[1];
}

void ScrollviewComponentNode::setScrollPosition(float x, float y)
{
    if (view_ == nullptr) {
        return;
    }
    // The inputs are copied by value, so the same variables can serve as outputs.
    clampScrollPosition(x, y, x, y);
    const std::array<float, 2> ratios = scrollRatios(x, y);
    // Behaviors hear the new ratios before the view moves, and also when the position stays the
    // same; getScrollPosition still gives the old place during the call. Monitors are not told
    // here.
    tellBehaviors(
        [this, &ratios](IGuiScrollviewBehavior& behavior) { behavior.onScrolled(this, ratios[0], ratios[1]); });
    view_->setPosition(x, y);
}

void ScrollviewComponentNode::getScrollPosition(float& x, float& y) const
{
    if (view_ != nullptr) {
        x = view_->getPosition()[0];
        y = view_->getPosition()[1];
    }
}

// Returns whether the view really moved, which onUpdate records for the wheel. The vertical axis
// wins when both scroll. From -100, -4 steps of 30 lead to -220, before clamping.
bool ScrollviewComponentNode::scrollByStep(std::int32_t steps, float stepX, float stepY)
{
    if (steps == 0 || view_ == nullptr) {
        return false;
    }
    // A copy, because the move below changes the view's position and the difference is needed
    // afterwards.
    const Pair before = view_->getPosition();
    if (vertical_) {
        setScrollPosition(before[0], before[1] + static_cast<float>(steps) * stepY);
    } else if (horizontal_) {
        setScrollPosition(before[0] + static_cast<float>(steps) * stepX, before[1]);
    } else {
        return false;
    }
    const Pair& after = view_->getPosition();
    if (after == before) {
        return false;
    }
    tellMonitorsScrolled(after[0] - before[0], after[1] - before[1]);
    return true;
}

// Clamps the target and sets the axis flags that autoScrollStep reads. False means the view is
// already there and no auto-scroll should start.
bool ScrollviewComponentNode::clampTarget(float& x, float& y)
{
    if (view_ == nullptr) {
        return false;
    }
    clampScrollPosition(x, y, x, y);
    const Pair& position = view_->getPosition();
    if (position[0] == x && position[1] == y) {
        return false;
    }
    autoScrollX_ = x != position[0];
    autoScrollY_ = y != position[1];
    return true;
}

// --- Drag and inertia moves -----------------------------------------------------------

std::int32_t ScrollviewComponentNode::moveBy(float dx, float dy, bool noOverscroll)
{
    if (view_ == nullptr) {
        return -1;
    }
    // Overscroll needs both the caller's consent and an unlocked manager.
    const bool overscroll = !isManagerLocked() && !noOverscroll;
    const Pair& frame = getSize();
    const Pair& content = view_->getSize();
    const Pair position = view_->getPosition();
    const std::array<bool, 2> scrolls{horizontal_, vertical_};
    std::array<float, 2> delta{dx, dy};
    std::array<float, 2> target = {position[0], position[1]};
    for (std::size_t axis = 0; axis < 2; ++axis) {
        if (!scrolls[axis]) {
            // Only scrolling axes move.
            delta[axis] = 0.0f;
            continue;
        }
        const float allowance = overscroll ? overscrollAllowance_[axis] : 0.0f;
        if (delta[axis] >= 0.0f) {
            // The view's leading edge may come in by the allowance.
            delta[axis] = std::min(delta[axis], allowance - position[axis]);
        } else {
            // For frame 300, content 600 and position -280, a delta of -50 is cut to 300 - 320 =
            // -20 and the view stops at -300. With an allowance of 200 the limit is -220 and the
            // full -50 passes.
            delta[axis] = std::max(delta[axis], frame[axis] - (content[axis] + position[axis]) - allowance);
        }
        target[axis] = position[axis] + delta[axis];
    }
    // Tested before the hook, so adjustScrollMove is not called for a view that stands still.
    if (target[0] == position[0] && target[1] == position[1]) {
        return -1;
    }
    adjustScrollMove(target[0], target[1]);
    // Listeners and monitors hear the move the hook let through.
    delta = {target[0] - position[0], target[1] - position[1]};
    view_->setPosition(target[0], target[1]);
    notifyScrolled(delta[0], delta[1]);
    // inertiaStep takes its next direction from here, so an axis stopped at its edge drops out of
    // the glide.
    velocity_[0] = delta[0];
    velocity_[1] = delta[1];
    return 1;
}

// --- Telling listeners and monitors ---------------------------------------------------

std::array<float, 2> ScrollviewComponentNode::scrollRatios(float x, float y) const
{
    // Callers must have checked view_. For frame 300 and content 1000, position -350 gives 0.5;
    // the ratio runs from 0 at the start to 1 at the end, and overscroll leaves that range: 70
    // gives -0.1.
    const Pair& frame = getSize();
    const Pair& content = view_->getSize();
    // A view exactly as large as the frame cannot scroll: it stands at its
    // start rather than reporting 0 / 0.
    const auto ratio = [](float position, float range) { return range != 0.0f ? position / range : 0.0f; };
    return {ratio(x, frame[0] - content[0]), ratio(y, frame[1] - content[1])};
}

// Call it after the view has moved: the ratios come from its current position, while monitors get
// the movement passed in.
void ScrollviewComponentNode::notifyScrolled(float dx, float dy)
{
    if (view_ != nullptr) {
        const Pair& position = view_->getPosition();
        const std::array<float, 2> ratios = scrollRatios(position[0], position[1]);
        tellBehaviors(
            [this, &ratios](IGuiScrollviewBehavior& behavior) { behavior.onScrolled(this, ratios[0], ratios[1]); });
    }
    tellMonitorsScrolled(dx, dy);
}

void ScrollviewComponentNode::tellMonitorsScrolled(float dx, float dy)
{
    // It lives on the stack and is captured by reference, so the monitors have to be called before
    // this method returns.
    struct Move {
        IGuiScrollviewComponent* face;
        float dx;
        float dy;
    } const move{this, dx, dy};
    // One pointer of capture keeps the call inside std::function's own
    // storage: the motion steps run every frame and allocate nothing.
    notifyMonitors([&move](IGuiMonitor& monitor) { monitor.onScrollviewScrolled(move.face, move.dx, move.dy); });
}

// --- The bars ---------------------------------------------------------------------------

void ScrollviewComponentNode::onScrollbarMoved(ScrollbarComponentNode* bar, float ratio)
{
    if (view_ == nullptr || bar == nullptr || (bar != horizontalBar_ && bar != verticalBar_)) {
        return;
    }
    const Pair& frame = getSize();
    const Pair& content = view_->getSize();
    const Pair before = view_->getPosition();
    Pair after = before;
    if (bar == horizontalBar_) {
        // The reverse of scrollRatios: 0.5 of 300 - 1000 gives -350.
        after[0] = (frame[0] - content[0]) * ratio;
    } else {
        after[1] = (frame[1] - content[1]) * ratio;
    }
    view_->setPosition(after[0], after[1]);
    // The view follows the bar even under a locked manager; only the notice is held back.
    if (!isManagerLocked() && after != before) {
        notifyScrolled(after[0] - before[0], after[1] - before[1]);
    }
}

// --- Bringing a node into the frame -------------------------------------------------------

bool ScrollviewComponentNode::getCenteringOffset(IGuiNode* node, float& outX, float& outY) const
{
    GuiNode* target = node != nullptr ? node->getNode() : nullptr;
    if (view_ == nullptr || target == nullptr || !isInScrollSubtree(target, view_)) {
        return false;
    }
    const Pair origin = target->getScreenOrigin();
    const std::array<float, 4> local = inverseTransform(view_->getWorldMatrix(), origin[0], origin[1], 1.0f);
    const Pair& frame = getSize();
    const Pair& size = target->getSize();
    // The result is a position for the view, not a movement. With frame 300, node size 100 and
    // local place 400 it is 150 - 50 - 400 = -300, which shows the node from 100 to 200.
    outX = frame[0] * 0.5f - size[0] * 0.5f - local[0];
    outY = frame[1] * 0.5f - size[1] * 0.5f - local[1];
    return true;
}

std::int32_t ScrollviewComponentNode::getRevealOffset(IGuiNode* node, float& outX, float& outY)
{
    GuiNode* target = node != nullptr ? node->getNode() : nullptr;
    if (view_ == nullptr || target == nullptr || (!horizontal_ && !vertical_) || !isInScrollSubtree(target, view_)) {
        return 0;
    }
    // The node's place in the view: its position and those of its
    // ancestors below the view.
    Pair inView{0.0f, 0.0f};
    for (const GuiNode* n = target; n != view_; n = n->getParent()) {
        inView[0] += n->getPosition()[0];
        inView[1] += n->getPosition()[1];
    }
    const Pair& frame = getSize();
    const Pair& size = target->getSize();
    const Pair& view = view_->getPosition();
    const std::array<bool, 2> scrolls{horizontal_, vertical_};
    Pair result = view;
    bool needed = false;
    for (std::size_t axis = 0; axis < 2; ++axis) {
        const float start = inView[axis] + view[axis];
        // A node larger than the frame could never fit, and one already fully inside needs no
        // move; both leave the axis as it is.
        if (!scrolls[axis] || size[axis] >= frame[axis] || (start >= 0.0f && start + size[axis] <= frame[axis])) {
            continue;
        }
        // Far edge to the frame's far edge; a node above the frame comes to
        // its top instead.
        result[axis] = frame[axis] - (start + size[axis]) + view[axis];
        // A larger result means the node lies before the frame's start. For frame 300, view -100
        // and node size 50, a node at 450 gives -200 and ends at the far edge; one at 50 gives 200
        // at first, then -50, which puts it at 0.
        if (result[axis] > view[axis]) {
            result[axis] = view[axis] - start;
        }
        needed = true;
    }
    if (needed) {
        outX = result[0];
        outY = result[1];
    }
    return needed ? 1 : 0;
}

void ScrollviewComponentNode::scrollToNode(IGuiNode* node)
{
    float x = 0.0f;
    float y = 0.0f;
    // Both helpers yield a view position that may be out of range; setScrollPosition or
    // clampTarget below clamps it.
    const bool found = scrollIntoViewMinimal_ ? getRevealOffset(node, x, y) == 1 : getCenteringOffset(node, x, y);
    if (!found) {
        return;
    }
    if (!animatedScrollToNode_) {
        setScrollPosition(x, y);
    } else if (clampTarget(x, y)) {
        autoScrollTarget_ = {x, y};
        startAutoScroll();
    }
}

void ScrollviewComponentNode::scrollToBottom(bool animated)
{
    if (view_ == nullptr) {
        return;
    }
    const float target = getSize()[1] - view_->getSize()[1];
    if (!animated || !vertical_) {
        setScrollPosition(0.0f, target);
        return;
    }
    // Only the vertical axis is to move, so its target alone is written and the horizontal flag is
    // cleared.
    autoScrollTarget_[1] = target;
    autoScrollY_ = true;
    autoScrollX_ = false;
    startAutoScroll();
}

} // namespace tvn::gui
