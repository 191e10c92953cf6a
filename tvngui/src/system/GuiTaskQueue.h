#pragma once
// Hands work from any thread to the thread that owns the queue (the GUI
// thread, where the GL context lives). The texture loaders post their GL
// uploads here; the GUI system drains one queue per frame start and one at the
// end of its update.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tvn::gui {

class GuiTaskQueue {
public:
    using Task = std::function<void()>;

    // Set in every key drawn for a queued task, so a queued task's key is
    // never 0 (the key of a task that already ran on the owner thread).
    static constexpr int kQueuedKeyBit = 0x40000000;

    // The constructing thread owns the queue until another one drains it.
    GuiTaskQueue();
    // Queued tasks are dropped unrun.
    ~GuiTaskQueue() = default;
    GuiTaskQueue(const GuiTaskQueue&) = delete;
    GuiTaskQueue& operator=(const GuiTaskQueue&) = delete;

    // On the owner thread runs `task` at once and returns 0; from any other
    // thread queues it and returns its key (the first is 0x40000001). An
    // empty task is refused with an error line: 0, nothing queued.
    int post(Task task);
    // The calling thread becomes the owner; runs every task queued so far in
    // posting order, outside the lock, so tasks may post, cancel and query.
    void runPending();
    // False for key 0.
    bool isQueued(int key) const;
    bool hasPending() const;
    // Removes the queued task with `key`; an unknown key changes nothing.
    void cancel(int key);

private:
    struct Entry {
        int key;
        Task task;
    };

    mutable std::mutex mutex_;
    std::vector<Entry> tasks_;
    // Written by the draining thread without the lock, read by posters.
    std::atomic<std::thread::id> owner_;
    std::atomic<int> counter_{1};
};

} // namespace tvn::gui
