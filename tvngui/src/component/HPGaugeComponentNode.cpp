// The HP gauge: layout and copying, the values and how they are shown
// (numbers, gauge, colour), the change label and the flash shown in place
// of a missing one.
#include "HPGaugeComponentNode.h"

#include <cmath>

#include "GaugeComponentNode.h"
#include "../node/NumericalNode.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {
namespace {

// The property `key` among the siblings after `stop` (the base's stop
// element), else among the element's children.
const GutElement* findHPGaugeProperty(const GutElement& element, const GutElement* stop, const char* key)
{
    const std::uint32_t hash = gutKey(key);
    return stop != nullptr ? stop->findNextSibling(hash) : element.findChild(hash);
}

// A quarter turn: over the flash's run the sine climbs once from 0 to 1.
constexpr float kHalfPi = 1.5707964f;

} // namespace

HPGaugeComponentNode::HPGaugeComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

HPGaugeComponentNode::~HPGaugeComponentNode()
{
    // This body runs before the base destructor, so the gauge child still exists and can drop its
    // pointer to this node.
    if (gauge_ != nullptr) {
        gauge_->removeListener(this);
    }
}

// --- Layout and copying ------------------------------------------------------------

const GutElement* HPGaugeComponentNode::loadLayout(const GutElement& element)
{
    // The base goes first: the element it returns is where every property search below begins, and
    // the lookups by name need the children in place.
    const GutElement* stop = ComponentNode::loadLayout(element);
    const auto readName = [&](const char* key) {
        const GutElement* property = findHPGaugeProperty(element, stop, key);
        return property != nullptr ? property->getQID(isHashLongNames(), orlet::OlQID()) : orlet::OlQID();
    };
    // An absent or zero name leaves the pointer as it was, while a name that matches no child of
    // the right kind sets it to null. The three names below follow the same rule.
    if (const orlet::OlQID name = readName("NumName"); !isZeroId(name)) {
        number_ = numericalChild(name);
    }
    if (const orlet::OlQID name = readName("MaxNumName"); !isZeroId(name)) {
        maxNumber_ = numericalChild(name);
    }
    if (const orlet::OlQID name = readName("GaugeName"); !isZeroId(name)) {
        GuiNode* child = findChildByKey(name);
        gauge_ = child != nullptr ? child->asGaugeComponent() : nullptr;
    }
    const auto readRate = [&](const char* key) {
        const GutElement* property = findHPGaugeProperty(element, stop, key);
        // A missing rate reads as 0, which updateColor takes as "no threshold".
        return property != nullptr ? property->getFloat(0.0f) : 0.0f;
    };
    upRate_ = readRate("UpRate");
    downRate_ = readRate("DownRate");
    // A colour given but unreadable is black; an absent one keeps white.
    const auto readColor = [&](const char* key, ColorBytes& color) {
        if (const GutElement* property = findHPGaugeProperty(element, stop, key)) {
            color = property->getColor(ColorBytes{0, 0, 0});
        }
    };
    readColor("UpGaugeColorValue", upColor_);
    readColor("DownGaugeColorValue", downColor_);
    readColor("NormalGaugeColorValue", normalColor_);
    return stop;
}

NumericalNode* HPGaugeComponentNode::numericalChild(const orlet::OlQID& name) const
{
    GuiNode* child = findChildByKey(name);
    return child != nullptr ? child->asNumericalNode() : nullptr;
}

GuiNode* HPGaugeComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new HPGaugeComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void HPGaugeComponentNode::copyFrom(const GuiNode& source)
{
    // Copying onto itself would have the base rebuild the very children it is copying from.
    if (&source == this) {
        return;
    }
    ComponentNode::copyFrom(source);
    // The cast is a query; it changes nothing.
    const HPGaugeComponentNode* hp = const_cast<GuiNode&>(source).asHPGaugeComponent();
    // A source of another kind gives only its base part; the fields below keep their values.
    if (hp == nullptr) {
        return;
    }
    // The children were rebuilt as clones: found again by name.
    if (gauge_ != nullptr) {
        gauge_->removeListener(this);
    }
    gauge_ = nullptr;
    if (hp->gauge_ != nullptr) {
        GuiNode* child = findChildByKey(hp->gauge_->getName());
        gauge_ = child != nullptr ? child->asGaugeComponent() : nullptr;
    }
    // The source's pointers name its own children, so only the names are carried over and looked
    // up among this node's children.
    number_ = hp->number_ != nullptr ? numericalChild(hp->number_->getName()) : nullptr;
    maxNumber_ = hp->maxNumber_ != nullptr ? numericalChild(hp->maxNumber_->getName()) : nullptr;
    upRate_ = hp->upRate_;
    downRate_ = hp->downRate_;
    upColor_ = hp->upColor_;
    downColor_ = hp->downColor_;
    normalColor_ = hp->normalColor_;
}

