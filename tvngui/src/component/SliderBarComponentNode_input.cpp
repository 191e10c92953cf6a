// What a slider makes of its input: drags of the knob, presses and clicks on
// the track, the gauge's changes, pad keys through event list 5, and the
// timers that confirm key steps and repeat a held key.
#include "SliderBarComponentNode.h"

#include <algorithm>

#include "ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "GaugeComponentNode.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {
namespace {

// A key step moves the fraction by a hundredth of the unit (or of the unit
// times the key step factor).
constexpr float kKeyStepShare = 0.01f;

} // namespace

// --- The knob --------------------------------------------------------------------

void SliderBarComponentNode::onButtonDown(IGuiButtonComponent* /*button*/, const orlet::OlQID& /*param*/,
                                          std::int32_t x, std::int32_t y)
{
    if (CollisionNode* hit = knobHit()) {
        hit->setFocusRemembered(true, true);
    }
    lastX_ = static_cast<float>(x);
    lastY_ = static_cast<float>(y);
}

void SliderBarComponentNode::onButtonMove(IGuiButtonComponent* /*button*/, std::int32_t x, std::int32_t y)
{
    const float dx = static_cast<float>(x) - lastX_;
    const float dy = static_cast<float>(y) - lastY_;
    lastX_ = static_cast<float>(x);
    lastY_ = static_cast<float>(y);
    if (knob_ == nullptr) {
        return;
    }
    // The pointer moves in screen pixels; the knob moves in its own frame,
    // so a scaled or turned knob follows the pointer. The translation plays
    // no part in a movement.
    const GuiNode::Matrix44& world = knob_->getWorldMatrix();
    const float a = world.at(0, 0);
    const float b = world.at(0, 1);
    const float c = world.at(1, 0);
    const float d = world.at(1, 1);
    const float det = a * d - b * c;
    if (det == 0.0f) {
        return;
    }
    const float localX = (d * dx - b * dy) / det;
    const float localY = (a * dy - c * dx) / det;
    if (localX == 0.0f && localY == 0.0f) {
        return;
    }
    const float span = travel();
    const float newX = std::clamp(knob_->getPosition()[0] + localX, 0.0f, std::max(span, 0.0f));
    knob_->setPosition(newX, knob_->getPosition()[1]);
    if (gauge_ != nullptr) {
        gauge_->setFraction(span > 0.0f ? newX / span : 0.0f);
    }
}

void SliderBarComponentNode::onButtonEnd(IGuiButtonComponent* /*button*/)
{
    if (CollisionNode* hit = knobHit()) {
        hit->setFocusRemembered(false, true);
    }
}

void SliderBarComponentNode::onButtonClicked(IGuiButtonComponent* /*button*/, const orlet::OlQID& /*param*/,
                                             std::int32_t /*x*/, std::int32_t /*y*/)
{
    const float value = gauge_ != nullptr ? gauge_->getValue() : 0.0f;
    listeners_.forEach([this, value](IGuiSliderBehavior& listener) { listener.onSliderDecided(this, value, false); });
}

// --- The gauge -------------------------------------------------------------------

void SliderBarComponentNode::onGaugeChanged(GuiNode* /*gauge*/, float value)
{
    listeners_.forEach([this, value](IGuiSliderBehavior& listener) { listener.onSliderChanged(this, value); });
}

// --- The track -------------------------------------------------------------------

bool SliderBarComponentNode::isTrackEvent(const CollisionNode* node) const
{
    return !trackOff_ && node != nullptr && node->getName() == getLabel(GuiLabel::SliderHit);
}

void SliderBarComponentNode::onDown(CollisionNode* node, std::int32_t x, std::int32_t /*y*/)
{
    // A device that drags presses the knob where the track was pressed and
    // goes on dragging it; the others click (onClicked).
    if (!isTrackEvent(node)) {
        return;
    }
    const std::int32_t deviceClass = node->getInputDevice();
    if (deviceClass != 1 && deviceClass != 2) {
        return;
    }
    const float left = node->getScreenBounds()[0];
    moveKnobTo(static_cast<float>(x) - left, left);
    if (CollisionNode* hit = knobHit()) {
        hit->copyTouchFrom(*node);
        node->setNoPress();
    }
}

