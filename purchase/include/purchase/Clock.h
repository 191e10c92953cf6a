#pragma once
// The server clock: the newest server time the library has heard, carried
// forward by the local monotonic clock, as a count of seconds since the
// library's epoch (1 July 2003, local time) that stamps the library's data.
#include <cstdint>
#include <functional>
#include <mutex>

namespace purchase {

// The monotonic clock in nanoseconds.
std::int64_t monotonicNanoseconds();

// Sleeps until the monotonic clock has advanced 10 ms.
void sleep10ms();

class Clock {
public:
    using MonotonicSource = std::function<std::int64_t()>;
    // Receives a formatted log text; its result is what log() returns.
    using LogSink = std::function<int(const char* text)>;

    explicit Clock(MonotonicSource source = monotonicNanoseconds);

    // Library start-up: the epoch becomes local 2003-07-01 00:00:00 and the
    // monotonic base "now". Forgets no server time already heard.
    void start();

    // Milliseconds since the monotonic base, truncated.
    std::int64_t elapsedMs() const;
    // Takes `seconds` when it is newer than the newest server time so far.
    void updateServerTime(std::int64_t seconds);
    // Carries the adjustment forward by the local time passed since the last
    // call; nothing until a server time has arrived.
    void advance();
    // Seconds since the epoch at the server's present time, as a 31-bit
    // count; 0 (and a log line) before any server time.
    std::uint32_t serverSeconds();

    void setLogSink(LogSink sink);
    void setLogEnabled(bool enabled);
    // Formats into 1024 bytes; the sink's result when logging reaches it,
    // else the formatted length.
    int log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::int64_t epoch() const;
    std::int64_t serverTime() const;
    std::int64_t adjustMs() const;

private:
    std::int64_t elapsedMsNoLock() const;

    MonotonicSource source_;
    mutable std::mutex mutex_; // guards every field below
    std::int64_t adjustMs_ = 0;
    std::int64_t serverTime_ = 0;
    std::int64_t lastLocalMs_ = 0;
    std::int64_t epoch_ = 0;
    std::int64_t baseNs_ = 0;
    LogSink logSink_;
    bool logEnabled_ = false;
};

} // namespace purchase
