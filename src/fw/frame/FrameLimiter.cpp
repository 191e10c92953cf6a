#include "fw/frame/FrameLimiter.h"

#include <utility>

#include "dravel/fw/time/SteadyClock.h"
#include "dravel/fw/time/ThreadUtil.h"

namespace dravel::fw::frame {
namespace {

constexpr std::int64_t kMicrosecondsPerSecond = 1000000;

// Whole microseconds from `from` to `to`; 0 when the clock did not advance.
std::int64_t elapsedMicroseconds(std::int64_t from, std::int64_t to)
{
    return to > from ? (to - from) / 1000 : 0;
}

} // namespace

FrameLimiter::FrameLimiter() : FrameLimiter(&time::steadyNowNs, &time::ThreadUtil::sleepMicroseconds) {}

FrameLimiter::FrameLimiter(Clock clock, Sleeper sleeper) : clock_(std::move(clock)), sleeper_(std::move(sleeper)) {}

float FrameLimiter::limitFrameRate()
{
    const std::int64_t now = clock_();
    if (!started_) {
        started_ = true;
        lastTickNs_ = now;
    }
    const std::int64_t elapsed = elapsedMicroseconds(lastTickNs_, now);
    updateTime = static_cast<float>(static_cast<double>(elapsed) / kMicrosecondsPerSecond) - drawTime;
    if (targetFps != 0) {
        const std::int64_t slot = kMicrosecondsPerSecond / targetFps;
        if (elapsed < slot) {
            sleeper_(static_cast<std::uint32_t>(slot - elapsed));
        }
    }
    // Read again so that the sleep belongs to this frame, not the next one:
    // otherwise every other frame would find its time used up and not sleep.
    const std::int64_t end = clock_();
    frameTime = static_cast<float>(static_cast<double>(elapsedMicroseconds(lastTickNs_, end)) / kMicrosecondsPerSecond);
    lastTickNs_ = end;
    return frameTime;
}

} // namespace dravel::fw::frame
