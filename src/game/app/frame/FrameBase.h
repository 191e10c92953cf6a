#pragma once
// The game's own frame: the root frame and every scene's sub-frame derive
// from it. A frame holds at most one child and drives it with the resumable
// runner below (create, initialise, update until it yields an exit code,
// after-update hook, terminate, delete), one call per update. All runner
// bookkeeping lives in the parent, so a frame runs one child at a time.
//
// The operations keep the order the frame interface gives them (the comment
// numbers), each with its base default.
#include <cstdint>
#include <functional>
#include <new>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"

namespace tvn::gui {
class GuiMenu;
}

namespace mirel::app::frame {

class FrameBase : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    // Makes the child of a runner; null when the allocation failed (the
    // runner tries again on its next call).
    using ChildFactory = std::function<FrameBase*()>;

    // Runner results beside 0 (working) and 1 (child done, exit code in
    // childResult()).
    static constexpr std::int32_t kRunQuit = -5;
    static constexpr std::int32_t kRunAfterQuit = -1;

    FrameBase();

    /* 0 */ virtual FrameBase* asStoryFrame() { return nullptr; }
    // Called until non-zero: >0 done, <0 error.
    /* 1 */ virtual std::int32_t onInitialize() = 0;
    // 0 keep running; >=1 finished with that exit code; <0 error.
    /* 2 */ virtual std::int32_t onUpdate(float dt) = 0;
    /* 3 */ virtual void onDraw() {}
    /* 4 */ virtual void onDrawBack() {}
    // Called until non-zero: >0 done, <0 error.
    /* 5 */ virtual std::int32_t onTerminate() = 0;
    // Called once by the parent's runner after the update loop ended.
    /* 6 */ virtual void onAfterUpdate(float dt);
    // Called on the parent when its child's initialisation completed.
    /* 7 */ virtual void onChildInitialized() {}
    // No frame overrides or calls it; it holds its place among the operations.
    /* 8 */ virtual void onReservedHook() {}
    // Input: true when the frame consumed the event. x[] and y[] hold
    // `count` pointer points; `kind` identifies the press.
    /* 9 */ virtual bool onAltTouchEnd(const std::int32_t* x, const std::int32_t* y, std::int32_t count,
                                       std::int32_t kind);
    /* 10 */ virtual bool onAltTouchBegin(const std::int32_t* x, const std::int32_t* y, std::int32_t count,
                                          std::int32_t kind);
    /* 11 */ virtual bool onTouchBegin(const std::int32_t* x, const std::int32_t* y, std::int32_t count,
                                       std::int32_t kind);
    /* 12 */ virtual bool onTouchEnd(const std::int32_t* x, const std::int32_t* y, std::int32_t count,
                                     std::int32_t kind);
    /* 13 */ virtual bool onTouchCancel(const std::int32_t* x, const std::int32_t* y, std::int32_t count);
    /* 14 */ virtual bool onTouchMove(const std::int32_t* x, const std::int32_t* y, std::int32_t count);
    /* 15 */ virtual bool onPointerMove(std::int32_t x, std::int32_t y, std::int32_t flags);
    /* 16 */ virtual bool onWheel(float delta);
    /* 17 */ virtual bool onSignalA() { return false; }
    /* 18 */ virtual bool onSignalB() { return false; }
    // Non-zero when this frame is ready for (has adapted to) the new area.
    /* 19 */ virtual std::int32_t onResizeBegin(std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y);
    /* 20 */ virtual std::int32_t onResizeEnd(std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y);
    // Passed on to the child unless a frame overrides them.
    /* 21 */ virtual void onHidEventA(std::int32_t p1, std::int32_t p2, std::int32_t p3);
    /* 22 */ virtual void onHidEventB(std::int32_t p1, std::int32_t p2, std::int32_t p3);
    /* 23 */ virtual ~FrameBase();

    FrameBase* parent() const { return parent_; }
    FrameBase* child() const { return child_; }
    std::int32_t childResult() const { return childResult_; }
    bool quitRequested() const { return quitRequested_; }
    // Set on the root when the game shuts down; the runners wind the chain
    // down from the leaf.
    void requestQuit() { quitRequested_ = true; }

    // One step of the runner: 0 while the child is made, run or torn down;
    // 1 once it was terminated and deleted (its exit code in childResult());
    // the child's negative initialisation or termination result; kRunQuit
    // once when this frame's own quit finished the teardown, then kRunAfterQuit.
    std::int32_t runSubFrame(float dt, const ChildFactory& make);
    template <class Child>
    std::int32_t runSubFrame(float dt)
    {
        return runSubFrame(dt, &makeChild<Child>);
    }

    // The runner's creation and initialisation on their own (the ending and
    // memory scenes): 0 while pending, 1 once the child is initialised (the
    // runner then goes on with its update), negative when its initialisation
    // failed (the child is deleted).
    std::int32_t createAndInitialize(const ChildFactory& make);
    template <class Child>
    std::int32_t createAndInitialize()
    {
        return createAndInitialize(&makeChild<Child>);
    }

    // Layouts by name through the game main frame's GUI manager: ".xml" is
    // appended to a name without any '.', a layout the manager holds already
    // is not loaded again, and a failed load is not listed. unloadMenu
    // unloads one layout and drops it from the list; unloadMenus unloads the
    // listed layouts last first and empties the list.
    void loadMenu(const char* name);
    void unloadMenu(const char* name);
    void unloadMenus();
    // Each held, so an entry stays valid even when the manager dropped it.
    const std::vector<orlet::dw::OlRefPtr<tvn::gui::GuiMenu>>& loadedMenus() const { return loadedMenus_; }

protected:
    // Deletes the running child at once, without its termination: for a
    // frame torn down while the services its child's layouts need still
    // exist.
    void deleteChild();

    template <class Child>
    static FrameBase* makeChild()
    {
        // Value-initialised: the frames the runner table makes "zeroed"
        // start with every field 0.
        return new (std::nothrow) Child();
    }

private:
    enum RunStep : std::int32_t {
        RUN_IDLE = 0,
        RUN_CREATE = 1,
        RUN_UPDATE = 2,
        RUN_AFTER_UPDATE = 3,
        RUN_AFTER_UPDATE_DONE = 4,
        RUN_TERMINATE = 5,
        RUN_FINISH = 6,
        RUN_QUIT = 7,
    };

    // Step 1: 0 pending, 1 done, negative on a failed initialisation.
    std::int32_t createStep(const ChildFactory& make);
    // Step 5: 0 pending, 1 done, negative on a failed termination.
    std::int32_t terminateStep();
    void propagateQuit();

    FrameBase* parent_ = nullptr;
    FrameBase* child_ = nullptr;
    std::int32_t runStep_ = RUN_IDLE;
    std::int32_t createStep_ = 0;
    std::int32_t termStep_ = 0;
    std::int32_t childResult_ = 0;
    bool quitRequested_ = false;
    std::vector<orlet::dw::OlRefPtr<tvn::gui::GuiMenu>> loadedMenus_;
};

} // namespace mirel::app::frame
