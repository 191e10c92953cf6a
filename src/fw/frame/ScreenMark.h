#pragma once
// What the root frame does with each of its on-screen marks (system marks,
// tap feedback): step it every frame, draw it at the end of the frame and
// tell it the screen size.
// Stand-in: the system sub-frames work gives the marks their patterns and
// drawing; until then a mark keeps the screen size it was given and draws
// nothing.
namespace dravel::fw::frame {

class ScreenMark {
public:
    virtual ~ScreenMark() = default;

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
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

} // namespace dravel::fw::frame
