#pragma once
// What a slider tells the menus and frames that listen to it. Every
// operation does nothing by default, so a listener overrides only what it
// needs.
#include <cstdint>

namespace tvn::gui {

class GuiNode;
class IGuiSliderComponent;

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

} // namespace tvn::gui
