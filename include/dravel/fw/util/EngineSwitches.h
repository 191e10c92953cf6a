#pragma once
// Process-wide debug and install switches. They stand in for the fields of
// the engine root frame (`disp_debug_string`, `disp_debug_mode`,
// `debug_mode`) and the process entry's install mode, which will own and set
// them once those exist. Relaxed atomics: set at start-up, read anywhere.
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
