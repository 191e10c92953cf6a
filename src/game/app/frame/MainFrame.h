#pragma once
// The game's root frame.
// Stand-in: the game frames work replaces this with the scene flow (boot
// checks, title, story, galleries ...). What is here is what the application
// object relies on: construction with the screen size, the frame steps, the
// resize, the end-of-frame pass and the exit request that ends its update.
#include <cstdint>

namespace mirel::app::frame {

class MainFrame {
public:
    MainFrame(int screenWidth, int screenHeight);
    virtual ~MainFrame() = default;
    MainFrame(const MainFrame&) = delete;
    MainFrame& operator=(const MainFrame&) = delete;

    virtual int onInitialize();
    // Non-zero once an exit has been requested.
    virtual int onUpdate(float dt);
    // Fills the screen with the title colour until the scenes draw.
    virtual void onDraw();
    virtual void onDrawBack() {}
    virtual int onTerminate();
    void onResize(int width, int height);
    void onEndFrame();

    void requestExit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t updateCount() const { return updateCount_; }
    uint32_t endFrameCount() const { return endFrameCount_; }

private:
    int width_;
    int height_;
    bool exitRequested_ = false;
    uint32_t updateCount_ = 0;
    uint32_t endFrameCount_ = 0;
};

} // namespace mirel::app::frame
