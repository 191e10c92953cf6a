/*
 * Writes the story engine's log lines. Both entry points ask kagLogPasses first, then go through
 * writeKagLine, which adds the prefix, and emitKagLine, which hands the line to the logger.
 * kagLogV first expands the caller's format into a string of its own, so that text passes through
 * the line's format only as a %s argument.
 */
#include "game/app/krkrz/base/KAGLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "game/app/util/GameLog.h"
#include "orlet/OlLogger.h"

namespace mirel::app::krkrz {
namespace {

const char* kagLogFileName(const char* file)
{
    if (file == nullptr) {
        return "";
    }
    // The second pass starts from what the first one left: "a\b/c.cpp" becomes "b/c.cpp" and then
    // "c.cpp". The result points into the caller's text, and a path ending in a separator gives an
    // empty name.
    for (const char separator : {'\\', '/'}) {
        for (const char* p = file; *p != '\0'; ++p) {
            if (*p == separator) {
                file = p + 1;
            }
        }
    }
    return file;
}

const char* kagLogLevelWord(std::int32_t level)
{
    switch (level) {
    case 100:
        return "debug";
    case 200:
        return "info";
    case 300:
        return "warn";
    case 400:
        return "error";
    default:
        return "???";
    }
}

// Only the five levels that have a sink; any other value drops the line.
bool kagLevelHasSink(std::int32_t level)
{
    switch (level) {
    case 100:
    case 200:
    case 300:
    case 400:
    case 800:
        return true;
    default:
        return false;
    }
}

// Declared apart from its definition to carry the format attribute, which lets the compiler check
// the arguments against the format.
void emitKagLine(std::int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void emitKagLine(std::int32_t level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    orlet::OlLogger::printV(static_cast<orlet::OlLogLevel>(level), format, args);
    va_end(args);
}

void writeKagLine(std::int32_t level, const char* file, std::int32_t line, const char* message)
{
    emitKagLine(level, "[zym][%s][%s:%d]%s", kagLogLevelWord(level), kagLogFileName(file), line,
                message != nullptr ? message : "");
}

// A line nobody receives is not formatted: a compile logs per command.
bool kagLogPasses(std::int32_t level)
{
    return level >= orlet::OlLogger::getThreshold() && kagLevelHasSink(level) && orlet::OlLogger::getSlots().size() > 0;
}

} // namespace

void kagLog(std::int32_t level, const char* file, std::int32_t line, const char* message)
{
    if (!kagLogPasses(level)) {
        return;
    }
    writeKagLine(level, file, line, message);
}

void kagLogV(std::int32_t level, const char* file, std::int32_t line, const char* format, ...)
{
    // The null check has to come before va_start, as formatting would read through the pointer.
    if (!kagLogPasses(level) || format == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    const std::string message = mirel::app::debug::formatLogMessage(format, args);
    va_end(args);
    writeKagLine(level, file, line, message.c_str());
}

} // namespace mirel::app::krkrz
