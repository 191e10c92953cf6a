#pragma once
// A counting semaphore over a mutex and a condition variable: post adds one
// and wakes one waiter; wait blocks while the count is 0, then takes one.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace mirel::app::loader {

class Semaphore {
public:
    void post()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++count_;
        }
        wake_.notify_one();
    }

    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return count_ > 0; });
        --count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::int64_t count_ = 0;
};

} // namespace mirel::app::loader
