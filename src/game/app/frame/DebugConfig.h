#pragma once
// The start-up half of the developer keys (the application section read once
// in the main frame's GUI-manager step) and the main frame's own logger. The
// keys read at every use are in game/app/debug/DebugKeys.h.
#include <cstdint>

namespace mirel::app::frame {

// "set_clear_*", "set_saw_prologue" and "set_saw_lastepisode": route-clear
// flags and the two seen bytes of the loaded progress; values other than 0
// and 1 change nothing. Without the game-data roots nothing is changed.
void applyDebugProgressKeys();

// One info line "print loaded debug config <key>: <value>" for each present
// key of the start-up log list, in its fixed order.
void printLoadedDebugConfig();

// "[zym][<level>][<main frame source>:<line>]" and the caller's message,
// handed to the sink of `level` (100, 200, 300, 400 or 800; any other level
// is dropped) unless it is below the log threshold.
void logMainFrame(std::int32_t level, std::int32_t line, const char* format, ...) __attribute__((format(printf, 3, 4)));

} // namespace mirel::app::frame
