#pragma once
// Paces the main loop to a chosen frame rate after the buffers are swapped.
// With no target (0) it only measures: the swap interval paces the loop.
#include <cstdint>
#include <functional>

namespace dravel::fw::frame {

class FrameLimiter {
public:
    // Monotonic time in nanoseconds.
    using Clock = std::function<std::int64_t()>;
    using Sleeper = std::function<void(std::uint32_t milliseconds)>;

    // The steady clock and the time library's millisecond sleep.
    FrameLimiter();
    FrameLimiter(Clock clock, Sleeper sleeper);

    // Sleeps out the rest of the target frame time in whole milliseconds (the
    // sub-millisecond remainder is not waited for) and returns the time since
    // the previous call, in seconds. The first call starts the measurement.
    float limitFrameRate();

    int targetFps = 0;       // 0: no limit
    float drawTime = 0.0f;   // set by the main loop before each call, seconds
    float updateTime = 0.0f; // time of the frame outside drawing, seconds
    float frameTime = 0.0f;  // the last result

private:
    Clock clock_;
    Sleeper sleeper_;
    bool started_ = false;
    std::int64_t lastTickNs_ = 0;
};

} // namespace dravel::fw::frame
