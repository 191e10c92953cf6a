// The button set's swipe mode: a member pressed on hover follows the finger
// along the swipe direction, its hit area widened so the finger stays on it,
// and is clicked once dragged past the threshold (vertical directions) or
// flicked that way. Any other end of the touch puts it back.
#include "ButtonSetComponentNode.h"

#include <cmath>

#include "ButtonComponentNode.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {
namespace {

// Beyond this many pixels (times the set's scale) a drag is no click.
constexpr float kSwipeClickSlop = 50.0f;
// Without a threshold of its own a swipe releases after this many button
// heights.
constexpr float kSwipeThresholdHeights = 3.0f;

} // namespace

void ButtonSetComponentNode::setSwipeMode(bool on, std::int32_t direction, float hitFactor, float threshold)
{
    if (on) {
        gatherMembers(true);
        swipeThreshold_ = threshold;
        swipeHitFactor_ = hitFactor;
        swipeDirection_ = direction;
    }
    for (IGuiButtonComponent* button : buttons_) {
        button->setPressOnHover(on);
    }
}

ButtonComponentNode* ButtonSetComponentNode::swipedMember(IGuiButtonComponent* button)
{
    ButtonComponentNode* node = button != nullptr ? button->getNode()->asButtonComponent() : nullptr;
    return node != nullptr && node->isPressOnHover() ? node : nullptr;
}

bool ButtonSetComponentNode::isSwipeFlick(std::int32_t flick) const
{
    // Flick codes: 1 down, 2 up, 3 right, 4 left.
    switch (flick) {
    case 1:
        return swipeDirection_ == kSwipeDown;
    case 2:
        return swipeDirection_ == kSwipeUp;
    case 3:
    case 4:
        return flick == swipeDirection_;
    default:
        return false;
    }
}

bool ButtonSetComponentNode::restoreSwipe(ButtonComponentNode& button)
{
    if (!button.restoreHitArea(savedHitScale_[0], savedHitScale_[1], savedHitCenter_[0], savedHitCenter_[1])) {
        return false;
    }
    button.setPositionOffset(savedOffset_[0], savedOffset_[1]);
    return true;
}

void ButtonSetComponentNode::endSwipe(ButtonComponentNode& button, bool release)
{
    if (!restoreSwipe(button)) {
        return;
    }
    if (release) {
        button.releaseAtCenter();
    }
    button.playAnimation(button.getStateLabel(GuiLabel::Off));
}

void ButtonSetComponentNode::onButtonDown(IGuiButtonComponent* button, const orlet::OlQID& /*param*/, std::int32_t x,
                                          std::int32_t y)
{
    ButtonComponentNode* member = swipedMember(button);
    if (member == nullptr) {
        return;
    }
    member->restoreHitArea(savedHitScale_[0], savedHitScale_[1], savedHitCenter_[0], savedHitCenter_[1]);
    if (member->expandHitArea(savedHitScale_[0], savedHitScale_[1], savedHitCenter_[0], savedHitCenter_[1],
                              swipeDirection_, swipeHitFactor_)) {
        savedOffset_ = member->getPositionOffset();
        pressPoint_ = {x, y};
    }
}

void ButtonSetComponentNode::onButtonMove(IGuiButtonComponent* button, std::int32_t x, std::int32_t y)
{
    ButtonComponentNode* member = swipedMember(button);
    if (member == nullptr) {
        return;
    }
    const float sx = getScale()[0];
    const float sy = getScale()[1];
    float dx = static_cast<float>(x - pressPoint_[0]) / sx;
    float dy = static_cast<float>(y - pressPoint_[1]) / sy;
    member->setClickCancelled(std::fabs(dx) > kSwipeClickSlop * sx || std::fabs(dy) > kSwipeClickSlop * sy);

    // Only the vertical directions release; across the swipe the member
    // stays where it was.
    const float threshold =
        swipeThreshold_ > 0.0f ? swipeThreshold_ : kSwipeThresholdHeights * member->getSize()[1] * sy;
    if ((dy > 0.0f && swipeDirection_ == kSwipeDown) || (dy < 0.0f && swipeDirection_ == kSwipeUp)) {
        if (std::fabs(dy) > threshold) {
            endSwipe(*member, true);
            return;
        }
    } else if (dy != 0.0f) {
        dy = savedOffset_[1];
    }
    const bool alongX = (dx > 0.0f && swipeDirection_ == kSwipeRight) || (dx < 0.0f && swipeDirection_ == kSwipeLeft);
    if (!alongX && dx != 0.0f) {
        dx = savedOffset_[0];
    }
    member->setPositionOffset(dx, dy);
}

void ButtonSetComponentNode::onButtonFlick(IGuiButtonComponent* button, std::int32_t direction)
{
    if (ButtonComponentNode* member = swipedMember(button)) {
        endSwipe(*member, isSwipeFlick(direction));
    }
}

void ButtonSetComponentNode::onButtonClicked(IGuiButtonComponent* button, const orlet::OlQID& /*param*/,
                                             std::int32_t /*x*/, std::int32_t /*y*/)
{
    if (ButtonComponentNode* member = swipedMember(button)) {
        endSwipe(*member, false);
    }
}

void ButtonSetComponentNode::onButtonClickCancelled(IGuiButtonComponent* button)
{
    if (ButtonComponentNode* member = swipedMember(button)) {
        endSwipe(*member, false);
    }
}

void ButtonSetComponentNode::onButtonOut(IGuiButtonComponent* button, std::int32_t /*x*/, std::int32_t /*y*/)
{
    if (ButtonComponentNode* member = swipedMember(button)) {
        restoreSwipe(*member);
    }
}

} // namespace tvn::gui
