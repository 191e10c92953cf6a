#include "fw/frame/FrameTaskList.h"

#include <utility>

namespace dravel::fw::frame {

void FrameTaskList::add(FrameBase* frame, Task task)
{
    // An empty slot marks the task that is running (see run).
    if (task) {
        tasks_[frame].push_back(std::move(task));
    }
}

void FrameTaskList::run()
{
    // A task may queue or drop tasks while it runs, so the walk looks its
    // sub-frame up again after every call instead of holding iterators, and
    // the running task is moved out (keeping its own state) with an empty
    // slot left at the front in its place.
    std::vector<FrameBase*> frames;
    frames.reserve(tasks_.size());
    for (const auto& entry : tasks_) {
        frames.push_back(entry.first);
    }
    for (FrameBase* frame : frames) {
        for (;;) {
            auto found = tasks_.find(frame);
            if (found == tasks_.end()) {
                break;
            }
            if (found->second.empty()) {
                tasks_.erase(found);
                break;
            }
            Task task = std::move(found->second.front());
            found->second.front() = nullptr;
            const int result = task(frame);

            found = tasks_.find(frame);
            // No entry, or a new one whose front is not the empty slot: the
            // task's own queue was dropped while it ran.
            if (found == tasks_.end() || found->second.empty() || found->second.front()) {
                break;
            }
            if (result == 0) {
                found->second.front() = std::move(task);
                break;
            }
            found->second.erase(found->second.begin());
        }
    }
}

void FrameTaskList::remove(FrameBase* frame)
{
    tasks_.erase(frame);
}

std::size_t FrameTaskList::pendingCount(const FrameBase* frame) const
{
    const auto found = tasks_.find(frame);
    return found == tasks_.end() ? 0 : found->second.size();
}

} // namespace dravel::fw::frame
