#pragma once
// On-screen debug text of the current frame. For now the lines are only
// collected; the debug tools subsystem plugs its drawing in here later.
#include <string>
#include <vector>

namespace dravel::fw::debug {

class DebugString {
public:
    static constexpr int kMaxLineLength = 1023;

    // Formats one line (cut at kMaxLineLength characters) and queues it for
    // the current frame.
    static void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Returns the queued lines and starts a new frame.
    static std::vector<std::string> takeFrameLines();
};

} // namespace dravel::fw::debug
