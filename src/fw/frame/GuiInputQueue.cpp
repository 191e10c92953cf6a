/*
 * A mutex-guarded ring in which posting advances the tail and taking advances the head until the
 * two meet.
 */
#include "fw/frame/GuiInputQueue.h"

namespace dravel::fw::frame {

bool GuiInputQueue::post(const GuiInputEvent& event)
{
    std::lock_guard lock(mutex_);
    const int next = (tail_ + 1) % kCapacity;
    // One slot stays free because equal indices mean empty: head 0 and tail 7 give next 0, so the
    // post is refused.
    if (next == head_) {
        return false;
    }
    events_[tail_] = event;
    tail_ = next;
    return true;
}

std::vector<GuiInputEvent> GuiInputQueue::takeAll()
{
    std::lock_guard lock(mutex_);
    std::vector<GuiInputEvent> taken;
    for (; head_ != tail_; head_ = (head_ + 1) % kCapacity) {
        taken.push_back(events_[head_]);
    }
    return taken;
}

} // namespace dravel::fw::frame
