#include "fw/frame/logo/GlTaskQueue.h"

#include <algorithm>

namespace dravel::fw::frame::logo {

std::int64_t GlTaskQueue::post(Task task)
{
    std::lock_guard lock(mutex_);
    queued_.emplace_back(++lastId_, std::move(task));
    return lastId_;
}

void GlTaskQueue::run()
{
    for (;;) {
        Task task;
        {
            std::lock_guard lock(mutex_);
            if (queued_.empty()) {
                return;
            }
            task = std::move(queued_.front().second);
        }
        // Unlocked while it runs, so a task may post another; it counts as
        // done only once it has returned.
        task();
        std::lock_guard lock(mutex_);
        queued_.pop_front();
    }
}

bool GlTaskQueue::isDone(std::int64_t id) const
{
    std::lock_guard lock(mutex_);
    return std::none_of(queued_.begin(), queued_.end(), [id](const auto& entry) { return entry.first == id; });
}

bool GlTaskQueue::empty() const
{
    std::lock_guard lock(mutex_);
    return queued_.empty();
}

} // namespace dravel::fw::frame::logo
