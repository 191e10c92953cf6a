/*
 * Builds one warning line in a fixed buffer and sends it to the log output. print gives "[tvnview]
 * message", while printFor also puts the object's path into the prefix. A line that does not fit
 * is cut off.
 */
#include "dravel/fw/view/ViewLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/view/Object.h"

namespace dravel::fw::view {
namespace {

constexpr char kPrefix[] = "[tvnview";
constexpr char kPrefixEnd[] = "] ";

void emitLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

void emitLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogOutput::printV(format, args, orlet::OlLogLevel::Warn);
    va_end(args);
}

// The caller's message is formatted on its own and the finished line goes out
// as data: names from a definition may hold "%", which must never be read as
// a conversion.
void writeLine(const Object* object, const char* format, va_list args)
{
    char line[ViewLog::kLineSize];
    std::size_t used = sizeof(kPrefix) - 1;
    std::memcpy(line, kPrefix, used);
    // Three bytes are the least that hold the colon, one path character and the terminator.
    if (object != nullptr && ViewLog::kLineSize - used >= 3) {
        // The path is written one byte further on, leaving room for the colon. For "A/B", used is
        // 8, the path fills bytes 9 to 11, the colon goes to byte 8 and used becomes 12. This
        // relies on writePath returning the number of characters it stored; with 0 the colon is
        // left out too.
        const int written = object->writePath(line + used + 1, ViewLog::kLineSize - used - 1);
        if (written > 0) {
            line[used] = ':';
            used += 1 + static_cast<std::size_t>(written);
        }
    }
    const std::size_t endLength = sizeof(kPrefixEnd) - 1;
    // Copies only as much of the closing part as fits while keeping one byte for the terminator.
    const std::size_t endFits = ViewLog::kLineSize - 1 - used < endLength ? ViewLog::kLineSize - 1 - used : endLength;
    std::memcpy(line + used, kPrefixEnd, endFits);
    used += endFits;
    line[used] = '\0';
    if (used + 1 < ViewLog::kLineSize) {
        std::vsnprintf(line + used, ViewLog::kLineSize - used, format, args);
    }
    emitLine("%s", line);
}

} // namespace

void ViewLog::print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeLine(nullptr, format, args);
    va_end(args);
}

void ViewLog::printFor(const Object* object, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeLine(object, format, args);
    va_end(args);
}

} // namespace dravel::fw::view
