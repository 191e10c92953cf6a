#pragma once
// Shared between the engine print path's source files.
#include <mutex>

namespace dravel::fw {

// The process-wide, non-recursive log mutex: engine messages reach the sinks
// one at a time and a long text's lines stay together.
std::mutex& logMutex();

// With the log mutex held: `text` to the console-out target (the log file),
// if one is set.
void printConsoleOutLocked(const char* text);

} // namespace dravel::fw
