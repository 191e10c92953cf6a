#pragma once
// The base library's logger: printf-style entries per level, one process-wide
// level threshold and the process-wide list of sinks that every log text is
// handed to (the engine's print path shares the same list).
#include <atomic>
#include <cstdarg>
#include <cstdint>

#include "orlet/OlSlot.h"

namespace orlet {

enum class OlLogLevel : std::int32_t {
    Debug = 100,
    Info = 200,
    Disp = 250, // a threshold value only; nothing logs at it
    Warn = 300,
    Error = 400,
    Critical = 800,
};

using OlLogSink = OlSlot<void (*)(OlLogLevel, const char*)>;
using OlLogSinkImpl = OlSlotImpl<void (*)(OlLogLevel, const char*)>;

// Up to four sinks, registered at start-up. Entries are published with a
// release store of the count, so a thread that is already logging sees either
// the old or the new list, never a half-written entry.
class OlSlotList {
public:
    static constexpr std::int32_t kCapacity = 4;

    constexpr OlSlotList() = default;
    ~OlSlotList() { clear(); }
    OlSlotList(const OlSlotList&) = delete;
    OlSlotList& operator=(const OlSlotList&) = delete;

    // Stores `sink` with one reference taken; false (nothing taken) when the
    // list is full or `sink` is null.
    bool add(OlLogSink* sink);
    // Drops every entry's reference and empties the list.
    void clear();

    std::int32_t size() const { return count_.load(std::memory_order_acquire); }

    // Calls every sink in list order.
    void dispatch(OlLogLevel level, const char* text) const;

private:
    OlLogSink* sinks_[kCapacity] = {};
    std::atomic<std::int32_t> count_{0};
};

class OlLogger {
public:
    static void debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void error(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void critical(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Drops the message when `level` is below the threshold (before any
    // formatting); otherwise hands the text plus one "\n" to every sink.
    static void printV(OlLogLevel level, const char* format, va_list args) __attribute__((format(printf, 2, 0)));

    // The process-wide sink list; created on first use, cleared at exit.
    static OlSlotList& getSlots();

    static std::int32_t getThreshold() { return threshold_.load(std::memory_order_relaxed); }
    static void setThreshold(std::int32_t threshold) { threshold_.store(threshold, std::memory_order_relaxed); }
    static bool isEnabled(OlLogLevel level) { return static_cast<std::int32_t>(level) >= getThreshold(); }

private:
    static inline std::atomic<std::int32_t> threshold_{100};
};

} // namespace orlet
