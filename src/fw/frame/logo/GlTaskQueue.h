#pragma once
// Work that must run on the GL thread, posted from any thread and known by
// id: the boot logo's loader thread posts its texture uploads here, the
// end-of-frame pass runs them, and the main thread only asks whether an id
// has run.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace dravel::fw::frame::logo {

class GlTaskQueue {
public:
    using Task = std::function<void()>;

    // Any thread; the id is above 0.
    std::int64_t post(Task task);
    // GL thread: runs every task queued so far, in order.
    void run();
    // True once the task `id` has run (or was never queued).
    bool isDone(std::int64_t id) const;
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::pair<std::int64_t, Task>> queued_;
    std::int64_t lastId_ = 0;
};

} // namespace dravel::fw::frame::logo
