#pragma once
// The engine's root frame as the host sees it.
//
// Stand-in: the engine root-frame work replaces this class's body with the
// real root frame (start-up steps, boot state machine, timed shutdown). What
// is here is what the window, the main loop and the game application object
// use: the flags and fields they read and write, the input callbacks, the
// twelve input signals, and an update that runs the application sub-frame
// (which hosts the game) until the game quits or the window is closed.
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "dravel/fw/frame/FrameBase.h"
#include "dravel/fw/frame/InputSignal.h"
#include "dravel/fw/input/GamePad.h"

namespace dravel::fw::frame {

class MainFrame : public FrameBase {
public:
    // Called as the constructor's last act; fills the framebuffer size.
    using CreateWindowCallback = std::function<void(MainFrame&, int& width, int& height)>;
    using KeyInjection = std::function<void(int action, int key, int modifiers)>;
    using ChildFactory = FrameBase::ChildFactory;

    explicit MainFrame(const CreateWindowCallback& createWindow);
    ~MainFrame() override;

    int onInitialize() override;
    int onUpdate(float dt) override;
    void onDraw() override;
    void onDrawBack() override;
    int onTerminate() override;
    void onSuspend() override;
    void onResume() override;

    void onEndFrame();
    void onResolutionUpdated(int width, int height);
    // The swap interval alone paces the loop until the root frame's fixed
    // frame-rate modes exist.
    void frameLimiter() {}

    void onMouseButton(int button, bool pressed);
    void onCursorMove(int x, int y);
    void onWheel(float value);
    void onKey(int action, int key, int modifiers);

    void setCommandLine(int argc, char** argv);
    bool isInputBlocked() const { return (inputBlocked_ || inputLockCount_ > 0) && inputPassMask_ == 0; }

    // The game's screen rectangle size. Stands in for the game engine's
    // screen rectangle until the game-engine plug-in exists.
    int gameScreenWidth() const { return screenWidth_; }
    int gameScreenHeight() const { return screenHeight_; }

    // The sub-frame that hosts the game; tests replace it.
    void setApplicationFactory(ChildFactory factory) { applicationFactory_ = std::move(factory); }

    bool vsync_ = true;
    bool guiReady_ = false;
    bool guiDrawSections_ = true;
    bool pointerInside_ = false;
    bool debugMode_ = false;
    bool initialized_ = false;
    bool inputBlocked_ = false;
    bool cursorInWindow_ = true;
    int inputLockCount_ = 0;
    int inputPassMask_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    float idleBase_ = 0.0f;
    float idleTime_ = 0.0f;
    float drawTime_ = 0.0f;
    int64_t drawStartNs_ = 0;
    uint32_t frameCounter_ = 0;
    std::vector<std::string> commandLine_;
    // The main loop's deferred tasks: true when finished.
    std::list<std::function<bool()>> mainLoopTasks_;
    KeyInjection keyInjection_;
    InputSignals signals_;
    input::PadInput padInput_;

    // Latest pointer and key input, kept until the input system takes it.
    int cursorX_ = 0;
    int cursorY_ = 0;
    uint32_t mouseButtons_ = 0;
    float wheelTotal_ = 0.0f;
    int lastKey_ = -1;
    int lastKeyAction_ = -1;

private:
    ChildFactory applicationFactory_;
};

// The process's one root frame; null when none exists.
MainFrame* mainFrameInstance();
void setMainFrameInstance(MainFrame* frame);

} // namespace dravel::fw::frame
