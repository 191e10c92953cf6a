#pragma once
// The animated system mark (waiting, networking, accessing) the root frame
// shows while a request is open.
// Stand-in: the system sub-frames work replaces this with the real mark
// (configuration, pattern, update, draw, resolution); until then it only
// records whether it is shown, and nothing draws it.
namespace dravel::fw::frame::standby {

class WaitingMark {
public:
    virtual ~WaitingMark() = default;
    virtual void show() { shown_ = true; }
    virtual void hide() { shown_ = false; }
    bool isShown() const { return shown_; }

private:
    bool shown_ = false;
};

}  // namespace dravel::fw::frame::standby
