#pragma once
// The four calls the view system makes on the GUI system's drawn cursor.
// The default forwards to the GUI system while one exists; without one the
// calls are skipped.
#include "tvn/gui/IGuiSystem.h"

namespace dravel::fw::view {

class CursorApi {
public:
    virtual ~CursorApi() = default;

    // Whether a GUI system is there to take the calls.
    virtual bool present() const;
    // The cursor navigation switch of every manager.
    virtual void setCursorMode(bool on);
    virtual void moveCursor(const tvn::gui::CursorMove& move);
    virtual void releaseCursor(bool skipDelay);
    virtual void setCursorAlpha(float alpha);
};

} // namespace dravel::fw::view
