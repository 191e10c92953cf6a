#pragma once
// The monotonic clock every frame, job and window time stamp is read from.
#include <chrono>
#include <cstdint>

namespace dravel::fw::time {

// Nanoseconds of the steady clock.
inline int64_t steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace dravel::fw::time
