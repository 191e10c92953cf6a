#pragma once
// The engine's frame: a unit of the application's flow that is initialised,
// updated and drawn once per main-loop iteration and terminated, each step
// resumable over several calls. Frames form a chain (each holds at most one
// child); the root forwards draw, suspend, language, configuration and input
// notifications down it.
//
// Result convention: 0 = still working, positive = done, negative = error
// (passed upwards unchanged). onUpdate returns non-zero to end; that value is
// the frame's exit code.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orlet/OlMemory.h"

namespace dravel::fw::frame {

class FrameBase : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    FrameBase() = default;

    // The order of these operations is fixed: sub-frames of every kind
    // override them by position, and the reserved hooks keep it.
    virtual bool isPaused() { return paused_; }
    virtual int onInitialize() = 0;
    virtual void onStart() {}
    virtual int pollLeave(float /*dt*/) { return 1; }
    virtual int onUpdate(float dt) = 0;
    virtual void onDraw() {}
    virtual void onDrawBack() {}
    virtual int onTerminate() = 0;
    virtual void onUpdateEnded() {}
    virtual void reserved9() {}
    virtual void onChildStarted() {}
    virtual void reserved11() {}
    virtual int onResolutionChanging(int /*oldWidth*/, int /*oldHeight*/) { return 1; }
    virtual int onResolutionChanged(int /*newWidth*/, int /*newHeight*/) { return 1; }
    virtual void onTouchBegin(const float* /*xs*/, const float* /*ys*/, int /*count*/, bool& /*handled*/) {}
    virtual void onTouchEnd(const float* /*xs*/, const float* /*ys*/, int /*count*/, bool& /*handled*/) {}
    virtual void onTouchCancel(const float* /*xs*/, const float* /*ys*/, int /*count*/, bool& /*handled*/) {}
    virtual void onTouchMove(const float* /*xs*/, const float* /*ys*/, int /*count*/, bool& /*handled*/) {}
    virtual void onHidEvent5(int /*a*/, int /*b*/, int /*c*/, bool& /*handled*/) {}
    virtual void onWheel(float /*value*/, bool& /*handled*/) {}
    virtual void onHidEvent7(bool& /*handled*/) {}
    virtual void onHidEvent8(bool& /*handled*/) {}
    virtual void onKeyDown(int /*a*/, int /*b*/, bool& /*handled*/) {}
    virtual void onKeyUp(int /*a*/, int /*b*/, bool& /*handled*/) {}
    virtual void onCharacter(uint32_t /*codePoint*/, bool& /*handled*/) {}
    virtual void onSkipRequest(bool /*flag*/, bool& /*handled*/) {}
    virtual void reserved26() {}
    virtual void reserved27() {}
    virtual void reserved28() {}
    virtual void onInputEvent1(int /*value*/, bool& /*handled*/) {}
    // Unlike every other hook the default answers (true) and leaves `handled`.
    virtual void onInputEvent2(int /*a*/, int /*b*/, bool* answer, bool& /*handled*/) {
        if (answer != nullptr) {
            *answer = true;
        }
    }
    virtual void onInputEvent4(int /*value*/, bool& /*handled*/) {}
    virtual void onHidEvent12(int /*a*/, int /*b*/, int /*c*/, bool& /*handled*/) {}
    virtual void onHidEvent13(int /*a*/, int /*b*/, int /*c*/, bool& /*handled*/) {}
    virtual void onConfigReloaded() {}
    virtual void onLanguageChanged() {}
    virtual void onSuspend() {}
    virtual void onResume() {}
    virtual ~FrameBase() = default;

    // Makes a child frame; null when it cannot be made.
    using ChildFactory = std::function<FrameBase*()>;

    // Drives this frame's child through create, initialise, start, update,
    // leave and terminate, one step per call. 0 while the child runs; its
    // exit code (non-zero) once it has been deleted; a negative code when its
    // initialisation or termination failed (the child is then gone).
    int runChild(const ChildFactory& create, float dt);

    FrameBase* parent() const { return parent_; }
    FrameBase* child() const { return child_; }

    FrameBase* parent_ = nullptr;
    FrameBase* child_ = nullptr;
    int runState_ = 0;
    int createState_ = 0;
    int terminateState_ = 0;
    int exitCode_ = 0;
    bool started_ = false;
    bool terminating_ = false;
    bool exitRequested_ = false;
    bool paused_ = false;
    std::vector<std::string> loadedMenus_;

private:
    void dropChild();
    void resetRunner();
};

// Calls `visit` on every frame below `root`, from its child down.
void forEachBelow(FrameBase& root, const std::function<void(FrameBase&)>& visit);

// Input dispatch: calls `deliver` from the root's child down and stops at the
// first frame that sets `handled`. True when some frame handled the event.
bool dispatchInput(FrameBase& root, const std::function<void(FrameBase&, bool& handled)>& deliver);

} // namespace dravel::fw::frame
