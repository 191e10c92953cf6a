#pragma once
// Attached-debugger detection and breaking into it.
#include <string_view>

namespace dravel::fw::platform {

// True when a tracer is attached to this process.
bool isDebuggerAttached();
// Stops in the attached debugger (SIGTRAP).
void breakIntoDebugger();

// The TracerPid value of a /proc/<pid>/status text; 0 when it is absent or
// unreadable.
long parseTracerPid(std::string_view statusText);

} // namespace dravel::fw::platform
