#pragma once
// The public face of an HP gauge: a current value out of a maximum, shown by
// a gauge and two number nodes. Its listeners hear its gauge's changes as
// changes of the HP gauge.
#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiGaugeBehavior;
class IGuiGaugeComponent;

class IGuiHPGaugeComponent : public virtual GuiInterface {
public:
    // A listener is held once; removal keeps the order of the rest.
    virtual void addListener(IGuiGaugeBehavior* listener) = 0;
    virtual void removeListener(IGuiGaugeBehavior* listener) = 0;
    // Lowers the current value to the new maximum when it is above it.
    virtual void setMax(float max) = 0;
    // Capped at the maximum, with no lower bound. Animated, the gauge eases
    // and the change label (or a flash) plays.
    virtual void setCurrent(float value, bool animated) = 0;
    // Always eased and labelled.
    virtual void addCurrent(float delta) = 0;
    // Null without a gauge.
    virtual IGuiGaugeComponent* getGauge() = 0;
    // As setCurrent with max × fraction, and "change_start" as the label.
    virtual void setCurrentFraction(float fraction, bool animated) = 0;
    // No change label is played while set.
    virtual void setLabelOff(bool off) = 0;
};

} // namespace tvn::gui
