#pragma once
// The Flash-style runtime as the application sub-frame hosts it: one manager
// made at the first screen size, stepped every frame, handed the input the
// sub-frame receives and disposed when the sub-frame ends.
//
// Stand-in until the runtime's manager lands: it has no stage, display list
// or listeners, so no event is ever handled and the runtime never finishes.
// Every call it receives is kept as one line of text (`fl_manager::calls`),
// which is what the sub-frame's order is checked against.
#include <cstdint>
#include <string>
#include <vector>

namespace dravel::fw::frame::application {

class fl_manager_impl {
public:
    // Events dispatched to the stage: true when a listener marked one
    // handled (none does here).
    bool onMouseDown(int x, int y);
    bool onMouseUp(int x, int y);
    bool dispatchTouch(const char* type, std::int32_t touchId, int x, int y, bool cancelled);
    bool dispatchMouse(const char* type, int x, int y, bool buttonDown, std::int32_t wheelDelta);
    // The runtime's own prepared event of `type`, unchanged.
    bool dispatchPrepared(const char* type);
    bool dispatchKey(const char* type, int key, int modifiers);
    void onResize(int width, int height);
    void reloadConfiguration();

    // The per-frame steps, in the order the sub-frame calls them.
    void setFrameTime(float dt);
    void dispatchFrameEvent(const char* type);
    void updateTimers();
    void updateUrlLoaders();
    void updateSound();
    void dispatchMainJobs();
    void runMainThreadTasks();

    bool isDisposed() const { return false; }
    bool isFinished() const { return false; }
    // 0 while the runtime runs.
    int finishCode() const { return 0; }
    // Touch mode takes touch events; mouse mode (or touch mode that accepts
    // the mouse) takes mouse events.
    bool isTouchMode() const { return touchMode_; }
    bool acceptsMouse() const { return !touchMode_ || mouseInTouchMode_; }
    void setTouchMode(bool touch, bool acceptMouse)
    {
        touchMode_ = touch;
        mouseInTouchMode_ = acceptMouse;
    }

private:
    bool touchMode_ = false;
    bool mouseInTouchMode_ = false;
};

class fl_manager {
public:
    // The runtime's one manager; null while none exists.
    static fl_manager_impl* instance();
    static void createInstance(int width, int height);
    // 0 while disposing, 1 once the manager is gone (or there was none).
    static int onDisposeInstance();

    // The calls received since the last clear, oldest first.
    static const std::vector<std::string>& calls();
    static void clearCalls();
};

} // namespace dravel::fw::frame::application
