#pragma once
// The base room: what every other room of the runtime needs and that needs
// nothing of them: the log, easing, the random generator, resources and the
// scope timer, the JSON file and the KAG configuration, tag attributes and
// their readers, command types, the game statics and the story frame's
// record, and the host interface (KagHost.h). It also holds the parts of the
// `Kag` module's face that the lower rooms read, the clock (KagClock.h) and
// the stage values (KagStageValues.h); the module defines them.
//
// The KAG log line: "[zym][<level word>][<source file>:<line>]<message>",
// handed to the log sink of its level. Levels are the logger's numbers (100
// debug, 200 info, 300 warn, 400 error, 800 critical); a line of any other
// level is dropped, and the level is checked against the threshold before
// anything is formatted.
#include <cstdint>

namespace mirel::app::krkrz {

// `file` is cut to the part after its last '\' and then after its last '/'.
// The message is handed on as text, never as a format.
void kagLog(std::int32_t level, const char* file, std::int32_t line, const char* message);

// The same with a format of the caller's own and its one argument.
void kagLogV(std::int32_t level, const char* file, std::int32_t line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

} // namespace mirel::app::krkrz
