#pragma once

#include <cstdint>

namespace dravel::fw::time::ThreadUtil {

// Blocks the calling thread for `milliseconds` with 1 ms precision. The frame
// limiter and the log writer rely on that precision.
void sleepMilliseconds(std::uint32_t milliseconds);

} // namespace dravel::fw::time::ThreadUtil
