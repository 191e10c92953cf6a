/*
 * Keeps a server time running between updates, using a monotonic source for local progress.
 * updateServerTime() sets a new reference, advance() adds the local milliseconds passed since the
 * previous call, and serverSeconds() combines both into seconds since the local epoch. start() has
 * to come first, because it sets that epoch and the base of the elapsed time. One mutex guards the
 * shared fields.
 */
#include "purchase/Clock.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace purchase {

namespace {

constexpr std::int64_t kNanosecondsPerMillisecond = 1000 * 1000;
constexpr std::size_t kClockLogBufferSize = 1024;
// The top bit of the 32-bit count stays clear so that readers may take it as
// a signed number.
constexpr std::uint32_t kSecondsMask = 0x7FFFFFFFu;

// Local calendar time of 1 July 2003 00:00:00; the system decides whether
// summer time applies.
std::int64_t localEpoch()
{
    std::tm calendar{};
    calendar.tm_year = 2003 - 1900;
    calendar.tm_mon = 7 - 1;
    calendar.tm_mday = 1;
    calendar.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&calendar));
}

} // namespace

Clock::Clock(MonotonicSource source) : source_(std::move(source)) {}

void Clock::start()
{
    // Both values are taken before the lock, so neither mktime nor the source runs while other
    // threads wait.
    const std::int64_t epoch = localEpoch();
    const std::int64_t now = source_();
    std::lock_guard lock(mutex_);
    epoch_ = epoch;
    baseNs_ = now;
}

// The caller must hold mutex_, since start() may replace baseNs_ at any moment.
std::int64_t Clock::elapsedMsNoLock() const
{
    return (source_() - baseNs_) / kNanosecondsPerMillisecond;
}

std::int64_t Clock::elapsedMs() const
{
    std::lock_guard lock(mutex_);
    return elapsedMsNoLock();
}

void Clock::updateServerTime(std::int64_t seconds)
{
    std::lock_guard lock(mutex_);
    // An equal or older time is ignored, so a late answer can't set the clock back or discard the
    // collected adjustment.
    if (seconds <= serverTime_) {
        return;
    }
    serverTime_ = seconds;
    lastLocalMs_ = elapsedMsNoLock();
    adjustMs_ = 0;
}

void Clock::advance()
{
    std::lock_guard lock(mutex_);
    if (serverTime_ == 0) {
        return;
    }
    const std::int64_t now = elapsedMsNoLock();
    // After a new start() the elapsed time may be smaller than lastLocalMs_: with 5000 stored and
    // 200 now, nothing is added and counting goes on from 200.
    if (lastLocalMs_ < now) {
        adjustMs_ += now - lastLocalMs_;
    }
    lastLocalMs_ = now;
}

std::uint32_t Clock::serverSeconds()
{
    std::unique_lock lock(mutex_);
    if (serverTime_ == 0) {
        // log() locks mutex_ itself, so it must be free before the call.
        lock.unlock();
        log("can't get localtime!\n");
        return 0;
    }
    // Milliseconds are added before dividing, so parts of a second count once they add up: 100 s
    // past the epoch with 2500 ms gives 102500 / 1000 = 102.
    const std::int64_t seconds = ((serverTime_ - epoch_) * 1000 + adjustMs_) / 1000;
    return static_cast<std::uint32_t>(seconds) & kSecondsMask;
}

void Clock::setLogSink(LogSink sink)
{
    std::lock_guard lock(mutex_);
    logSink_ = std::move(sink);
}

void Clock::setLogEnabled(bool enabled)
{
    std::lock_guard lock(mutex_);
    logEnabled_ = enabled;
}

int Clock::log(const char* format, ...)
{
    char buffer[kClockLogBufferSize];
    va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut to 1023 bytes, yet the returned length counts the whole text.
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);

    LogSink sink;
    {
        std::lock_guard lock(mutex_);
        if (logEnabled_) {
            // The sink is copied under the lock and called after it, so it may call this clock
            // again.
            sink = logSink_;
        }
    }
    return sink ? sink(buffer) : length;
}

std::int64_t Clock::epoch() const
{
    std::lock_guard lock(mutex_);
    return epoch_;
}

std::int64_t Clock::serverTime() const
{
    std::lock_guard lock(mutex_);
    return serverTime_;
}

std::int64_t Clock::adjustMs() const
{
    std::lock_guard lock(mutex_);
    return adjustMs_;
}

} // namespace purchase
