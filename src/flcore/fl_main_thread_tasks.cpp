#include "dravel/flcore/fl_main_thread_tasks.h"

#include <utility>

namespace dravel::flcore {

void fl_main_thread_tasks::postMainThreadTask(fl_shared_ptr<fl::flash::events::FLEventDispatcher_impl> target,
                                              fl_shared_ptr<fl::flash::events::FLEvent_impl> event)
{
    // The node is made outside the lock; only linking it in holds it.
    TaskList posted;
    posted.push_back({std::move(target), std::move(event)});
    const std::lock_guard hold(taskMutex_);
    pendingTasks_.splice(pendingTasks_.end(), posted);
}

void fl_main_thread_tasks::runMainThreadTasks()
{
    {
        const std::lock_guard hold(taskMutex_);
        runningTasks_.splice(runningTasks_.end(), pendingTasks_);
    }
    while (!runningTasks_.empty()) {
        // Taken off before its dispatch, so that a listener that throws
        // leaves the rest for the next run instead of repeating this one.
        TaskList current;
        current.splice(current.end(), runningTasks_, runningTasks_.begin());
        const Task& task = current.front();
        task.target->dispatchEvent(task.event);
    }
}

} // namespace dravel::flcore
