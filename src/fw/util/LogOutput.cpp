#include "dravel/fw/util/LogOutput.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "LogOutput_local.h"

namespace dravel::fw {
namespace {

// Typical messages fit here; only longer ones take the heap, so no thread
// ever needs a 64 KiB stack frame to log.
constexpr int kStackBufferSize = 1024;

debug::IConsoleOut* g_consoleOut = nullptr; // guarded by logMutex()

struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};

void removeTrailingLineFeed(char* text, int& length)
{
    if (length > 0 && text[length - 1] == '\n') {
        text[--length] = '\0';
    }
}

void dispatchLocked(const char* text, orlet::OlLogLevel level)
{
    orlet::OlLogger::getSlots().dispatch(level, text);
    printConsoleOutLocked(text);
}

} // namespace

void printConsoleOutLocked(const char* text)
{
    if (g_consoleOut != nullptr) {
        g_consoleOut->print(text);
    }
}

std::mutex& logMutex()
{
    static std::mutex mutex;
    return mutex;
}

void LogOutput::printV(const char* format, va_list args, orlet::OlLogLevel level)
{
    char stackBuffer[kStackBufferSize];
    va_list first;
    va_copy(first, args);
    const int measured = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, first);
    va_end(first);
    if (measured < 0) {
        return; // an invalid format has no text to hand on
    }

    char* text = stackBuffer;
    int length = measured < kMaxMessageLength ? measured : kMaxMessageLength;
    std::unique_ptr<char, FreeDeleter> heapText;
    if (length >= kStackBufferSize) {
        heapText.reset(static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1)));
        if (heapText) {
            text = heapText.get();
            std::vsnprintf(text, static_cast<std::size_t>(length) + 1, format, args);
        } else {
            length = kStackBufferSize - 1; // out of memory: hand on what fitted
        }
    }
    removeTrailingLineFeed(text, length);

    std::lock_guard lock(logMutex());
    dispatchLocked(text, level);
}

void LogOutput::setConsoleOut(debug::IConsoleOut* target)
{
    std::lock_guard lock(logMutex());
    g_consoleOut = target;
}

void debugPrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogOutput::printV(format, args, orlet::OlLogLevel::Debug);
    va_end(args);
}

} // namespace dravel::fw
