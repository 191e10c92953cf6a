#pragma once

#include <cstdint>

namespace dravel::fw::time::ThreadUtil {

// Blocks the calling thread for `milliseconds` with 1 ms precision. The log
// writer relies on that precision.
void sleepMilliseconds(std::uint32_t milliseconds);

// Blocks the calling thread for `microseconds`: the frame limiter waits out
// the whole rest of a frame, so a 60 Hz limit does not drift faster.
void sleepMicroseconds(std::uint32_t microseconds);

} // namespace dravel::fw::time::ThreadUtil
