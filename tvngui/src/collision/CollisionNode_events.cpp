// What the collision node tells its listeners and the GUI manager's
// monitors. Where one step sends several events, each listener gets all of
// them before the next listener gets any.
#include "CollisionNode.h"

#include <string>

#include "orlet/OlLogger.h"
#include "tvn/gui/IGuiMonitor.h"

namespace tvn::gui {

// Turns touches and scripted requests into listener calls, with the monitors told after the
// listeners for downs, clicks and enters that have a touch. The touch-driven steps first drop out
// on isIgnored; click and longPress take no touch and stage a press at the hit centre instead.
// Finger clicks, scripted clicks and clickAndReset all end in clickAt. The held touch_, state_ and
// entered_ are shared with the partner logic in enter and with cancelPress.
void CollisionNode::onDown(std::int32_t x, std::int32_t y)
{
    orlet::OlLogger::debug("CollisionNode::onDown name[%s], tag[%s]", getName().c_str(), getTag().c_str());
    tell([this, x, y](Listener& l) { l.onDown(this, x, y); });
    notifyMonitors([this, x, y](IGuiMonitor& monitor) { monitor.onCollisionDown(this, x, y); });
}

void CollisionNode::clickAt(std::int32_t x, std::int32_t y)
{
    // Read once before the first listener runs, so a listener that changes the setting cannot give
    // later listeners a different sequence.
    const bool upToo = isUpWithClick();
    tell([this, x, y, upToo](Listener& l) {
        l.onClicked(this, x, y);
        if (upToo) {
            l.onUp(this, x, y);
        }
        l.onEnd(this);
    });
    notifyMonitors([this, x, y](IGuiMonitor& monitor) { monitor.onCollisionClicked(this, x, y); });
}

void CollisionNode::onClick(const TouchRecord* touch)
{
    // The path names the node alike whether a finger or a request clicks.
    const std::string path = getPath();
    orlet::OlLogger::info("CollisionNode::onClick name[%s], tag[%s]", path.c_str(), getTag().c_str());
    if (isIgnored(touch)) {
        return;
    }
    const std::int32_t direction =
        touch != nullptr ? touch->getFlickDirection(getWidgetScaleOrOne()) : TouchRecord::kFlickNone;
    const bool flicked = direction != TouchRecord::kFlickNone;
    // A flick does not rule out a click: with flickOnly_ and cancelOnMove_ both off, listeners get
    // the click first and then the flick. With cancelOnMove_ on, movedTooFar_ alone drops the
    // click even though no flick is sent.
    const bool click = !(flicked && flickOnly_) && !(cancelOnMove_ && (movedTooFar_ || flicked));
    if (click) {
        const IntPoint point = pointOf(touch);
        clickAt(point[0], point[1]);
    }
    if (flicked) {
        // The touch cannot be null here, because a null touch gives kFlickNone above.
        const float angle = touch->getMoveAngle();
        tell([this, direction, angle](Listener& l) {
            l.onFlick(this, direction);
            l.onFlickAngle(this, angle);
        });
    }
}

void CollisionNode::enter(const TouchRecord* touch, std::int32_t flag)
{
    if (isIgnored(touch)) {
        return;
    }
    lastNotifyFlag_ = flag;
    entered_ = true;
    // The partner gives its held touch up, so the press moves here.
    if (followPartner_ && partner_ != nullptr && partner_->touch_ != nullptr &&
        (partner_->touch_->type == TouchType::Stationary || partner_->touch_->type == TouchType::Moved)) {
        // A pressed partner gets Out and an entered one gets Leave, both before this node's own
        // onIn goes out.
        if (partner_->state_ == kStatePressed) {
            partner_->handleEvent(Event::Out, partner_->touch_);
        } else if (partner_->state_ == kStateEntered) {
            partner_->handleEvent(Event::Leave, partner_->touch_);
        }
    }
    const IntPoint point = pointOf(touch);
    tell([this, point](Listener& l) { l.onIn(this, point[0], point[1]); });
    if (touch != nullptr) {
        notifyMonitors([this, point](IGuiMonitor& monitor) { monitor.onCollisionIn(this, point[0], point[1]); });
    }
}

void CollisionNode::leave(const TouchRecord* touch, std::int32_t flag)
{
    if (isIgnored(touch)) {
        return;
    }
    lastNotifyFlag_ = flag;
    entered_ = false;
    const IntPoint point = pointOf(touch);
    // Leaving ends the interaction only while the touch is down; without a touch, listeners get
    // onLeave alone.
    const bool down = touch != nullptr && touch->down != 0;
    notifying_ = true;
    tell([this, point, down](Listener& l) {
        l.onLeave(this, point[0], point[1]);
        if (down) {
            l.onEnd(this);
        }
    });
    notifying_ = false;
}

void CollisionNode::cancel(bool noEnd)
{
    tell([this, noEnd](Listener& l) {
        l.onCancel(this);
        if (!noEnd) {
            l.onEnd(this);
        }
    });
}

void CollisionNode::notifyLongPress(std::int32_t x, std::int32_t y)
{
    tell([this, x, y](Listener& l) { l.onLongPressed(this, x, y); });
}

void CollisionNode::notifyMove(const TouchRecord& touch)
{
    if (isIgnored(&touch)) {
        return;
    }
    tell([this, &touch](Listener& l) { l.onMove(this, touch.x, touch.y); });
}

void CollisionNode::pressAt(const TouchRecord& touch)
{
    // Tested here and not in onDown, so click and longPress, which call onDown directly, are not
    // subject to it.
    if (isIgnored(&touch)) {
        return;
    }
    onDown(touch.x, touch.y);
}

void CollisionNode::click()
{
    // Taken once, so the down and the click carry the same point even if a listener moves the node
    // in between.
    const IntPoint centre = getHitCenter();
    onDown(centre[0], centre[1]);
    clickAt(centre[0], centre[1]);
}

void CollisionNode::longPress()
{
    const IntPoint centre = getHitCenter();
    onDown(centre[0], centre[1]);
    notifyLongPress(centre[0], centre[1]);
}

void CollisionNode::clickAndReset(std::int32_t x, std::int32_t y)
{
    clickAt(x, y);
    reset();
}

void CollisionNode::cancelPress()
{
    // Without a held touch there is nothing to cancel and listeners hear nothing. The cancel goes
    // out before reset.
    if (touch_ != nullptr) {
        cancel(false);
        reset();
    }
}

void CollisionNode::unfocus()
{
    if (keepOnFocusChange_) {
        return;
    }
    cancelPress();
    // Blocked until the focus is cleared.
    setFlag(false, kFlagBlocked);
}

void CollisionNode::copyTouchFrom(const CollisionNode& other)
{
    // Both nodes now point at the same touch record; no listener is told.
    touch_ = other.touch_;
    state_ = kStateAssigned;
}

} // namespace tvn::gui
