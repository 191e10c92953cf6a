#pragma once
// Paces the main loop to a chosen frame rate after the buffers are swapped,
// whether or not the display's vertical sync paces the swap too. With no
// target (0) it only measures.
#include <cstdint>
#include <functional>

namespace dravel::fw::frame {

class FrameLimiter {
public:
    // Monotonic time in nanoseconds.
    using Clock = std::function<std::int64_t()>;
    using Sleeper = std::function<void(std::uint32_t microseconds)>;

    // The steady clock and the time library's microsecond sleep.
    FrameLimiter();
    FrameLimiter(Clock clock, Sleeper sleeper);

    // Sleeps out the rest of the target frame time, to the microsecond (whole
    // milliseconds would leave up to 1 ms of each frame unwaited and let a 60
    // a second limit run at 62), and returns the time since the previous
    // call, in seconds. The first call starts the measurement.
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
