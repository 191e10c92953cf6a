#pragma once
// The public face of a scroll bar: what its scroll view and game code call
// on it.
#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiScrollbarListener;

class IGuiScrollbarComponent : public virtual GuiInterface {
public:
    // A listener is held once; removal keeps the order of the rest.
    virtual void addListener(IGuiScrollbarListener* listener) = 0;
    virtual void removeListener(IGuiScrollbarListener* listener) = 0;
    virtual bool isVertical() const = 0;
    // The knob's hit area holds the touch focus.
    virtual bool isDragging() const = 0;

protected:
    ~IGuiScrollbarComponent() = default;
};

} // namespace tvn::gui
