#pragma once
// What a button tells the menus and frames that listen to it. Every
// operation does nothing by default, so a listener overrides only what it
// needs. Points are screen pixels as the hit area reports them.
#include <cstdint>

#include "orlet/OlQID.h"

namespace tvn::gui {

class IGuiButtonComponent;

class IGuiButtonBehavior {
public:
    virtual ~IGuiButtonBehavior() = default;

    // A click; a refused click on a disabled button comes with "tvngui_beep"
    // (or the action parameter when the button is set to report it).
    virtual void onButtonClicked(IGuiButtonComponent* /*button*/, const orlet::OlQID& /*param*/, std::int32_t /*x*/,
                                 std::int32_t /*y*/)
    {
    }
    virtual void onButtonLongPressed(IGuiButtonComponent* /*button*/, const orlet::OlQID& /*param*/, std::int32_t /*x*/,
                                     std::int32_t /*y*/)
    {
    }
    // Each update while the press is held, until a long press fires.
    virtual void onButtonPress(IGuiButtonComponent* /*button*/, const orlet::OlQID& /*param*/, std::int32_t /*x*/,
                               std::int32_t /*y*/)
    {
    }
    virtual void onButtonDown(IGuiButtonComponent* /*button*/, const orlet::OlQID& /*param*/, std::int32_t /*x*/,
                              std::int32_t /*y*/)
    {
    }
    virtual void onButtonUp(IGuiButtonComponent* /*button*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void onButtonMove(IGuiButtonComponent* /*button*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void onButtonIn(IGuiButtonComponent* /*button*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void onButtonOut(IGuiButtonComponent* /*button*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    // Never sent by the button.
    virtual void onButtonReserved() {}
    // The end of a touch sequence.
    virtual void onButtonEnd(IGuiButtonComponent* /*button*/) {}
    // The toggle state was set with notification, or shown again after a
    // relayout.
    virtual void onButtonToggled(IGuiButtonComponent* /*button*/, bool /*down*/) {}
    // Direction codes: 1 down, 2 up, 3 right, 4 left.
    virtual void onButtonFlick(IGuiButtonComponent* /*button*/, std::int32_t /*direction*/) {}
    virtual void onButtonFlickSpeed(IGuiButtonComponent* /*button*/, float /*speed*/) {}
    // A click while an owner (a swiping button set, a button gauge) has
    // taken the gesture over.
    virtual void onButtonClickCancelled(IGuiButtonComponent* /*button*/) {}
};

} // namespace tvn::gui
