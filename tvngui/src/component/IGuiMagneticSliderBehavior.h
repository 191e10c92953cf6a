#pragma once
// What a magnetic slider tells the menus listening to it. Every operation
// has an empty body, so a listener overrides only what it needs.
#include <cstdint>

namespace tvn::gui {

class IGuiNode;

class IGuiMagneticSliderBehavior {
public:
    virtual ~IGuiMagneticSliderBehavior() = default;

    // A click chose another stop and the knob starts gliding there.
    virtual void onMagneticGlideStart(IGuiNode* /*slider*/) {}
    // The knob was pressed.
    virtual void onMagneticPress(IGuiNode* /*slider*/) {}
    // The knob's press ended; the knob glides to a stop next.
    virtual void onMagneticRelease(IGuiNode* /*slider*/) {}
    // The value changed (only when the change was to be told).
    virtual void onMagneticIndexChanged(IGuiNode* /*slider*/, std::int32_t /*index*/) {}
    // Offered every key repeat before the slider steps; setting `taken`
    // keeps the slider from stepping. `element` is what the key dispatch
    // paired the slider with.
    virtual void onMagneticKeyRepeat(IGuiNode* /*element*/, std::uint32_t /*repeat*/, bool& /*taken*/) {}
};

} // namespace tvn::gui
