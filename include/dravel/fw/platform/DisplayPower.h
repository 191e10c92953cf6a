#pragma once
// Keeping the display on while long boot steps run, in the form of the
// system call the engine names (SetThreadExecutionState): on Linux the screen
// saver of the game window's X display is suspended (libXss, loaded on first
// use). Without a window (the null and offscreen hosts) nothing happens.
#include <cstdint>

namespace dravel::fw::platform {

inline constexpr std::uint32_t kEsContinuous = 0x80000000u;
inline constexpr std::uint32_t kEsDisplayRequired = 0x00000002u;

// The X display of the game window; null when the window closes. Main thread.
void setDisplayPowerTarget(void* x11Display);
// kEsContinuous | kEsDisplayRequired holds the display on, kEsContinuous
// alone lets it go. The state before the call.
std::uint32_t setThreadExecutionState(std::uint32_t flags);

} // namespace dravel::fw::platform
