#pragma once
// The animated system mark (waiting, networking, accessing) the root frame
// shows while a request is open; it is stepped every frame, drawn at the end
// of the frame and centred on the screen.
// Stand-in: the system sub-frames work replaces this with the real mark
// (configuration, pattern, update, draw, resolution); until then it records
// whether it is shown and the screen size it was given, and draws nothing.
namespace dravel::fw::frame::standby {

class WaitingMark {
public:
    virtual ~WaitingMark() = default;
    virtual void show() { shown_ = true; }
    virtual void hide() { shown_ = false; }
    bool isShown() const { return shown_; }

    virtual void update(float /*step*/) {}
    virtual void draw() {}
    virtual void onResolutionUpdated(int width, int height)
    {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

private:
    bool shown_ = false;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace dravel::fw::frame::standby
