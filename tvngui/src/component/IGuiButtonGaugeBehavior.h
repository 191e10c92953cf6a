#pragma once
// What a button gauge tells those who listen to it. Every operation does
// nothing by default, so a listener overrides only what it needs. Points are
// screen pixels as the button reports them.
#include <cstdint>

#include "orlet/OlQID.h"

namespace tvn::gui {

class IGuiButtonGaugeComponent;

class IGuiButtonGaugeBehavior {
public:
    virtual ~IGuiButtonGaugeBehavior() = default;

    // The gauge's value changed.
    virtual void onButtonGaugeChanged(IGuiButtonGaugeComponent* /*gauge*/, float /*value*/) {}
    // The button was pressed.
    virtual void onButtonGaugeDown(IGuiButtonGaugeComponent* /*gauge*/, const orlet::OlQID& /*param*/,
                                   std::int32_t /*x*/, std::int32_t /*y*/)
    {
    }
    // The press slid off the button.
    virtual void onButtonGaugeOut(IGuiButtonGaugeComponent* /*gauge*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    // Released before the press time.
    virtual void onButtonGaugeCancelled(IGuiButtonGaugeComponent* /*gauge*/) {}
    // Held for the whole press time.
    virtual void onButtonGaugeCompleted(IGuiButtonGaugeComponent* /*gauge*/, const orlet::OlQID& /*param*/,
                                        std::int32_t /*x*/, std::int32_t /*y*/)
    {
    }
};

} // namespace tvn::gui
