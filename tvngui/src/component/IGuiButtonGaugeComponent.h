#pragma once
// The public face of a button gauge: a button that must be held for a set
// time, with a gauge that fills while it is held.
#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiButtonComponent;
class IGuiButtonGaugeBehavior;
class IGuiGaugeComponent;

class IGuiButtonGaugeComponent : public virtual GuiInterface {
public:
    // A listener is held once; removal keeps the order of the rest.
    virtual void addListener(IGuiButtonGaugeBehavior* listener) = 0;
    virtual void removeListener(IGuiButtonGaugeBehavior* listener) = 0;
    // Seconds the button must be held; also the button's long-press time.
    virtual void setPressTime(float seconds) = 0;
    // Passed to the button and the gauge; the node's own flag stays as it is.
    virtual void setEnabled(bool enabled) = 0;
    // The hold time over the press time; 0 when the press time is 0.
    virtual float getProgress() const = 0;
    // Seconds the button has been held; 0 when it is not pressed.
    virtual float getHoldTime() const = 0;
    virtual float getPressTime() const = 0;
    virtual IGuiButtonComponent* getButton() = 0;
    virtual IGuiGaugeComponent* getGauge() = 0;
};

} // namespace tvn::gui
