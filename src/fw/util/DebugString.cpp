/*
 * Gathers formatted debug lines from any thread in one shared list, which grows until
 * takeFrameLines hands it over whole and leaves an empty one.
 */
#include "dravel/fw/debug/DebugString.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace dravel::fw::debug {
namespace {

// Lines of the current frame, waiting for the debug text drawing.
struct FrameLines {
    std::mutex mutex;
    std::vector<std::string> lines;
};

FrameLines& frameLines() {
    static FrameLines frame;
    return frame;
}

} // namespace

void DebugString::printf(const char* format, ...) {
    char line[kMaxLineLength + 1];
    va_list args;
    va_start(args, format);
    // Text beyond kMaxLineLength is cut, not refused: the result is then the full length, and only
    // a negative one means failure. Formatting happens before the lock is taken, which keeps the
    // lock short.
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length < 0) {
        return;
    }
    FrameLines& frame = frameLines();
    std::lock_guard lock(frame.mutex);
    frame.lines.emplace_back(line);
}

std::vector<std::string> DebugString::takeFrameLines() {
    FrameLines& frame = frameLines();
    std::lock_guard lock(frame.mutex);
    return std::exchange(frame.lines, {});
}

} // namespace dravel::fw::debug
