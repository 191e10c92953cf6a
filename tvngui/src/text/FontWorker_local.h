#pragma once
// One font worker of a GuiFontCreator: a thread that sleeps on a counting
// semaphore, renders every request queued to it when woken and hands the
// finished text images back to the GUI thread in one task.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "FontRequest.h"

namespace tvn::gui {

class GuiFontCreator;

class FontWorker {
public:
    // The creator renders the requests and owns `stopRequested`; both
    // outlive the worker.
    FontWorker(std::int32_t index, GuiFontCreator& creator, const std::atomic<bool>& stopRequested);
    // Joins a thread still running (the creator stops its workers first).
    ~FontWorker();
    FontWorker(const FontWorker&) = delete;
    FontWorker& operator=(const FontWorker&) = delete;

    void start();
    // Wakes the thread so that it sees the creator's stop request, then
    // joins it. Requests still queued stay unrendered.
    void join();

    void push(FontRequest request);
    // One more count on the semaphore; a wake with an empty queue does nothing.
    void wake();
    std::size_t queuedCount() const;
    // A request queued, or taken and not yet handed back.
    bool hasWork() const;

private:
    void run();
    void drain();

    std::int32_t index_;
    GuiFontCreator& creator_;
    const std::atomic<bool>& stopRequested_;
    std::mutex wakeMutex_;
    std::condition_variable wakeCondition_;
    std::int32_t wakeCount_ = 0;
    mutable std::mutex queueMutex_;
    std::deque<FontRequest> queue_;
    // Guarded by queueMutex_ and set as the queue is taken, so a look at
    // both never falls between them.
    bool rendering_ = false;
    std::unique_ptr<std::thread> thread_;
};

} // namespace tvn::gui
