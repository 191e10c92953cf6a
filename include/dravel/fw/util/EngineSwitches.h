#pragma once
// Process-wide debug and install switches: the engine root frame sets
// `disp_debug_string`, `disp_debug_mode` and `debug_mode` when it reads the
// engine configuration, the process entry sets install mode. They live here,
// below the frame, because logging and assertions read them. Relaxed atomics:
// set at start-up, read anywhere.
namespace dravel::fw {

bool isDispDebugString();
void setDispDebugString(bool on);

bool isDispDebugMode();
void setDispDebugMode(bool on);

bool isDebugMode();
void setDebugMode(bool on);

bool isInstallMode();
void setInstallMode(bool on);

} // namespace dravel::fw
