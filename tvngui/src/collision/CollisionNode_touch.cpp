// The collision node's touch state machine: taking a touch from the touch
// pass, being covered, the per-frame update with its requests, abort check
// and auto-click, the handlers of states 0, 1 and 2, and the event switch.
#include "CollisionNode.h"

#include <cstdlib>

#include "../input/GuiCollisionList.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/WidgetTransform.h"

namespace tvn::gui {

// A null touch is never ignored, and the flag counts only while ignoreFlaggedTouches_ is set.
// takeTouch turns such touches away, and runStateHandler asks again for the touch already held.
bool CollisionNode::isIgnored(const TouchRecord* touch) const
{
    return ignoreFlaggedTouches_ && touch != nullptr && (touch->flags & TouchRecord::kDeviceClassTwo) != 0;
}

// Without a touch the node's centre stands in, so requests and events that carry no touch still
// give listeners a point.
CollisionNode::IntPoint CollisionNode::pointOf(const TouchRecord* touch) const
{
    if (touch != nullptr) {
        return {touch->x, touch->y};
    }
    const ShortPair& centre = getCenterShort();
    return {centre[0], centre[1]};
}

// Tells no listener, so a caller that owes them an end or cancel call makes it before this.
// entered_, noPress_ and the auto-click fields keep their values.
void CollisionNode::reset()
{
    state_ = kStateIdle;
    touch_ = nullptr;
    lastEvent_ = 0;
    pressTime_ = 0.0f;
    holdActive_ = false;
    longPressed_ = false;
    movedTooFar_ = false;
    // The exclusive node loses its marker when its press ends.
    exclusive_ = false;
}

// --- Taking touches ---------------------------------------------------------------

void CollisionNode::takeTouch(const TouchRecord* touch, std::int32_t sign)
{
    if (touch == nullptr || touch->type == TouchType::Hover || isIgnored(touch)) {
        return;
    }
    // A negative sign ends only the entered state. An assigned or pressed node keeps its touch and
    // leaves the outcome to its state handler.
    if (sign < 0) {
        if (state_ == kStateEntered) {
            leave(touch, 0);
            reset();
        }
        return;
    }
    // A free node only stores the touch here; the first listener call comes from the state handler
    // during onUpdate.
    if (touch_ == nullptr) {
        touch_ = touch;
        state_ = kStateAssigned;
        return;
    }
    // A resting touch gives way to a Began or Cancelled one, which restarts the node at
    // kStateAssigned even from a press. Ended and Moved are turned away, and the pointerDriven
    // rule below is not reached in either case.
    if (touch_->type == TouchType::Stationary && touch->type != TouchType::Stationary) {
        if (touch->type != TouchType::Ended && touch->type != TouchType::Moved) {
            touch_ = touch;
            state_ = kStateAssigned;
        }
        return;
    }
    // A pointer-driven touch is swapped for the newer record without a restart, so a running press
    // or entered state goes on with the new data.
    if (touch_->pointerDriven != 0) {
        touch_ = touch;
        if (state_ == kStateIdle) {
            state_ = kStateAssigned;
        }
    }
}

void CollisionNode::onCovered(const TouchRecord* touch)
{
    if (!entered_) {
        return;
    }
    // Cleared before the decision and left cleared even when the touch is kept, so a second
    // covering call returns at once until entered_ is set again.
    entered_ = false;
    const GuiServices* manager = getGuiManager();
    // Without a manager only the hold clause can keep the touch. With one, touch mode or a
    // switched-off leave-on-cover keeps it whatever the touch is doing.
    const bool keep = (holdWhenCovered_ && touch != nullptr && touch->down != 0) ||
                      (manager != nullptr && (manager->isTouchMode() || !manager->isLeaveOnCover()));
    if (!keep) {
        leave(touch, 0);
        reset();
    }
}

// --- The per-frame update ---------------------------------------------------------

void CollisionNode::takeRequests()
{
    GuiServices* manager = getGuiManager();
    if (manager == nullptr) {
        return;
    }
    // Pending requests are served in the order leave, enter, click. touch_ may be null in all
    // three, because onUpdate calls this before it tests the touch.
    if (manager->takeLeaveRequest(*this)) {
        leave(touch_, 1);
    }
    if (manager->takeEnterRequest(*this)) {
        enter(touch_, 1);
    }
    if (manager->takeClickRequest(*this)) {
        onClick(touch_);
    }
}

void CollisionNode::onUpdate(float dt)
{
    // Later-updated nodes lie on top in the next frame's passes.
    if (GuiCollisionList* list = getSystemList()) {
        sequence_ = list->takeSequence();
    }
    takeRequests();
    // Requests have been served by now, so they reach idle nodes too. Past this point touch_ is
    // not null, which the state handlers rely on when they read its type.
    if (state_ == kStateIdle || touch_ == nullptr) {
        // With idleTiming_ the clock also runs without a touch; beginPress sets it back to zero.
        if (idleTiming_) {
            pressTime_ += dt;
        }
        return;
    }
    pressTime_ += dt;
    // A true result means the node was reset and touch_ is null, so going on to a handler would
    // dereference null.
    if (abortCheck()) {
        return;
    }
    // Armed by a Began touch in beginPress, the timer makes the click itself once the delay is
    // reached, with no touch passed. The return is needed because reset has just dropped touch_.
    if (autoClick_ && autoClickArmed_) {
        autoClickTime_ += dt;
        if (autoClickTime_ >= kAutoClickDelay) {
            onClick(nullptr);
            reset();
            autoClickArmed_ = false;
            return;
        }
    }
    runStateHandler();
}

bool CollisionNode::abortCheck()
{
    GuiServices* manager = getGuiManager();
    // A busy transition ends any press, while a disabled node is spared if it is the exclusive
    // one. Without a manager only the enabled test is left.
    if ((manager != nullptr && manager->isTransitionBusy()) || (!exclusive_ && !isEnabled())) {
        cancel(false);
        reset();
        return true;
    }
    // Here the listeners get a bare onCancel and cancel() is not run, unlike in the branch above.
    if (manager != nullptr &&
        (!manager->isInputEnabled() || !manager->isActive() || (cancelOnInputMode_ && manager->getInputMode() == 2))) {
        tell([this](Listener& l) { l.onCancel(this); });
        reset();
        return true;
    }
    return false;
}

void CollisionNode::runStateHandler()
{
    if (isIgnored(touch_)) {
        return;
    }
    switch (state_) {
    case kStateAssigned:
        handleAssigned();
        return;
    case kStatePressed:
        handlePressed();
        return;
    case kStateEntered:
        handleEntered();
        return;
    default:
        return;
    }
}

// --- State handlers -------------------------------------------------------------------

void CollisionNode::beginPress(bool armAutoClick)
{
    // Only a press from a Began touch arms the timer; one that comes through Event::Down passes
    // false and leaves it as it was.
    if (armAutoClick && autoClick_) {
        autoClickArmed_ = true;
        autoClickTime_ = 0.0f;
    }
    const IntPoint point = pointOf(touch_);
    // onDown comes before the noPress_ test, so a refused press has still been announced, and a
    // noPress_ set during onDown counts for this very press.
    onDown(point[0], point[1]);
    movedTooFar_ = false;
    longPressed_ = false;
    pressTime_ = 0.0f;
    if (noPress_) {
        // A hand-over refuses this one press; the node's next touch presses
        // it again.
        noPress_ = false;
        reset();
        return;
    }
    holdActive_ = true;
    lastEvent_ = 2;
    state_ = kStatePressed;
}

void CollisionNode::handleAssigned()
{
    // A touch that begins here presses, and one that moves in from elsewhere only enters. A
    // resting touch leaves the node assigned until its type changes, and other types drop it
    // without telling listeners.
    switch (touch_->type) {
    case TouchType::Began:
        beginPress(true);
        return;
    case TouchType::Stationary:
        return;
    case TouchType::Moved:
        handleEvent(Event::Enter, touch_);
        return;
    default:
        reset();
        return;
    }
}

void CollisionNode::holdStep()
{
    const IntPoint point = pointOf(touch_);
    tell([this, point](Listener& l) { l.onMove(this, point[0], point[1]); });
    // A listener may have ended the press while it was told.
    if (state_ != kStatePressed || touch_ == nullptr) {
        return;
    }
    // holdActive_ goes off with the long press, so onLongPressed comes once per press and no
    // onPress follows it. onMove above still goes out on each step.
    if (!focused_ && holdActive_) {
        // Each axis is measured alone from the start point, so a diagonal drag of exactly
        // kMoveCancelDistance on both axes does not count. Once set, the mark stays until the
        // press ends or a new one begins, even if the touch returns.
        if (cancelOnMove_ && (std::abs(point[0] - touch_->startX) > kMoveCancelDistance ||
                              std::abs(point[1] - touch_->startY) > kMoveCancelDistance)) {
            movedTooFar_ = true;
        }
        if (isLongPressDue()) {
            holdActive_ = false;
            longPressed_ = true;
            tell([this, point](Listener& l) { l.onLongPressed(this, point[0], point[1]); });
        } else {
            tell([this, point](Listener& l) { l.onPress(this, point[0], point[1]); });
        }
    }
    lastEvent_ = 2;
}

void CollisionNode::outAndEnd(std::int32_t x, std::int32_t y)
{
    tell([this, x, y](Listener& l) {
        l.onOut(this, x, y);
        l.onEnd(this);
    });
}

void CollisionNode::upAndEnd(std::int32_t x, std::int32_t y)
{
    // Read once before the listeners are told, so each gets the same answer. onEnd goes out
    // whether or not onUp does.
    const bool upToo = !isUpWithClick();
    tell([this, x, y, upToo](Listener& l) {
        if (upToo) {
            l.onUp(this, x, y);
        }
        l.onEnd(this);
    });
}

void CollisionNode::handlePressed()
{
    const IntPoint point = pointOf(touch_);
    switch (touch_->type) {
    case TouchType::Cancelled:
        cancel(false);
        reset();
        return;
    case TouchType::Ended:
        // An auto-click node disregards the release, and below also movement, so lifting early
        // does not stop the timer in onUpdate. A cancelled touch still ends the press.
        if (autoClick_) {
            return;
        }
        if (isInside(point[0], point[1])) {
            onClick(touch_);
        } else {
            outAndEnd(point[0], point[1]);
        }
        reset();
        return;
    case TouchType::Stationary:
    case TouchType::Moved: {
        if (autoClick_) {
            return;
        }
        const GuiServices* manager = getGuiManager();
        const bool offScreen = checkScreen_ && manager != nullptr && !manager->isInsideScreen(point[0], point[1]);
        // Sliding off ends the press for good: the touch is dropped, so sliding back does not
        // resume it. The screen test needs both checkScreen_ and a manager.
        if (offScreen || !isInside(point[0], point[1])) {
            outAndEnd(point[0], point[1]);
            reset();
            return;
        }
        holdStep();
        return;
    }
    default:
        touch_ = nullptr;
        state_ = kStateIdle;
        return;
    }
}

void CollisionNode::handleEntered()
{
    const IntPoint point = pointOf(touch_);
    switch (touch_->type) {
    case TouchType::Cancelled:
        cancel(false);
        reset();
        return;
    case TouchType::Ended:
        // The touch entered without pressing, so its release gives up and end but no click.
        upAndEnd(point[0], point[1]);
        reset();
        return;
    case TouchType::Stationary:
    case TouchType::Moved:
        if (isInside(point[0], point[1])) {
            tell([this, point](Listener& l) { l.onOver(this, point[0], point[1]); });
        } else {
            leave(touch_, 0);
            reset();
        }
        return;
    default:
        return;
    }
}

// --- The event switch --------------------------------------------------------------

void CollisionNode::handleEvent(Event code, const TouchRecord* touch)
{
    const IntPoint point = pointOf(touch);
    switch (code) {
    case Event::None:
        reset();
        return;
    case Event::Down:
        // A null touch keeps the one already held, so the event can be raised without a record.
        if (touch != nullptr) {
            touch_ = touch;
        }
        beginPress(false);
        return;
    case Event::Hold:
        if (touch != nullptr) {
            touch_ = touch;
        }
        holdStep();
        return;
    case Event::Click:
        onClick(touch);
        reset();
        return;
    case Event::Out:
        outAndEnd(point[0], point[1]);
        reset();
        return;
    case Event::Enter:
        enter(touch, 0);
        state_ = kStateEntered;
        // Must follow the state change above: Down sets kStatePressed, which kStateEntered would
        // otherwise overwrite. The call nests one level only, since Down never raises Enter.
        if (repressOnEnter_ && touch != nullptr && touch->down != 0) {
            handleEvent(Event::Down, touch);
        }
        return;
    case Event::Over:
        tell([this, point](Listener& l) { l.onOver(this, point[0], point[1]); });
        state_ = kStateEntered;
        return;
    case Event::Up:
        upAndEnd(point[0], point[1]);
        reset();
        return;
    case Event::Leave:
        leave(touch, 0);
        reset();
        return;
    case Event::Cancel:
        // With no touch held and none passed there is nothing to cancel, so listeners hear
        // nothing.
        if (touch_ == nullptr && touch == nullptr) {
            return;
        }
        cancel(false);
        reset();
        return;
    case Event::CancelOnly:
        if (touch_ == nullptr && touch == nullptr) {
            return;
        }
        tell([this](Listener& l) { l.onCancel(this); });
        reset();
        return;
    }
}

} // namespace tvn::gui
