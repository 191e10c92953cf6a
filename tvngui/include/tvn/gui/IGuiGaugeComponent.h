#pragma once
// The public face of a gauge: what menus, sliders and the HP and button
// gauges call on it. A value lies in the current range; the fraction is the
// part of the range it covers and is what the front shows.
#include <cstdint>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiGaugeBehavior;

class IGuiGaugeComponent : public virtual GuiInterface {
public:
    // A listener is held once; removal keeps the order of the rest.
    virtual void addListener(IGuiGaugeBehavior* listener) = 0;
    virtual void removeListener(IGuiGaugeBehavior* listener) = 0;
    // The layout's default range, then its default value.
    virtual void reset() = 0;
    // Stores the range only: the fraction and the front stay as they are.
    virtual void setRange(float min, float max) = 0;
    // Duration and easing of animated changes that name none.
    virtual float getEffectTime() const = 0;
    virtual void setEffectTime(float seconds) = 0;
    virtual std::int32_t getEffectType() const = 0;
    virtual void setEffectType(std::int32_t easing) = 0;
    // The value is clamped to the range; a degenerate range gives 0.
    virtual void setValue(float value) = 0;
    // Capped at 1 with no lower bound.
    virtual void setFraction(float fraction) = 0;
    // Eases from the current fraction over `seconds`; easing 0 or a
    // duration not above 0 sets the value at once.
    virtual void setValueAnimated(float value, float seconds, std::int32_t easing) = 0;
    virtual void setValueAnimatedDefault(float value) = 0;
    virtual void setFractionAnimated(float fraction, float seconds, std::int32_t easing) = 0;
    virtual void setFractionAnimatedDefault(float fraction) = 0;
    // Takes the named node of the subtree as the front of its kind.
    virtual void setFront(const orlet::OlQID& name) = 0;
    // Plays "off" (enabling) or "disable", then sets the node's flag.
    virtual void setEnabled(bool enabled) = 0;
    virtual float getValue() const = 0;
    virtual float getFraction() const = 0;
};

} // namespace tvn::gui
