// A gauge's values: the range, the fraction a value covers, listeners, and
// the timed effect that eases the fraction frame by frame.
#include <algorithm>
#include <cmath>

#include "../timeline/Easing.h"
#include "GaugeComponentNode.h"
#include "tvn/gui/GuiServices.h"

namespace tvn::gui {

bool GaugeComponentNode::isRangeDegenerate() const
{
    const float width = max_ - min_;
    return width < kEmptyFraction || std::fabs(width) <= kNarrowestRange;
}

float GaugeComponentNode::fractionOf(float value) const
{
    if (isRangeDegenerate()) {
        return 0.0f;
    }
    return (std::clamp(value, min_, max_) - min_) / (max_ - min_);
}

void GaugeComponentNode::reset()
{
    setRange(defaultMin_, defaultMax_);
    setValue(defaultValue_);
}

void GaugeComponentNode::setRange(float min, float max)
{
    min_ = min;
    max_ = max;
}

void GaugeComponentNode::setValue(float value)
{
    setFraction(fractionOf(value));
}

void GaugeComponentNode::setFraction(float fraction)
{
    const float before = getValue();
    // Only the top is capped: a negative fraction empties the front and
    // reads back as a value below the range.
    fraction_ = std::min(fraction, 1.0f);
    updateFront();
    const float after = getValue();
    const GuiServices* manager = getGuiManager();
    const bool locked = manager != nullptr && manager->isComponentLocked();
    if (!locked && after == before) {
        return;
    }
    listeners_.forEach([this, after](IGuiGaugeBehavior& listener) { listener.onGaugeChanged(this, after); });
}

void GaugeComponentNode::setValueAnimated(float value, float seconds, std::int32_t easing)
{
    effectDuration_ = seconds;
    runningEffectType_ = easing;
    if (easing == 0 || !(seconds > 0.0f)) {
        setValue(value);
        return;
    }
    // A degenerate range has nothing to ease towards.
    if (isRangeDegenerate()) {
        setFraction(0.0f);
        return;
    }
    setFractionAnimated(fractionOf(value), seconds, easing);
}

void GaugeComponentNode::setValueAnimatedDefault(float value)
{
    setValueAnimated(value, effectTime_, effectType_);
}

void GaugeComponentNode::setFractionAnimated(float fraction, float seconds, std::int32_t easing)
{
    effectDuration_ = seconds;
    runningEffectType_ = easing;
    if (easing == 0 || !(seconds > 0.0f)) {
        setFraction(fraction);
        return;
    }
    effectTarget_ = fraction;
    effectStart_ = fraction_;
    effectElapsed_ = 0.0f;
    effectState_ = kEffectRunning;
}

void GaugeComponentNode::setFractionAnimatedDefault(float fraction)
{
    setFractionAnimated(fraction, effectTime_, effectType_);
}

void GaugeComponentNode::onPreUpdate(float dt)
{
    ComponentNode::onPreUpdate(dt);
    if (effectState_ != kEffectRunning) {
        return;
    }
    effectElapsed_ += dt;
    float t = effectElapsed_ / effectDuration_;
    if (t > 1.0f) {
        // The last step lands on the target exactly, whatever the curve.
        effectState_ = kEffectIdle;
        t = 1.0f;
    } else {
        t = easeProgress(runningEffectType_, t);
    }
    setFraction(effectStart_ + (effectTarget_ - effectStart_) * t);
}

} // namespace tvn::gui
