/*
 * Builds the game's log lines and passes them to the base logger. The macros call gameLog(), which
 * wraps its arguments for gameLogV(); that drops unwanted levels, formats the message and adds the
 * level, file and line in front.
 */
#include "game/app/util/GameLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace mirel::app::debug {
namespace {

const char* bareFileName(const char* file)
{
    if (file == nullptr) {
        return "";
    }
    if (const char* backslash = std::strrchr(file, '\\')) {
        file = backslash + 1;
    }
    // Cutting at both separators in turn also handles mixed paths: "a\b/c.cpp" becomes "b/c.cpp",
    // then "c.cpp".
    if (const char* slash = std::strrchr(file, '/')) {
        file = slash + 1;
    }
    return file;
}

void emit(orlet::OlLogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void emit(orlet::OlLogLevel level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    orlet::OlLogger::printV(level, format, args);
    va_end(args);
}

bool hasSink(orlet::OlLogLevel level)
{
    switch (level) {
    case orlet::OlLogLevel::Debug:
    case orlet::OlLogLevel::Info:
    case orlet::OlLogLevel::Warn:
    case orlet::OlLogLevel::Error:
    case orlet::OlLogLevel::Critical:
        return true;
    default:
        return false;
    }
}

} // namespace

const char* gameLogLevelName(orlet::OlLogLevel level)
{
    switch (level) {
    case orlet::OlLogLevel::Debug:
        return "debug";
    case orlet::OlLogLevel::Info:
        return "info";
    case orlet::OlLogLevel::Warn:
        return "warn";
    case orlet::OlLogLevel::Error:
        return "error";
    default:
        return "???";
    }
}

// Formats twice, first only to measure. The measuring pass uses up its argument list, hence the
// copy. An empty result or a format error gives an empty string.
std::string formatLogMessage(const char* format, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string message;
    if (length > 0) {
        message.resize(static_cast<std::size_t>(length));
        // The extra byte is for the terminator, which lands on the string's own: "%d" with 42
        // measures 2 and passes a size of 3.
        std::vsnprintf(message.data(), message.size() + 1, format, args);
    }
    return message;
}

void gameLog(orlet::OlLogLevel level, const char* file, std::int32_t line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    gameLogV(level, file, line, format, args);
    va_end(args);
}

void gameLogV(orlet::OlLogLevel level, const char* file, std::int32_t line, const char* format, va_list args)
{
    // Tested before formatting, so a dropped line costs no text building.
    if (!hasSink(level) || !orlet::OlLogger::isEnabled(level)) {
        return;
    }
    const std::string message = formatLogMessage(format, args);
    // The message goes in as an argument, so a per-cent sign in a resource
    // name is printed as it is.
    emit(level, "[zym][%s][%s:%d]%s", gameLogLevelName(level), bareFileName(file), line, message.c_str());
}

} // namespace mirel::app::debug