void HPGaugeComponentNode::onRelayoutDone()
{
    // Listening starts here rather than in loadLayout or copyFrom, so a loaded gauge and one found
    // again after a copy are both covered. Joining comes before the reset, so a change the reset
    // reports is passed on too.
    if (gauge_ != nullptr) {
        gauge_->addListener(this);
        gauge_->reset();
    }
    ComponentNode::onRelayoutDone();
}

// --- Values ------------------------------------------------------------------------

float HPGaugeComponentNode::getCurrentFraction() const
{
    return max_ == 0.0f ? 0.0f : current_ / max_;
}

IGuiGaugeComponent* HPGaugeComponentNode::getGauge()
{
    return gauge_ != nullptr ? gauge_->asGaugeFace() : nullptr;
}

bool HPGaugeComponentNode::gaugeAnimates() const
{
    // Tests how the gauge is set up, not whether an effect is running now. An effect time of 0
    // still counts; a negative one does not.
    return gauge_ != nullptr && gauge_->getEffectType() != 0 && gauge_->getEffectTime() >= 0.0f;
}

void HPGaugeComponentNode::updateColor(float fraction)
{
    if (gauge_ == nullptr) {
        return;
    }
    const ColorBytes* color = &normalColor_;
    // Both comparisons are strict, a rate of 0 switches its side off, and the high side is tested
    // first. With rates 0.8 and 0.3, a fraction of 0.81 takes the high colour, 0.29 the low one,
    // and exactly 0.8 or 0.3 the normal one.
    if (upRate_ != 0.0f && fraction > upRate_) {
        color = &upColor_;
    } else if (downRate_ != 0.0f && fraction < downRate_) {
        color = &downColor_;
    }
    gauge_->setMulColor((*color)[0] / 255.0f, (*color)[1] / 255.0f, (*color)[2] / 255.0f);
}

void HPGaugeComponentNode::showValues(bool updateText, bool updateGauge, bool animated)
{
    const float fraction = getCurrentFraction();
    // The colour belongs to the text part: when the numbers are held back for an easing gauge, the
    // colour waits with them. The casts drop decimals, so 49.9 shows as 49.
    if (updateText) {
        if (number_ != nullptr) {
            number_->setNumberValue(static_cast<std::int32_t>(current_));
        }
        if (maxNumber_ != nullptr) {
            maxNumber_->setNumberValue(static_cast<std::int32_t>(max_));
        }
        updateColor(fraction);
    }
    if (updateGauge && gauge_ != nullptr) {
        if (animated) {
            gauge_->setFractionAnimatedDefault(fraction);
        } else {
            gauge_->setFraction(fraction);
        }
    }
}

void HPGaugeComponentNode::setMax(float max)
{
    max_ = max;
    // With 80 current, a new maximum of 50 lowers it to 50, while 120 leaves it at 80 and only the
    // fraction changes.
    current_ = std::fmin(current_, max_);
    // The gauge is left out here because it is set directly below, with neither easing nor a
    // label.
    showValues(true, false, false);
    if (gauge_ != nullptr) {
        gauge_->setFraction(getCurrentFraction());
    }
}

void HPGaugeComponentNode::setCurrent(float value, bool animated)
{
    setCurrentWithLabel(value, animated, GuiLabel::OnStart);
}

void HPGaugeComponentNode::setCurrentFraction(float fraction, bool animated)
{
    // With a maximum of 200, 0.25 becomes 50; a fraction above 1 is capped at the maximum further
    // on.
    setCurrentWithLabel(max_ * fraction, animated, GuiLabel::ChangeStart);
}

