/*
 * Joins a button and a gauge so that holding the button fills the gauge up to a set time. The two
 * nodes are children found by name, at layout loading or again after a copy, and either may be
 * missing. onRelayoutDone() then registers this component as listener on both and gives the button
 * its long-press time. From there the button's events drive everything: a press empties the gauge,
 * each press report sets it from the hold time, and a long press, slide out or cancelled click
 * empties it again. Each outcome is passed on to this component's own listeners.
 */
#include "ButtonGaugeComponentNode.h"

#include "ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "GaugeComponentNode.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {
namespace {

// The button gauge's own properties follow the base's stop element in any
// order.
const GutElement* buttonGaugeProperty(const GutElement& element, const GutElement* stop, const char* key)
{
    // Each lookup starts from the same place, the stop element or the first child when there is
    // none, so one property's position does not affect finding another.
    const std::uint32_t code = gutKey(key);
    return stop != nullptr ? stop->findNextSibling(code) : element.findChild(code);
}

} // namespace

ButtonGaugeComponentNode::~ButtonGaugeComponentNode()
{
    // The children outlive this body: the child list goes with the base.
    if (button_ != nullptr) {
        // Without this the button would keep a pointer to a destroyed listener.
        button_->removeListener(this);
    }
    if (gauge_ != nullptr) {
        gauge_->removeListener(this);
    }
}

// --- Layout and copying --------------------------------------------------------

const GutElement* ButtonGaugeComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    if (const GutElement* property = buttonGaugeProperty(element, stop, "ButtonName")) {
        const orlet::OlQID name = property->getQID(isHashLongNames(), orlet::OlQID());
        // A property that is present but names nothing usable sets the pointer to null; an absent
        // property leaves it as it was.
        GuiNode* child = isZeroId(name) ? nullptr : findChildByKey(name);
        button_ = child != nullptr ? child->asButtonComponent() : nullptr;
    }
    if (const GutElement* property = buttonGaugeProperty(element, stop, "GaugeName")) {
        const orlet::OlQID name = property->getQID(isHashLongNames(), orlet::OlQID());
        GuiNode* child = isZeroId(name) ? nullptr : findChildByKey(name);
        gauge_ = child != nullptr ? child->asGaugeComponent() : nullptr;
    }
    if (const GutElement* property = buttonGaugeProperty(element, stop, "PressTime")) {
        // The current value is the fallback, so an unreadable time changes nothing.
        pressTime_ = property->getFloat(pressTime_);
    }
    // The base's stop element is returned, not the last property read here.
    return stop;
}

GuiNode* ButtonGaugeComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new ButtonGaugeComponentNode(getOwner(), parent);
    // The clone has its nodes and time after this, but hears no events until its own
    // onRelayoutDone() has run.
    copy->copyFrom(*this);
    return copy;
}

void ButtonGaugeComponentNode::copyFrom(const GuiNode& source)
{
    if (&source == this) {
        return;
    }
    ComponentNode::copyFrom(source);
    // The cast is a query; it changes nothing.
    const ButtonGaugeComponentNode* other = const_cast<GuiNode&>(source).asButtonGaugeComponent();
    // A source of another kind gives only its base part; the button, gauge and time here stay
    // untouched.
    if (other == nullptr) {
        return;
    }
    // The children were rebuilt as clones: the named nodes are found again.
    GuiNode* button = other->button_ != nullptr ? findChildByKey(other->button_->getName()) : nullptr;
    button_ = button != nullptr ? button->asButtonComponent() : nullptr;
    GuiNode* gauge = other->gauge_ != nullptr ? findChildByKey(other->gauge_->getName()) : nullptr;
    gauge_ = gauge != nullptr ? gauge->asGaugeComponent() : nullptr;
    // Only stored here; the cloned button receives it in onRelayoutDone().
    pressTime_ = other->pressTime_;
}

void ButtonGaugeComponentNode::onRelayoutDone()
{
    if (button_ != nullptr) {
        button_->addListener(this);
        button_->setLongPressTime(pressTime_);
        // Every click of the button is reported as cancelled: the hold, not
        // the click, is what counts.
        button_->setClickCancelled(true);
    }
    if (gauge_ != nullptr) {
        gauge_->addListener(this);
        gauge_->reset();
    }
    // The base comes last, when the button and the gauge are already connected and the gauge is
    // reset.
    ComponentNode::onRelayoutDone();
}

// --- The public face -------------------------------------------------------------

