#include <cstdarg>
#include <cstdio>

#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw {
namespace {

void showLine(const char* format, va_list args)
{
    char line[debug::DebugString::kMaxLineLength + 1];
    std::vsnprintf(line, sizeof line, format, args);
    debug::DebugString::printf("%s", line);
}

} // namespace

void debugStringPrintf(const char* format, ...)
{
    if (!isDispDebugString()) {
        return;
    }
    va_list args;
    va_start(args, format);
    showLine(format, args);
    va_end(args);
}

void debugStringPrintfMode1(const char* format, ...)
{
    if (!isDispDebugString() || !isDispDebugMode()) {
        return;
    }
    va_list args;
    va_start(args, format);
    showLine(format, args);
    va_end(args);
}

} // namespace dravel::fw
