#pragma once
// The animated system mark (waiting, networking, accessing) the root frame
// shows while a request is open; it is stepped every frame, drawn at the end
// of the frame and centred on the screen.
// Stand-in: the system sub-frames work replaces this with the real mark
// (configuration, pattern, update, draw, resolution); until then it records
// whether it is shown.
#include "fw/frame/ScreenMark.h"

namespace dravel::fw::frame::standby {

class WaitingMark : public ScreenMark {
public:
    virtual void show() { shown_ = true; }
    virtual void hide() { shown_ = false; }
    bool isShown() const { return shown_; }

private:
    bool shown_ = false;
};

} // namespace dravel::fw::frame::standby
