#pragma once
// The game's log line: "[zym][<level>][<source file>:<line>]<message>",
// handed to the base library's logger at the matching level. The text is
// only built when the level passes the log threshold.
//
// Stand-in: the debug tools subsystem owns the game's log helpers; they plug
// in here with the same line form.
#include <cstdarg>
#include <cstdint>
#include <string>

#include "orlet/OlLogger.h"

namespace mirel::app::debug {

// "debug", "info", "warn", "error", or "???" for any other level.
const char* gameLogLevelName(orlet::OlLogLevel level);

// The message of a printf-style format and its arguments, as one text.
std::string formatLogMessage(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// `file` is cut to its bare name (after the last '\\', then the last '/').
// Only the debug, info, warn, error and critical levels reach a sink; a line
// at any other level is dropped.
void gameLog(orlet::OlLogLevel level, const char* file, std::int32_t line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void gameLogV(orlet::OlLogLevel level, const char* file, std::int32_t line, const char* format, va_list args)
    __attribute__((format(printf, 4, 0)));

} // namespace mirel::app::debug

#define MIREL_LOG_DEBUG(...) ::mirel::app::debug::gameLog(::orlet::OlLogLevel::Debug, __FILE__, __LINE__, __VA_ARGS__)
#define MIREL_LOG_INFO(...) ::mirel::app::debug::gameLog(::orlet::OlLogLevel::Info, __FILE__, __LINE__, __VA_ARGS__)
#define MIREL_LOG_WARN(...) ::mirel::app::debug::gameLog(::orlet::OlLogLevel::Warn, __FILE__, __LINE__, __VA_ARGS__)
#define MIREL_LOG_ERROR(...) ::mirel::app::debug::gameLog(::orlet::OlLogLevel::Error, __FILE__, __LINE__, __VA_ARGS__)