void HPGaugeComponentNode::setCurrentWithLabel(float value, bool animated, GuiLabel label)
{
    // No lower bound: the number node formats what it is given.
    current_ = std::fmin(value, max_);
    // When the change is animated and the gauge eases, the text is skipped, because onPreUpdate
    // writes it as the gauge moves; writing it here would show the final number at once. The
    // maximum is skipped too, but it changes only in setMax, which writes it.
    showValues(!(animated && gaugeAnimates()), true, animated);
    if (animated && !labelOff_) {
        playChangeLabel(label);
    }
}

void HPGaugeComponentNode::addCurrent(float delta)
{
    current_ = std::fmin(current_ + delta, max_);
    // The gauge is left out of this call because it is eased below in every case. Adding 30 to 90
    // out of 100 stops at 100.
    showValues(!gaugeAnimates(), false, false);
    if (gauge_ != nullptr) {
        gauge_->setFractionAnimatedDefault(getCurrentFraction());
    }
    if (!labelOff_) {
        playChangeLabel(GuiLabel::OnStart);
    }
}

void HPGaugeComponentNode::playChangeLabel(GuiLabel label)
{
    // playAnimation must stay first in the condition: it is what starts the label, and the flash
    // is considered only when it returns false. A flash already under way is not restarted.
    if (!playAnimation(getLabel(label)) && flashAllowed_ && flashState_ == kFlashIdle) {
        flashState_ = kFlashArmed;
    }
}

void HPGaugeComponentNode::onGaugeChanged(GuiNode* /*gauge*/, float value)
{
    // The sender becomes this node, but the value stays the gauge's own and is not scaled by the
    // maximum.
    listeners_.forEach([this, value](IGuiGaugeBehavior& listener) { listener.onGaugeChanged(this, value); });
}

// --- Frame hooks ---------------------------------------------------------------------

void HPGaugeComponentNode::onPreUpdate(float dt)
{
    ComponentNode::onPreUpdate(dt);
    // Without easing, showValues has already written the numbers and the colour.
    if (!gaugeAnimates()) {
        return;
    }
    // The count moves in hundredths of the gauge, so it settles with it.
    const float shown = std::round(gauge_->getValue() * 100.0f) / 100.0f;
    if (number_ != nullptr) {
        number_->setNumberValue(static_cast<std::int32_t>(shown * max_));
    }
    // The colour uses the displayed fraction, so it switches as the gauge passes a rate, not when
    // the value is set.
    updateColor(shown);
}

void HPGaugeComponentNode::onTimeLineAdvanced(float dt)
{
    ComponentNode::onTimeLineAdvanced(dt);
    // At most one state change per call: armed only moves on, running adds time, and ending clears
    // up on the call after the last fade step.
    switch (flashState_) {
    case kFlashArmed:
        flashState_ = flashAllowed_ ? kFlashRunning : kFlashIdle;
        break;
    case kFlashRunning: {
        flashTimer_ += dt;
        // The clamp holds the angle at a quarter turn, where the added white is about 0; past it
        // the sine would fall and the white would return. Halfway, at 0.1 s, the sine is about
        // 0.707 and the added white about 0.15.
        if (flashTimer_ > kFlashTime) {
            flashTimer_ = kFlashTime;
            flashState_ = kFlashEnding;
        }
        // White fading from 0.5 to nothing.
        const float add = (1.0f - std::sin(flashTimer_ / kFlashTime * kHalfPi)) * 0.5f;
        setAddColor(add, add, add);
        break;
    }
    case kFlashEnding:
        // Sets an exact zero and rewinds the timer, so the next flash starts at full strength.
        setAddColor(0.0f, 0.0f, 0.0f);
        flashTimer_ = 0.0f;
        flashState_ = kFlashIdle;
        break;
    default:
        break;
    }
}

void HPGaugeComponentNode::noticeShowStyle(std::int32_t style)
{
    // A later plain show does not withdraw the permission; nothing in this class sets it back to
    // false.
    if (flashState_ == kFlashIdle && style != kPlainShowStyle) {
        flashAllowed_ = true;
    }
    ComponentNode::noticeShowStyle(style);
}

} // namespace tvn::gui
