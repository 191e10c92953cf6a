/*
 * A mutex-guarded first-in, first-out queue: requests join at the back and leave singly from the
 * front, with no limit on how many wait.
 */
#include "fw/frame/HiScoreEventQueue.h"

#include <utility>

namespace dravel::fw::frame {

void HiScoreRequestQueue::push(HiScoreRequest request)
{
    std::lock_guard lock(requestMutex_);
    requestQueue_.push_back(std::move(request));
}

std::optional<HiScoreRequest> HiScoreRequestQueue::popOldest()
{
    std::lock_guard lock(requestMutex_);
    if (requestQueue_.empty()) {
        return std::nullopt;
    }
    // Moved out first, because pop_front destroys the element.
    HiScoreRequest oldest = std::move(requestQueue_.front());
    requestQueue_.pop_front();
    return oldest;
}

} // namespace dravel::fw::frame
