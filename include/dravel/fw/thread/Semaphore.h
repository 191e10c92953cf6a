#pragma once
// A counting signal that can be closed: a thread that waits on it wakes when
// a post raises the count or when it is closed, which is how a stopping
// owner wakes its worker without a dummy post.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace dravel::fw::thread {

class Semaphore {
public:
    Semaphore() = default;
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Blocks until the count is not zero, then lowers a positive count by
    // one; returns at once when closed.
    void wait();
    // Raises the count by one and wakes one waiter, unless closed.
    void postIfOpen();
    // Marks the semaphore closed for good and wakes every waiter.
    void close();
    // The owner's release: closes it, so no waiter can be left behind.
    void destroy();

    bool isClosed() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    // Negative once closed.
    std::int32_t count_ = 0;
};

} // namespace dravel::fw::thread