void SliderBarComponentNode::onClicked(CollisionNode* node, std::int32_t x, std::int32_t /*y*/)
{
    if (!isTrackEvent(node) || node->getInputDevice() != 0) {
        return;
    }
    const float left = node->getScreenBounds()[0];
    moveKnobTo(static_cast<float>(x) - left, left);
    const float value = gauge_ != nullptr ? gauge_->getValue() : 0.0f;
    listeners_.forEach([this, value](IGuiSliderBehavior& listener) { listener.onSliderDecided(this, value, true); });
}

// --- Keys ------------------------------------------------------------------------

void SliderBarComponentNode::enableInput(std::uint32_t flags)
{
    inputFlags_ = flags;
    inputHandler_.join(kEventList);
}

void SliderBarComponentNode::disableInput()
{
    inputHandler_.leave();
}

bool SliderBarComponentNode::onSliderInput(GuiNode* element, std::uint32_t on, std::uint32_t trigger,
                                           std::uint32_t repeat, std::uint32_t /*release*/)
{
    if (!getSpareFlag2()) {
        return false;
    }
    if (repeat != 0) {
        bool taken = false;
        listeners_.forEach([element, repeat, &taken](IGuiSliderBehavior& listener) {
            if (!taken) {
                listener.onSliderKeyRepeat(element, repeat, taken);
            }
        });
        if (taken) {
            return true;
        }
    }
    const GuiServices* manager = getGuiManager();
    if (gauge_ == nullptr || manager == nullptr) {
        return false;
    }
    const float step = (inputFlags_ & kBigStep) != 0 ? unit_ * keyStep_ : unit_;
    const std::uint32_t prev = manager->getPrevInputMask(inputFlags_);
    const std::uint32_t next = manager->getNextInputMask(inputFlags_);
    const std::uint32_t directions = prev | next;
    const float current = gauge_->getFraction();
    std::uint32_t keys = repeat;
    if (manager->isHeldKeyRepeat()) {
        // The slider times a held key itself instead of the pad's repeat.
        if ((trigger & directions) != 0) {
            keyHeld_ = true;
        } else if ((on & directions) != 0) {
            if (repeatTimer_ >= kHeldKeyInterval) {
                repeatTimer_ = 0.0f;
                keys = (on & prev) != 0 ? prev : next;
            }
        } else {
            keys = 0;
            repeatTimer_ = 0.0f;
            keyHeld_ = false;
        }
    }
    // A held direction key keeps the confirm waiting.
    if ((on & directions) != 0) {
        confirmTimer_ = 0.0f;
    }
    bool consumed = false;
    float fraction = current;
    if ((keys & prev) != 0) {
        fraction = current < kKeyStepShare ? 0.0f : std::max(0.0f, current - step * kKeyStepShare);
        consumed = true;
    } else if ((keys & next) != 0) {
        fraction = 1.0f - step * kKeyStepShare <= current ? 1.0f : std::min(1.0f, current + step * kKeyStepShare);
        consumed = true;
    }
    if (fraction != gauge_->getFraction()) {
        gauge_->setFraction(fraction);
        placeKnob();
        confirmTimer_ = 0.0f;
        confirmPending_ = true;
        consumed = true;
    }
    return consumed;
}

void SliderBarComponentNode::onPreUpdate(float dt)
{
    if (confirmPending_) {
        confirmTimer_ += dt;
        if (confirmTimer_ >= kConfirmDelay) {
            confirmPending_ = false;
            if (knob_ != nullptr) {
                knob_->click(true);
            }
        }
    }
    if (keyHeld_) {
        repeatTimer_ += dt;
    }
}

} // namespace tvn::gui
