/*
 * Passes task codes from pushing threads to a waiting worker, oldest first. Codes and posts are
 * counted separately under one mutex: each push adds a post and each wait uses one up, whether or
 * not a code goes with it.
 */
#include "TaskQueue.h"

namespace purchase::session {

bool TaskQueue::push(int code)
{
    std::lock_guard lock(mutex_);
    const bool stored = count_ < kSlots - 1;
    if (stored) {
        codes_[write_] = code;
        write_ = static_cast<std::uint16_t>((write_ + 1) % kSlots);
        ++count_;
    }
    ++posts_;
    posted_.notify_one();
    return stored;
}

bool TaskQueue::wait(int& code, std::atomic<bool>& busy)
{
    std::unique_lock lock(mutex_);
    posted_.wait(lock, [this] { return posts_ > 0; });
    --posts_;
    busy.store(true, std::memory_order_release);
    // Posts can outnumber codes: 16 pushes without a wait store 15 codes but leave 16 posts, so
    // the last wait returns false.
    if (count_ == 0) {
        return false;
    }
    code = codes_[read_];
    read_ = static_cast<std::uint16_t>((read_ + 1) % kSlots);
    --count_;
    return true;
}

int TaskQueue::count() const
{
    std::lock_guard lock(mutex_);
    return count_;
}

void TaskQueue::clear()
{
    std::lock_guard lock(mutex_);
    read_ = write_ = count_ = 0;
    // Left-over posts would wake a later worker for codes that are gone.
    posts_ = 0;
}

} // namespace purchase::session
