#pragma once
// The engine's print path. It shares the base library's sink list
// (orlet::OlLogger::getSlots) and adds a process-wide log mutex and one
// optional console-out target (the log file writer).
#include <cstdarg>
#include <cstdint>
#include <string_view>

#include "orlet/OlLogger.h"

namespace dravel::fw {

namespace debug {

// Receives every engine log text, after the sinks.
class IConsoleOut {
public:
    virtual void print(const char* text) = 0;

protected:
    virtual ~IConsoleOut() = default;
};

} // namespace debug

class LogOutput {
public:
    // Longest text the engine path hands on; longer messages are cut.
    static constexpr std::int32_t kMaxMessageLength = 65536;
    // Longest piece printLongText prints at once.
    static constexpr std::int32_t kLongTextPieceLength = 1008;

    // Formats (cut at kMaxMessageLength), removes one trailing line feed and,
    // under the log mutex, hands the text to every sink with `level` and then
    // to the console-out target. No threshold test: sinks filter themselves.
    // A message whose formatting fails is dropped.
    static void printV(const char* format, va_list args, orlet::OlLogLevel level) __attribute__((format(printf, 1, 0)));

    // Logs a long multi-line text line by line through OlLogger::debug and,
    // while that level is enabled, to the console-out target (the log file),
    // in pieces of at most kLongTextPieceLength bytes that never split a
    // UTF-8 character; the lines are not interleaved with other engine
    // messages.
    static void printLongText(const char* text);

    // The target is swapped under the log mutex, so a writer that clears it
    // before it is destroyed is never called afterwards.
    static void setConsoleOut(debug::IConsoleOut* target);
};

// LogOutput::printV at level 100 (debug). Callers that want a level word put
// it into the text themselves.
void debugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One line of on-screen debug text (at most 1,023 characters) when
// `disp_debug_string` is on.
void debugStringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// As debugStringPrintf, only when `disp_debug_mode` is on as well.
void debugStringPrintfMode1(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Threshold value of the `log_level_threshold` setting: the level words
// "debug", "info", "disp", "warn", "error", "critical" (exact case), or a
// text of decimal digits; anything else (signs, blanks, other words, a number
// beyond 32 bits) gives 100. An empty text keeps `current`.
std::int32_t parseLogLevelThreshold(std::string_view text, std::int32_t current);
// Sets the process-wide threshold from a `log_level_threshold` value
// (empty when the key is missing).
void applyLogLevelThreshold(std::string_view text);

} // namespace dravel::fw
