#pragma once
// The runtime's queue of dispatches handed to the main thread: a worker
// never calls a listener, it posts the event with its target here, and the
// frame step dispatches what was posted before the run began. The runtime
// root embeds one per instance and makes it the live queue, the one the
// URL loader's jobs post to.
#include <atomic>
#include <list>
#include <mutex>

#include "dravel/flcore/FLEventDispatcher_impl.h"
#include "dravel/flcore/FLEvent_impl.h"
#include "dravel/flcore/fl_allocator.h"
#include "dravel/flcore/fl_shared_ptr_type.h"

namespace dravel::flcore {

class fl_main_thread_tasks {
public:
    fl_main_thread_tasks() = default;
    // Tasks still queued are dropped undispatched, their references
    // released.
    ~fl_main_thread_tasks() = default;
    fl_main_thread_tasks(const fl_main_thread_tasks&) = delete;
    fl_main_thread_tasks& operator=(const fl_main_thread_tasks&) = delete;

    // Any thread.
    void postMainThreadTask(fl_shared_ptr<fl::flash::events::FLEventDispatcher_impl> target,
                            fl_shared_ptr<fl::flash::events::FLEvent_impl> event);
    // Main thread: dispatches, in post order, every task posted before this
    // call; what its listeners post waits for the next run.
    void runMainThreadTasks();

    // The queue posts go to from threads that hold no queue of their own;
    // null while none is live.
    static fl_main_thread_tasks* live() { return live_.load(std::memory_order_acquire); }
    // Main thread, with no job posting meanwhile; null ends the live queue.
    static void setLive(fl_main_thread_tasks* queue) { live_.store(queue, std::memory_order_release); }

private:
    struct Task {
        fl_shared_ptr<fl::flash::events::FLEventDispatcher_impl> target;
        fl_shared_ptr<fl::flash::events::FLEvent_impl> event;
    };
    using TaskList = std::list<Task, fl_allocator<Task>>;

    // Main thread only.
    TaskList runningTasks_;
    TaskList pendingTasks_;
    // Guards the pending list alone, held for one append or one splice.
    std::mutex taskMutex_;

    static inline std::atomic<fl_main_thread_tasks*> live_{nullptr};
};

} // namespace dravel::flcore
