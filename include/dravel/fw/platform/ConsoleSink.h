#pragma once
// The application's own log sink: every line at or above the log threshold
// goes to stderr (on Linux both the debugger output and the parent's
// console) behind a "<%06d> " frame-number prefix, and every error
// and warning line goes to the remote debug bridge while one exists.
#include <cstdint>
#include <string>
#include <string_view>

#include "orlet/OlLogger.h"

namespace dravel::fw::platform {

// The sink that the process entry registers (through orlet::OlSlotImpl) in
// the logger's sink list.
void consoleLogSink(orlet::OlLogLevel level, const char* text);

// Off until the process entry finds a development environment; while off the
// sink does nothing at all.
void setConsoleSinkEnabled(bool enabled);
bool isConsoleSinkEnabled();

// Where every line goes, whatever its level, tagged "[ERR]" for errors,
// "[WRN]" for warnings and "" for the rest, with secrets redacted
// (redactSecrets): the bridge reaches another program. The debug bridge
// registers itself here while it exists and clears it (null) before it goes
// away.
using LogBridgeSender = void (*)(const char* tag, const char* message);
void setLogBridge(LogBridgeSender sender);
LogBridgeSender logBridge();

// `text` with the values of tokens, passwords, secrets, cookies and
// authorisation headers replaced by "***": "token=abc" gives "token=***",
// "\"password\": \"x\"" gives "\"password\": \"***\"", and a "Cookie:" or
// "Authorization:" value is hidden to the end of its line.
std::string redactSecrets(std::string_view text);

// Stand-in for the engine root frame's `frameCounter_`, which the prefix
// shows: the root frame publishes its counter here once it exists, and sets 0
// when it is destroyed. 0 until then.
void setRootFrameCounter(std::uint32_t counter);
std::uint32_t rootFrameCounter();

} // namespace dravel::fw::platform
