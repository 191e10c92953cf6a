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

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"

namespace tvn::gui {
class GuiMenu;
} // namespace tvn::gui

namespace dravel::fw::frame {

class FrameBase : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    FrameBase();

    virtual bool isPaused() { return paused_; }
    virtual int onInitialize() = 0;
    virtual void onStart() {}
    virtual int pollLeave(float /*dt*/) { return 1; }
    virtual int onUpdate(float dt) = 0;
    virtual void onDraw() {}
    virtual void onDrawBack() {}
    virtual int onTerminate() = 0;
    virtual void onUpdateEnded() {}
    virtual void onChildStarted() {}
    virtual int onResolutionChanging(int /*oldWidth*/, int /*oldHeight*/) { return 1; }
    virtual int onResolutionChanged(int /*newWidth*/, int /*newHeight*/) { return 1; }
    // Input hooks, called from the root's child down until one sets `handled`.
    // Touch coordinates are window pixels, one entry per point.
    virtual void onTouchBegin(const int* /*xs*/, const int* /*ys*/, int /*count*/, bool& /*handled*/) {}
    virtual void onTouchEnd(const int* /*xs*/, const int* /*ys*/, int /*count*/, bool& /*handled*/) {}
    virtual void onTouchCancel(const int* /*xs*/, const int* /*ys*/, int /*count*/, bool& /*handled*/) {}
    virtual void onTouchMove(const int* /*xs*/, const int* /*ys*/, int /*count*/, bool& /*handled*/) {}
    virtual void onCursorMove(int /*x*/, int /*y*/, int /*buttons*/, bool& /*handled*/) {}
    virtual void onScroll(double /*delta*/, bool& /*handled*/) {}
    virtual void onCursorEnter(bool& /*handled*/) {}
    virtual void onCursorLeave(bool& /*handled*/) {}
    virtual void onKeyDown(int /*key*/, int /*modifiers*/, bool& /*handled*/) {}
    virtual void onKeyUp(int /*key*/, int /*modifiers*/, bool& /*handled*/) {}
    virtual void onChar(unsigned /*character*/, bool& /*handled*/) {}
    // A frame that can be skipped (the logo) takes the request when flag is set.
    virtual void onSkipRequest(bool /*flag*/, bool& /*handled*/) {}
    // Pad masks of one pad update: held, newly pressed, released, repeated.
    virtual void onPadOn(unsigned /*mask*/, bool& /*handled*/) {}
    virtual void onPadTrigger(unsigned /*mask*/, bool& /*handled*/) {}
    virtual void onPadRelease(unsigned /*mask*/, bool& /*handled*/) {}
    virtual void onPadRepeat(unsigned /*mask*/, bool& /*handled*/) {}
    virtual void onInputNotify(int /*value*/, bool& /*handled*/) {}
    // Unlike every other hook the default answers (accepts the new hold) and
    // leaves `handled`, so the request reaches every frame of the chain.
    virtual void onPadHoldChangeRequest(int /*currentHold*/, int /*requestedHold*/, bool* accept, bool& /*handled*/)
    {
        if (accept != nullptr) {
            *accept = true;
        }
    }
    virtual void onPadHoldChanged(int /*newHold*/, bool& /*handled*/) {}
    virtual void onMiddleDown(const int* /*xs*/, const int* /*ys*/, int /*count*/, bool& /*handled*/) {}
    virtual void onMiddleUp(const int* /*xs*/, const int* /*ys*/, int /*count*/, bool& /*handled*/) {}
    virtual void onConfigReloaded() {}
    virtual void onLanguageChanged() {}
    virtual void onSuspend() {}
    virtual void onResume() {}
    virtual ~FrameBase();

    // Allocates and constructs a sub-frame through the counting allocator
    // (nothrow form); null when the allocation failed.
    using SubFrameCreator = std::function<FrameBase*()>;

    // The framework's cancellation code: what a runner returns when its frame
    // was asked to terminate while the sub-frame ran.
    static constexpr int kCancelled = -11304;

    // Sub-frame runner: creates this frame's child, drives it through
    // initialise, start, update, wind-down and terminate and deletes it, one
    // step per call, never blocking. 0 while the child exists; once it is
    // gone kCancelled when this frame was asked to terminate, else the
    // child's non-zero exit code, else 1. A negative initialisation or
    // termination result is returned at once.
    int runSubFrame(const SubFrameCreator& create, double dt);
    // Creator: 0 while working (a failed allocation is retried on the next
    // call), 1 when the child is created and initialised, the negative
    // initialisation result after deleting the half-made child.
    int createSubFrame(const SubFrameCreator& create);
    // Destroyer: 0 while working, 1 when the child is terminated and deleted
    // (or there was none), the negative termination result with the child
    // left in place.
    int destroySubFrame();

    FrameBase* parent() const { return parent_; }
    FrameBase* child() const { return child_; }

    // The system GUI of the engine sub-frames, through the root frame's GUI
    // manager; each does nothing while the root has none (FrameBase_systemGui.cpp).
    // Set-up: long names hashed, the manager's stored value kept in
    // savedGuiValue_ and cleared, the root set to the data directory's
    // "/.dravel/gui" at the view service's viewport size.
    void setupSystemGui();
    // Loads each layout NAME + ".xml" in order; those that load are listed,
    // a name that fails is left out.
    void loadMenus(const char* const* names, int count);
    // Unloads the listed layouts, last loaded first, and empties the list.
    void unloadMenus();
    // The screen effects' cover, at once: lifted at the end of a sub-frame's
    // start, raised at the start of its end. Nothing before the effects exist.
    static void uncoverScreen();
    static void coverScreen();

    FrameBase* parent_ = nullptr;
    FrameBase* child_ = nullptr;
    // Steps of this frame's runner, creator and destroyer. Every runner of a
    // frame shares them, so only one runner may be in progress at a time.
    int runState_ = 0;
    int createState_ = 0;
    int terminateState_ = 0;
    // The child's finishing value, kept between steps (a requester of an
    // exit may store one beforehand).
    int exitCode_ = 0;
    // One-shot flags on a child, consumed by the root's update.
    bool started_ = false;
    bool terminating_ = false;
    // Terminate requested: on the root it asks the hosted chain to end; on a
    // sub-frame it asks that sub-frame to end.
    bool exitRequested_ = false;
    bool paused_ = false;
    std::vector<orlet::dw::OlRefPtr<tvn::gui::GuiMenu>> loadedMenus_;
    std::int32_t savedGuiValue_ = 0;
};

// Calls `visit` on every frame below `root`, from its child down.
void forEachBelow(FrameBase& root, const std::function<void(FrameBase&)>& visit);

// Input dispatch: calls `deliver` from the root's child down and stops at the
// first frame that sets `handled`. True when some frame handled the event.
bool dispatchInput(FrameBase& root, const std::function<void(FrameBase&, bool& handled)>& deliver);

} // namespace dravel::fw::frame
