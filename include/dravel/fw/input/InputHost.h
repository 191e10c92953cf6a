#pragma once
// What the input object needs of the engine frame: the pad's four masks, and
// the mouse cursor, wheel and buttons that the pad drives in mouse-pad mode.
#include "dravel/fw/input/PadListener.h"

namespace dravel::fw::input {

class InputHost : public PadListener {
public:
    // The frame has started, its input is not blocked and the GUI exists: only
    // then may the left stick's click put the cursor at the screen centre.
    virtual bool padCursorReady() = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // Offers a cursor point to the frame's cursor-position providers, which
    // may move it.
    virtual void offerCursorPoint(int& x, int& y) = 0;
    virtual void onCursorPos(int x, int y) = 0;
    virtual void moveCursorBy(int dx, int dy) = 0;
    // A wheel value, and mouse buttons 0-2.
    virtual void onScroll(float delta) = 0;
    virtual void onMouseButton(int button, bool pressed) = 0;
    // The pad has taken the cursor.
    virtual void setPadCursorActive() = 0;

protected:
    ~InputHost() = default;
};

} // namespace dravel::fw::input
