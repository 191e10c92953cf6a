#pragma once
// Deferred per-sub-frame tasks of the root frame: work a sub-frame could not
// take at once (screen-size notifications before it is ready), retried each
// update in the order it was queued.
#include <cstddef>
#include <functional>
#include <map>
#include <vector>

namespace dravel::fw::frame {

class FrameBase;

class FrameTaskList {
public:
    // Called with its sub-frame; 0 keeps it queued, non-zero finishes it.
    using Task = std::function<int(FrameBase*)>;

    // Appends a task to the sub-frame's queue.
    void add(FrameBase* frame, Task task);
    // For each sub-frame (by address), runs its tasks front to back: a
    // finished task is removed and the next runs at once; one that answers 0
    // holds back the rest of that sub-frame's tasks until the next run.
    void run();
    // Drops every pending task of the sub-frame.
    void remove(FrameBase* frame);

    std::size_t pendingCount(const FrameBase* frame) const;
    bool empty() const { return tasks_.empty(); }

private:
    // Ordered by address; the transparent order lets const pointers look up.
    std::map<FrameBase*, std::vector<Task>, std::less<>> tasks_;
};

} // namespace dravel::fw::frame
