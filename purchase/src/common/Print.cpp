/*
 * Formats a message on the stack and writes it to standard output, unless the process-wide atomic
 * flag is set, which is tested before any formatting.
 */
#include "purchase/Print.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace purchase {

namespace {

constexpr std::size_t kPrintBufferSize = 1024;
std::atomic<bool> gQuiet{false};

} // namespace

void print(const char* format, ...)
{
    if (gQuiet.load(std::memory_order_relaxed)) {
        return;
    }
    char buffer[kPrintBufferSize];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    // Only a negative length stops the output; a text of 1024 characters or more is written cut to
    // 1023.
    if (length < 0) {
        return;
    }
    std::fputs(buffer, stdout);
}

void setQuiet(bool quiet)
{
    gQuiet.store(quiet, std::memory_order_relaxed);
}

bool isQuiet()
{
    return gQuiet.load(std::memory_order_relaxed);
}

} // namespace purchase
