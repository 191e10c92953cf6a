#pragma once
// The public face of a magnetic slider: a selector whose knob snaps to a
// row of stops. The index of the stop the knob rests on is its value.
#include <cstdint>

#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiButtonComponent;
class IGuiCollisionNode;
class IGuiMagneticSliderBehavior;

class IGuiMagneticSliderComponent : public virtual GuiInterface {
public:
    // A listener is held once; removal keeps the order of the rest.
    virtual void addListener(IGuiMagneticSliderBehavior* listener) = 0;
    virtual void removeListener(IGuiMagneticSliderBehavior* listener) = 0;
    // Places the knob on stop `index` (ignored outside the stops). When the
    // index changes, the stop labels play their select and off looks (the
    // held ones when `immediate`, else the animated ones) and, with
    // `notify`, the listeners hear of the new index.
    virtual void setIndex(std::int32_t index, bool immediate, bool notify) = 0;
    // On the knob and on every stop: touches from devices 0x4 and 0x8 are
    // ignored.
    virtual void setTouchFilter(bool on) = 0;
    // The knob, or null.
    virtual IGuiButtonComponent* getButton() = 0;
    // -1 until the first relayout.
    virtual std::int32_t getIndex() const = 0;
    // Null outside the stops.
    virtual IGuiCollisionNode* getStop(std::int32_t index) = 0;
    // While off, clicks on the stops and the track are ignored.
    virtual void setTapEnabled(bool enabled) = 0;
};

} // namespace tvn::gui
