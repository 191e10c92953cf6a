#pragma once
// The runtime root: the one object through which the engine reaches the
// Flash-style runtime. Its instance owns the stage, the timer, URL-loader and
// sound managers, the reusable frame and input events and the main-thread
// task queue; creating it runs the runtime's whole start-up and destroying it
// the whole shut-down, each in a fixed order of trace lines. The engine's
// application sub-frame is its only host: it creates the runtime at its
// first size, feeds it input, runs its frame and render steps and disposes
// it step by step (dravel/fw/frame/FlRuntime.h). Main thread only,
// except postMainThreadTask.
#include <cstdint>
#include <memory>

#include "dravel/flcore/FLEvent_impl.h"
#include "dravel/flcore/FLKeyboardEvent_impl.h"
#include "dravel/flcore/FLMouseEvent_impl.h"
#include "dravel/flcore/FLStage_impl.h"
#include "dravel/flcore/FLTouchEvent_impl.h"
#include "dravel/flcore/fl_main_thread_tasks.h"
#include "dravel/flcore/fl_object.h"
#include "dravel/flcore/fl_shared_ptr_type.h"

namespace dravel::fw::thread {
class JobManager;
} // namespace dravel::fw::thread

namespace dravel::flcore {

class fl_timer_manager_impl;
class fl_url_loader_manager_impl;
class fl_sound_manager_impl;

class fl_manager_impl : public fl_unique_base, public fl_object {
public:
    // The whole start-up, for a stage of this size.
    fl_manager_impl(std::int32_t width, std::int32_t height);
    // The whole shut-down.
    ~fl_manager_impl() override;
    fl_manager_impl(const fl_manager_impl&) = delete;
    fl_manager_impl& operator=(const fl_manager_impl&) = delete;
    const std::type_info& getTypeInfo() const override { return typeid(fl_manager_impl); }

    // The frame step: the enter-frame broadcast, timers, URL loads, sounds,
    // the background jobs' main-thread step and the posted tasks; the exit
    // code.
    std::int32_t runFrame();
    // After the host has drawn: the render broadcast.
    void broadcastRender();
    // A zero side is ignored; otherwise the stage takes the size and hears
    // "resize" with its old size.
    void onResize(std::int32_t width, std::int32_t height);

    // Any thread: the event reaches its target at the next frame step.
    void postMainThreadTask(fl_shared_ptr<fl::flash::events::FLEventDispatcher_impl> target,
                            fl_shared_ptr<fl::flash::events::FLEvent_impl> event);
    void runMainThreadTasks();

    // Input in window pixels, dispatched at the stage; `handled` becomes
    // true when a listener stopped the event's propagation, and is never
    // cleared here.
    void onMouseDown(std::int32_t x, std::int32_t y, bool* handled);
    void onMouseUp(std::int32_t x, std::int32_t y, bool* handled);
    void onMouseMove(std::int32_t x, std::int32_t y, std::int32_t buttons, bool* handled);
    void onMouseWheel(float delta, bool* handled);
    void onMouseLeave(bool* handled);
    void onTouchMove(std::int32_t x, std::int32_t y, bool* handled);
    void onTouchCancel(std::int32_t x, std::int32_t y, bool* handled);
    void onKeyDown(std::int32_t key, std::int32_t modifiers, bool* handled);
    void onKeyUp(std::int32_t key, std::int32_t modifiers, bool* handled);

    const fl_shared_ptr<fl::flash::display::FLStage_impl>& stage() const { return stage_; }
    fl_timer_manager_impl* timerManager() const { return timerManager_.get(); }
    fl_url_loader_manager_impl* urlLoaderManager() const { return urlLoaderManager_.get(); }
    fl_sound_manager_impl* soundManager() const { return soundManager_.get(); }
    std::int32_t exitCode() const { return exitCode_; }

private:
    // Dispatches at the stage and reports a stopped propagation.
    void dispatchInput(const fl_shared_ptr<fl::flash::events::FLEvent_impl>& event, bool* handled);

    fl_shared_ptr<fl::flash::display::FLStage_impl> stage_;
    fl_shared_ptr<fl::flash::events::FLEvent_impl> enterFrameEvent_;
    fl_shared_ptr<fl::flash::events::FLEvent_impl> renderEvent_;
    fl_main_thread_tasks tasks_;
    std::unique_ptr<fl_timer_manager_impl> timerManager_;
    std::unique_ptr<fl_url_loader_manager_impl> urlLoaderManager_;
    std::unique_ptr<fl_sound_manager_impl> soundManager_;
    std::int32_t exitCode_ = 0;
    fl_shared_ptr<fl::flash::events::FLTouchEvent_impl> touchBeginEvent_;
    fl_shared_ptr<fl::flash::events::FLTouchEvent_impl> touchEndEvent_;
    fl_shared_ptr<fl::flash::events::FLTouchEvent_impl> touchMoveEvent_;
    fl_shared_ptr<fl::flash::events::FLMouseEvent_impl> mouseDownEvent_;
    fl_shared_ptr<fl::flash::events::FLMouseEvent_impl> mouseUpEvent_;
    fl_shared_ptr<fl::flash::events::FLMouseEvent_impl> mouseMoveEvent_;
    fl_shared_ptr<fl::flash::events::FLMouseEvent_impl> mouseWheelEvent_;
    fl_shared_ptr<fl::flash::events::FLEvent_impl> mouseLeaveEvent_;
    fl_shared_ptr<fl::flash::events::FLKeyboardEvent_impl> keyDownEvent_;
    fl_shared_ptr<fl::flash::events::FLKeyboardEvent_impl> keyUpEvent_;
};

class fl_manager {
public:
    enum class InstanceStatus : std::int32_t { NOT_INSTANCED = 0, INSTANCING = 1, INSTANCED = 2, DISPOSING = 3 };

    // 1 once the runtime is ready, 0 while its stage or a manager is still
    // missing (call again), -1 while it is being disposed.
    static std::int32_t createInstance(std::int32_t width, std::int32_t height);
    // Resumable: 1 once the runtime is gone (or there was none), 0 while its
    // timers, loads or sounds still run, -1 while it is being created.
    static std::int32_t onDisposeInstance();

    // Null while no runtime exists.
    static fl_manager_impl* instance() { return instance_.get(); }
    static InstanceStatus instanceStatus() { return instanceStatus_; }
    // The input settings every start-up sets: touch input off, touch mapped
    // to the mouse.
    static bool touchInput();
    static bool touchMappedToMouse();

private:
    // The first disposal step: trace, then stop timers, loads and sounds.
    static void dispose();

    static inline std::unique_ptr<fl_manager_impl> instance_;
    static inline InstanceStatus instanceStatus_ = InstanceStatus::NOT_INSTANCED;

    friend class fl_manager_impl;
    static inline fw::thread::JobManager* sBgJobMan = nullptr;
};

} // namespace dravel::flcore
