// The hit area's touch state machine: what each touch entry point reports to
// the listeners, in order. Where one step reports several events, each
// listener gets all of them before the next listener gets any.
#include "tvn/gui/CollisionNode.h"

#include <cstdlib>

#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiTouchManager.h"

namespace tvn::gui {

bool CollisionNode::isFiltered(std::uint32_t deviceBits) const
{
    return touchFilter_ && (deviceBits & TouchRecord::kDeviceClassTwo) != 0;
}

void CollisionNode::joinTouchedList()
{
    GuiManager* manager = getGuiManager();
    GuiTouchManager* touches = manager != nullptr ? manager->getTouchManager() : nullptr;
    if (touches != nullptr) {
        touches->addTouchedNode(this);
        touchListed_ = true;
    }
}

void CollisionNode::leaveTouchedList()
{
    if (!touchListed_) {
        return;
    }
    touchListed_ = false;
    GuiManager* manager = getGuiManager();
    if (GuiTouchManager* touches = manager != nullptr ? manager->getTouchManager() : nullptr) {
        touches->removeTouchedNode(this);
    }
}

std::int32_t CollisionNode::getFlickDirection() const
{
    return state_ != State::Idle ? touch_.getFlickDirection(kFlickSpeed * getWidgetScale()) : TouchRecord::kFlickNone;
}

void CollisionNode::reset()
{
    leaveTouchedList();
    state_ = State::Idle;
    touch_ = TouchRecord{};
    holdTime_ = 0.0f;
    moved_ = false;
    longPressFired_ = false;
}

void CollisionNode::beginPress()
{
    state_ = State::Pressed;
    joinTouchedList();
    moved_ = false;
    longPressFired_ = false;
    holdTime_ = 0.0f;
    const std::int32_t x = touch_.x;
    const std::int32_t y = touch_.y;
    tell([this, x, y](Listener& l) { l.onDown(this, x, y); });
    if (noPress_) {
        noPress_ = false;
        reset();
    }
}

void CollisionNode::copyTouchFrom(const CollisionNode& giver)
{
    touch_ = giver.touch_;
    beginPress();
}

std::int32_t CollisionNode::getDeviceClass() const
{
    if (state_ == State::Idle) {
        return 0;
    }
    if ((touch_.deviceBits & TouchRecord::kDeviceClassOne) != 0) {
        return 1;
    }
    return (touch_.deviceBits & TouchRecord::kDeviceClassTwo) != 0 ? 2 : 0;
}

void CollisionNode::press(std::int32_t x, std::int32_t y, std::uint32_t deviceBits)
{
    if (isFiltered(deviceBits)) {
        return;
    }
    touch_.begin(x, y, deviceBits, true);
    beginPress();
}

void CollisionNode::holdStep()
{
    const std::int32_t x = touch_.x;
    const std::int32_t y = touch_.y;
    tell([this, x, y](Listener& l) { l.onMove(this, x, y); });
    // A listener may have ended the press while it was told.
    if (state_ != State::Pressed || longPressFired_) {
        return;
    }
    if (moveCancel_ &&
        (std::abs(x - touch_.startX) > kMoveCancelDistance || std::abs(y - touch_.startY) > kMoveCancelDistance)) {
        moved_ = true;
    }
    if (holdTime_ >= getEffectiveLongPressTime()) {
        longPressFired_ = true;
        tell([this, x, y](Listener& l) { l.onLongPressed(this, x, y); });
    } else {
        tell([this, x, y](Listener& l) { l.onPress(this, x, y); });
    }
}

void CollisionNode::slideOut()
{
    const std::int32_t x = touch_.x;
    const std::int32_t y = touch_.y;
    tell([this, x, y](Listener& l) {
        l.onOut(this, x, y);
        l.onEnd(this);
    });
    reset();
}

void CollisionNode::leaveTouch(std::int32_t x, std::int32_t y)
{
    const bool down = touch_.down;
    leaving_ = true;
    tell([this, x, y, down](Listener& l) {
        l.onLeave(this, x, y);
        if (down) {
            l.onEnd(this);
        }
    });
    leaving_ = false;
    reset();
}

void CollisionNode::takeOverFromLink()
{
    if (link_ == nullptr || !link_->touch_.down) {
        return;
    }
    if (link_->state_ == State::Pressed) {
        link_->slideOut();
    } else if (link_->state_ == State::Entered) {
        link_->leaveTouch(link_->touch_.x, link_->touch_.y);
    }
}

void CollisionNode::enter()
{
    state_ = State::Entered;
    enteredByFocus_ = false;
    takeOverFromLink();
    const std::int32_t x = touch_.x;
    const std::int32_t y = touch_.y;
    tell([this, x, y](Listener& l) { l.onIn(this, x, y); });
    if (pressOnHover_ && touch_.down && state_ == State::Entered) {
        beginPress();
    }
}

void CollisionNode::arrive(std::int32_t x, std::int32_t y, bool down)
{
    if (isInside(x, y)) {
        touch_.begin(x, y, 0, down);
        enter();
    }
}

void CollisionNode::overOrLeave(std::int32_t x, std::int32_t y, float seconds)
{
    touch_.advance(x, y, seconds);
    if (isInside(x, y)) {
        tell([this, x, y](Listener& l) { l.onOver(this, x, y); });
    } else {
        leaveTouch(x, y);
    }
}

void CollisionNode::move(std::int32_t x, std::int32_t y, float seconds)
{
    switch (state_) {
    case State::Idle:
        arrive(x, y, true);
        return;
    case State::Pressed:
        touch_.advance(x, y, seconds);
        holdTime_ += seconds;
        if (isInside(x, y)) {
            holdStep();
        } else {
            slideOut();
        }
        return;
    case State::Entered:
        // The pointer that hovered has its button down now.
        touch_.down = true;
        overOrLeave(x, y, seconds);
        return;
    }
}

void CollisionNode::hover(std::int32_t x, std::int32_t y, float seconds)
{
    switch (state_) {
    case State::Idle:
        arrive(x, y, false);
        return;
    case State::Pressed:
        // A pressed touch is down; only move reports it.
        return;
    case State::Entered:
        overOrLeave(x, y, seconds);
        return;
    }
}

void CollisionNode::releaseInside()
{
    const std::int32_t direction = getFlickDirection();
    const bool click = (direction == TouchRecord::kFlickNone || !flickOption_) &&
                       (!moveCancel_ || (!moved_ && direction == TouchRecord::kFlickNone));
    const std::int32_t x = touch_.x;
    const std::int32_t y = touch_.y;
    if (click) {
        const bool upToo = isClickBeforeRelease();
        tell([this, x, y, upToo](Listener& l) {
            l.onClicked(this, x, y);
            if (upToo) {
                l.onUp(this, x, y);
            }
            l.onEnd(this);
        });
    }
    if (direction != TouchRecord::kFlickNone) {
        const float speed = touch_.speed;
        tell([this, direction, speed](Listener& l) {
            l.onFlick(this, direction);
            l.onFlickSpeed(this, speed);
        });
    }
    reset();
}

void CollisionNode::release(std::int32_t x, std::int32_t y, float seconds)
{
    switch (state_) {
    case State::Idle:
        return;
    case State::Pressed:
        touch_.advance(x, y, seconds);
        holdTime_ += seconds;
        if (isInside(x, y)) {
            releaseInside();
        } else {
            slideOut();
        }
        return;
    case State::Entered: {
        if (!touch_.down) {
            // A hovering pointer has nothing to release.
            return;
        }
        touch_.advance(x, y, seconds);
        const bool upFirst = !isClickBeforeRelease();
        tell([this, x, y, upFirst](Listener& l) {
            if (upFirst) {
                l.onUp(this, x, y);
            }
            l.onEnd(this);
        });
        reset();
        return;
    }
    }
}

void CollisionNode::releaseAtCenter()
{
    const std::array<std::int32_t, 2> centre = getHitCenter();
    release(centre[0], centre[1]);
}

void CollisionNode::cancelTouch(bool end)
{
    if (state_ != State::Idle) {
        tell([this, end](Listener& l) {
            l.onCancel(this);
            if (end) {
                l.onEnd(this);
            }
        });
    }
    reset();
}

void CollisionNode::touchUp(const GuiTouch* touch, std::int32_t flag)
{
    touchUpFlag_ = flag;
    if (state_ == State::Idle) {
        return;
    }
    if (touch != nullptr) {
        leaveTouch(static_cast<std::int32_t>(touch->x), static_cast<std::int32_t>(touch->y));
    } else {
        leaveTouch(touch_.x, touch_.y);
    }
}

void CollisionNode::enterByFocus()
{
    enteredByFocus_ = true;
    const std::array<std::int32_t, 2> centre = getHitCenter();
    tell([this, centre](Listener& l) { l.onIn(this, centre[0], centre[1]); });
}

void CollisionNode::leaveByFocus()
{
    const std::array<std::int32_t, 2> centre = getHitCenter();
    tell([this, centre](Listener& l) { l.onLeave(this, centre[0], centre[1]); });
}

void CollisionNode::click()
{
    const std::array<std::int32_t, 2> centre = getHitCenter();
    touch_.begin(centre[0], centre[1], 0, true);
    beginPress();
    if (state_ == State::Pressed) {
        releaseInside();
    }
}

void CollisionNode::longPressAtCenter()
{
    const std::array<std::int32_t, 2> centre = getHitCenter();
    touch_.begin(centre[0], centre[1], 0, true);
    beginPress();
    if (state_ != State::Pressed) {
        return;
    }
    longPressFired_ = true;
    tell([this, centre](Listener& l) { l.onLongPressed(this, centre[0], centre[1]); });
    reset();
}

} // namespace tvn::gui
