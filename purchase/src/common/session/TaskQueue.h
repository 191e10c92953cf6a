#pragma once
// The worker's queue: a circular queue of 16 task codes (one slot stays free,
// so at most 15 wait) beside a counting semaphore whose mutex also guards the
// queue, so the main thread's push and the worker's pop never interleave.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace purchase::session {

class TaskQueue {
public:
    static constexpr int kSlots = 16;

    // Stores `code` unless 15 codes wait, and posts the semaphore either way
    // (a dropped task still wakes the worker). Whether it was stored.
    bool push(int code);
    // Waits for a post and takes it; `busy` is set under the same lock. Then
    // takes the oldest waiting code into `code`: false when none waits.
    bool wait(int& code, std::atomic<bool>& busy);
    // Codes waiting.
    int count() const;
    // Forgets every code and post.
    void clear();

private:
    mutable std::mutex mutex_; // guards everything below
    std::condition_variable posted_;
    int posts_ = 0;
    std::uint16_t read_ = 0;
    std::uint16_t write_ = 0;
    std::uint16_t count_ = 0;
    std::array<std::int32_t, kSlots> codes_{};
};

} // namespace purchase::session
