#pragma once
// The public face of a slider: what menus and game code call on it. The
// value and the fraction live in the slider's gauge; read them through
// getGauge.
#include <cstdint>

#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class GuiNode;
class IGuiButtonComponent;
class IGuiGaugeComponent;
class IGuiSliderComponent;

// What a slider tells the menus and frames that listen to it. Every
// operation does nothing by default, so a listener overrides only what it
// needs.
class IGuiSliderBehavior {
public:
    virtual ~IGuiSliderBehavior() = default;

    // The gauge's value changed, by a drag, a key, code or an effect.
    virtual void onSliderChanged(IGuiSliderComponent* /*slider*/, float /*value*/) {}
    // The knob was clicked (`fromTrack` false: a tap, or the confirm after
    // key steps) or the track was clicked by a device that does not drag.
    virtual void onSliderDecided(IGuiSliderComponent* /*slider*/, float /*value*/, bool /*fromTrack*/) {}
    // Offered every key repeat before the slider moves; setting `taken`
    // consumes the input.
    virtual void onSliderKeyRepeat(GuiNode* /*element*/, std::uint32_t /*repeat*/, bool& /*taken*/) {}
};

class IGuiSliderComponent : public virtual GuiInterface {
public:
    // A listener is held once; removal keeps the order of the rest.
    virtual void addListener(IGuiSliderBehavior* listener) = 0;
    virtual void removeListener(IGuiSliderBehavior* listener) = 0;
    // The gauge's range; a key step is a hundredth of its width. A range
    // whose max is not above its min keeps the previous step.
    virtual void setRange(float min, float max) = 0;
    // The layout's default range, by the same rule.
    virtual void resetRange() = 0;
    // The gauge's value, then the knob placed to match.
    virtual void setValue(float value) = 0;
    // Passed to the knob, the gauge and the track; the slider's own flag
    // stays as it is.
    virtual void setEnabled(bool enabled) = 0;
    // The knob and the track then ignore touches of the second device class.
    virtual void setTouchFilter(bool on) = 0;
    // The track then ignores presses and clicks.
    virtual void setTrackOff(bool off) = 0;
    virtual IGuiButtonComponent* getButton() = 0;
    virtual IGuiGaugeComponent* getGauge() = 0;
    // The gauge's fraction, then the knob placed to match.
    virtual void setFraction(float fraction) = 0;
    // The factor of a key step when the input flags ask for big steps.
    virtual void setKeyStep(float step) = 0;
};

} // namespace tvn::gui
