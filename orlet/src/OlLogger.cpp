/*
 * Formats printf-style messages and hands each finished text to the registered sinks. The level
 * entries and printV both test the threshold, so a dropped message is never formatted. printV
 * measures the text, writes it to a stack or heap buffer and dispatches it on the calling thread.
 * With no sink registered the text is still formatted, then lost.
 */
#include "orlet/OlLogger.h"

#include <cstdio>
#include <cstdlib>

namespace orlet {
namespace {

constexpr int kStackBufferSize = 256;

} // namespace

bool OlSlotList::add(OlLogSink* sink)
{
    const std::int32_t count = count_.load(std::memory_order_relaxed);
    if (sink == nullptr || count >= kCapacity) {
        return false;
    }
    sink->addRef();
    sinks_[count] = sink;
    count_.store(count + 1, std::memory_order_release);
    return true;
}

void OlSlotList::clear()
{
    // The count falls to 0 before any reference is dropped, so a dispatch begun during a release
    // finds an empty list.
    const std::int32_t count = count_.exchange(0, std::memory_order_acq_rel);
    for (std::int32_t i = 0; i < count; ++i) {
        OlLogSink* sink = sinks_[i];
        sinks_[i] = nullptr;
        sink->release();
    }
}

void OlSlotList::dispatch(OlLogLevel level, const char* text) const
{
    const std::int32_t count = size();
    for (std::int32_t i = 0; i < count; ++i) {
        sinks_[i]->call(level, text);
    }
}

OlSlotList& OlLogger::getSlots()
{
    static OlSlotList slots;
    return slots;
}

void OlLogger::printV(OlLogLevel level, const char* format, va_list args)
{
    if (!isEnabled(level)) {
        return;
    }
    OlSlotList& slots = getSlots();

    va_list measure;
    // Measuring uses up its argument list, so it works on a copy and leaves `args` for the second
    // pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        return; // an invalid format has no text to hand on
    }

    char stackBuffer[kStackBufferSize];
    char* text = stackBuffer;
    // Two extra for the newline and the NUL: 254 characters need 256 bytes and stay on the stack,
    // 255 go to the heap.
    const std::size_t needed = static_cast<std::size_t>(length) + 2;
    // Long texts take the C heap, outside the counting allocator.
    if (needed > sizeof stackBuffer) {
        text = static_cast<char*>(std::malloc(needed));
        if (text == nullptr) {
            return;
        }
    }
    std::vsnprintf(text, needed, format, args);
    // Replaces the NUL that vsnprintf put here, hence the new one behind it.
    text[length] = '\n';
    text[length + 1] = '\0';

    slots.dispatch(level, text);

    if (text != stackBuffer) {
        std::free(text);
    }
}

#define OL_LOGGER_ENTRY(name, level)             \
    void OlLogger::name(const char* format, ...) \
    {                                            \
        if (!isEnabled(level)) {                 \
            return;                              \
        }                                        \
        va_list args;                            \
        va_start(args, format);                  \
        printV(level, format, args);             \
        va_end(args);                            \
    }

OL_LOGGER_ENTRY(debug, OlLogLevel::Debug)
OL_LOGGER_ENTRY(info, OlLogLevel::Info)
OL_LOGGER_ENTRY(warn, OlLogLevel::Warn)
OL_LOGGER_ENTRY(error, OlLogLevel::Error)
OL_LOGGER_ENTRY(critical, OlLogLevel::Critical)

#undef OL_LOGGER_ENTRY

} // namespace orlet
