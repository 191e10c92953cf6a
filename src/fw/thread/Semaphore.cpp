/*
 * Counting semaphore whose count doubles as its state: -1 means closed, and then waits return at
 * once and posts do nothing.
 */
#include "dravel/fw/thread/Semaphore.h"

namespace dravel::fw::thread {

void Semaphore::wait()
{
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return count_ != 0; });
    // A closed semaphore also ends the wait, but its -1 must stay.
    if (count_ > 0) {
        --count_;
    }
}

void Semaphore::postIfOpen()
{
    {
        std::lock_guard lock(mutex_);
        if (count_ < 0) {
            return;
        }
        ++count_;
    }
    ready_.notify_one();
}

void Semaphore::close()
{
    {
        std::lock_guard lock(mutex_);
        count_ = -1;
    }
    ready_.notify_all();
}

void Semaphore::destroy()
{
    close();
}

bool Semaphore::isClosed() const
{
    std::lock_guard lock(mutex_);
    return count_ < 0;
}

} // namespace dravel::fw::thread