void ButtonGaugeComponentNode::setPressTime(float seconds)
{
    // Stored even without a button, so a time set early is still applied by onRelayoutDone().
    pressTime_ = seconds;
    if (button_ != nullptr) {
        button_->setLongPressTime(seconds);
    }
}

void ButtonGaugeComponentNode::setEnabled(bool enabled)
{
    if (button_ != nullptr) {
        button_->setEnabled(enabled);
    }
    if (gauge_ != nullptr) {
        gauge_->setEnabled(enabled);
    }
}

float ButtonGaugeComponentNode::getHoldTime() const
{
    const CollisionNode* hit = button_ != nullptr ? button_->getCollisionNode() : nullptr;
    // The hit area's hold time counts only while it is pressed; otherwise a leftover value would
    // show as progress.
    return hit != nullptr && hit->isPressed() ? hit->getHoldTime() : 0.0f;
}

float ButtonGaugeComponentNode::getProgress() const
{
    // A hold of 0.5 with a press time of 2 gives 0.25. The result is not held to 1, and a press
    // time of 0 gives 0 instead of a division by zero.
    return pressTime_ != 0.0f ? getHoldTime() / pressTime_ : 0.0f;
}

IGuiButtonComponent* ButtonGaugeComponentNode::getButton()
{
    return button_;
}

IGuiGaugeComponent* ButtonGaugeComponentNode::getGauge()
{
    return gauge_;
}

// --- The button and the gauge ------------------------------------------------------

void ButtonGaugeComponentNode::emptyGauge()
{
    if (gauge_ != nullptr) {
        gauge_->setFractionAnimatedDefault(0.0f);
    }
}

void ButtonGaugeComponentNode::onButtonDown(IGuiButtonComponent* /*button*/, const orlet::OlQID& param, std::int32_t x,
                                            std::int32_t y)
{
    emptyGauge();
    listeners_.forEach(
        [this, &param, x, y](IGuiButtonGaugeBehavior& listener) { listener.onButtonGaugeDown(this, param, x, y); });
}

void ButtonGaugeComponentNode::onButtonPress(IGuiButtonComponent* /*button*/, const orlet::OlQID& /*param*/,
                                             std::int32_t /*x*/, std::int32_t /*y*/)
{
    // After 0.75 of a press time of 1.5 the gauge is sent to 0.5. With a press time of 0 it is not
    // moved.
    if (pressTime_ != 0.0f && gauge_ != nullptr) {
        gauge_->setFractionAnimatedDefault(getHoldTime() / pressTime_);
    }
}

void ButtonGaugeComponentNode::onButtonLongPressed(IGuiButtonComponent* /*button*/, const orlet::OlQID& param,
                                                   std::int32_t x, std::int32_t y)
{
    if (button_ != nullptr) {
        button_->playOnLook();
    }
    // The gauge is emptied before the listeners hear of the completion, so they cannot read a full
    // gauge from it as the sign of success.
    emptyGauge();
    listeners_.forEach([this, &param, x, y](IGuiButtonGaugeBehavior& listener) {
        listener.onButtonGaugeCompleted(this, param, x, y);
    });
}

void ButtonGaugeComponentNode::onButtonOut(IGuiButtonComponent* /*button*/, std::int32_t x, std::int32_t y)
{
    emptyGauge();
    listeners_.forEach([this, x, y](IGuiButtonGaugeBehavior& listener) { listener.onButtonGaugeOut(this, x, y); });
}

void ButtonGaugeComponentNode::onButtonClickCancelled(IGuiButtonComponent* /*button*/)
{
    // The release that ends a completed hold cancels nothing.
    const CollisionNode* hit = button_ != nullptr ? button_->getCollisionNode() : nullptr;
    // If the hit area swallows clicks after a long press, the button returns before it reports a
    // cancel. If it does not, the cancel arrives here and this test keeps a completed hold from
    // also being reported as cancelled.
    if (hit != nullptr && hit->hasLongPressFired()) {
        return;
    }
    if (button_ != nullptr) {
        // The look and the gauge are put back first, so listeners find the component at rest and
        // may change it without being overridden.
        button_->restoreOffLook();
    }
    emptyGauge();
    listeners_.forEach([this](IGuiButtonGaugeBehavior& listener) { listener.onButtonGaugeCancelled(this); });
}

// Values are passed on as they come, whether they stem from filling or from emptying; a listener
// has to tell them apart by the other calls.
void ButtonGaugeComponentNode::onGaugeChanged(GuiNode* /*gauge*/, float value)
{
    listeners_.forEach(
        [this, value](IGuiButtonGaugeBehavior& listener) { listener.onButtonGaugeChanged(this, value); });
}

} // namespace tvn::gui
