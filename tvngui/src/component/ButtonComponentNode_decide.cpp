// Input that does not come from a touch: the decide key through event list
// 10, clicks and releases from code, the manager's leave, and the hit-area
// expansion a swiping button set uses.
#include "ButtonComponentNode.h"

#include <algorithm>

#include "orlet/OlSaturatingCast.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiServices.h"

namespace tvn::gui {

// The flags are stored even when there is no manager, but decideRegistered_ is raised only after
// the handler has really been added.
void ButtonComponentNode::enableInput(std::uint32_t flags)
{
    decideFlags_ = flags;
    if (GuiServices* manager = getGuiManager()) {
        manager->addEventListener(&decideHandler_, kEventList);
        decideRegistered_ = true;
    }
}

void ButtonComponentNode::disableInput()
{
    if (GuiServices* manager = getGuiManager()) {
        manager->removeEventListener(&decideHandler_, kEventList);
    }
    decideRegistered_ = false;
}

// The flag is only ever raised here, so a true set by an earlier listener survives when this
// button does not use the input.
void ButtonComponentNode::DecideHandler::handleInput(GuiNode* /*node*/, std::uint32_t on, std::uint32_t trigger,
                                                     std::uint32_t repeat, std::uint32_t release, bool& handled)
{
    if (button_.onDecideInput(on, trigger, repeat, release)) {
        handled = true;
    }
}

// Answers whether the key was used. With kDecideLongPress, the press starts a hold, later calls
// with the key on compare the hold time with the limit, and the release ends the hold. What is
// left goes on to the click choice at the end, which takes one edge of the key according to the
// flags.
bool ButtonComponentNode::onDecideInput(std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat,
                                        std::uint32_t release)
{
    const GuiServices* manager = getGuiManager();
    if (!getSpareFlag2() || manager == nullptr) {
        return false;
    }
    const std::uint32_t bit = manager->getDecideButtonBit();
    if ((decideFlags_ & kDecideLongPress) != 0 && collision_ != nullptr) {
        // The press edge only starts the hold and returns. Clearing the fired mark matters: one
        // left over from the previous hold would swallow this press's click.
        if ((trigger & bit) != 0) {
            collision_->setLongPressFired(false);
            collision_->setLongPressSwallowsClick(true);
            collision_->setKeyHeld(true);
            collision_->setHoldTime(0.0f);
            return true;
        }
        float longPressTime = collision_->getLongPressTime();
        // A time of 0 on the hit area stands for "not set" and takes the default.
        if (longPressTime == 0.0f) {
            longPressTime = getDefaultLongPressTime();
        }
        if ((on & bit) != 0 && collision_->getHoldTime() >= longPressTime) {
            // The mark is up only during the call, so code reached from longPress() can tell a key
            // from a touch.
            keyClicking_ = true;
            collision_->longPress();
            keyClicking_ = false;
            collision_->setLongPressFired(true);
            // Without this reset the next call with the key still on would find the limit reached
            // and fire again at once.
            collision_->setHoldTime(0.0f);
            return true;
        }
        // No return here: the same release may still click below when the hold was too short to
        // fire.
        if ((release & bit) != 0) {
            collision_->setKeyHeld(false);
            collision_->setHoldTime(0.0f);
        }
        // The release after a long press does not click.
        if (collision_->isLongPressSwallowsClick() && collision_->hasLongPressFired()) {
            return false;
        }
    }
    // Release wins over repeat if both flags are set, and the press edge is the default. In
    // long-press mode the press edge has already returned above, so a short press clicks only with
    // one of the two flags.
    const std::uint32_t clickOn = (decideFlags_ & kDecideOnRelease) != 0  ? release
                                  : (decideFlags_ & kDecideOnRepeat) != 0 ? repeat
                                                                          : trigger;
    if ((clickOn & bit) == 0 || collision_ == nullptr) {
        return false;
    }
    click(true);
    return true;
}

// The key mark is dropped after the click whatever it was before, so it does not leak into a later
// touch click.
void ButtonComponentNode::click(bool key)
{
    keyClicking_ = key;
    if (collision_ != nullptr) {
        collision_->click();
    }
    keyClicking_ = false;
}

void ButtonComponentNode::releaseAtCenter()
{
    if (collision_ != nullptr) {
        // A press held here clicks at the centre; a touch that only came
        // over the button goes up.
        if (collision_->isPressed()) {
            const CollisionNode::IntPoint centre = collision_->getHitCenter();
            collision_->clickAndReset(centre[0], centre[1]);
        } else if (collision_->getState() == CollisionNode::kStateEntered) {
            collision_->handleEvent(CollisionNode::Event::Up, collision_->getTouch());
        }
    }
}

void ButtonComponentNode::leave()
{
    if (collision_ != nullptr) {
        collision_->handleEvent(CollisionNode::Event::Leave, collision_->getTouch());
    }
}

// Hands the old centre and scale back through the reference parameters; the caller keeps them for
// restoreHitArea(). Without a hit area they are left unwritten and the answer is false, though the
// button still counts as expanded.
bool ButtonComponentNode::expandHitArea(float& scaleX, float& scaleY, float& centerX, float& centerY, std::int32_t side,
                                        float factor)
{
    clickCancelled_ = false;
    hitAreaExpanded_ = true;
    if (collision_ == nullptr) {
        return false;
    }
    const Pair& size = collision_->getSize();
    const Pair center = collision_->getCenter();
    const Pair& scale = collision_->getScale();
    centerX = center[0];
    centerY = center[1];
    scaleX = scale[0];
    scaleY = scale[1];
    const float w = size[0];
    const float h = size[1];
    // Sizes come from the layout; a centre out of the short range is held to it.
    auto newCenterY = orlet::saturatingCast<std::int16_t>(h * 0.5f);
    // With a height of 80 the vertical centre becomes 80 for side 1, 0 for side 2 and 40 for
    // anything else. The horizontal centre is half the width in each case.
    if (side == 1) {
        newCenterY = orlet::saturatingCast<std::int16_t>(h);
    } else if (side == 2) {
        newCenterY = 0;
    }
    collision_->setCenter(orlet::saturatingCast<std::int16_t>(w * 0.5f), newCenterY);
    // Without a manager the screen counts as 0 by 0, and the lower bound of 1 below makes both
    // scales 2.
    const GuiServices* manager = getGuiManager();
    const float screenW = manager != nullptr ? manager->getScreenWidth() : 0.0f;
    const float screenH = manager != nullptr ? manager->getScreenHeight() : 0.0f;
    // An empty side counts as covering the screen once already instead of
    // scaling without end.
    float sx = std::max(1.0f, w > 0.0f ? screenW / w : 1.0f) * 2.0f;
    // For example, a screen height of 720 and a side of 80 give 9, doubled to 18. A side of 1440
    // gives 0.5, which is raised to 1 and doubled to 2.
    float sy = std::max(1.0f, h > 0.0f ? screenH / h : 1.0f) * 2.0f;
    // Sides 1 and 2 stay narrow across and 3 and 4 stay narrow down: that axis gets the old scale
    // times the factor, while the other keeps the screen-covering scale. Other sides cover both
    // ways.
    if (side == 1 || side == 2) {
        sx = factor * scaleX;
    } else if (side == 3 || side == 4) {
        sy = factor * scaleY;
    }
    collision_->setScale(sx, sy);
    return true;
}

// Works once per expandHitArea(): the flag is cleared, so a second call answers false and cannot
// put old values over newer ones.
bool ButtonComponentNode::restoreHitArea(float scaleX, float scaleY, float centerX, float centerY)
{
    if (!hitAreaExpanded_) {
        return false;
    }
    clickCancelled_ = false;
    hitAreaExpanded_ = false;
    if (collision_ != nullptr) {
        collision_->setCenter(orlet::saturatingCast<std::int16_t>(centerX),
                              orlet::saturatingCast<std::int16_t>(centerY));
        collision_->setScale(scaleX, scaleY);
    }
    return true;
}

} // namespace tvn::gui
