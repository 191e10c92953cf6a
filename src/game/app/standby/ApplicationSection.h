#pragma once
// The name of the configuration's application section, given before the
// game frame exists.
//
// Stand-in: the engine's standby sub-frame (the system sub-frames) plugs in
// here; it names the section after the last dot-separated component of the
// game's application identifier, which for this game is "zym2".
#include <string_view>

namespace mirel::app::standby {

inline constexpr std::string_view kApplicationSection = "zym2";

// Names the section unless a host or a test has named one already.
void nameApplicationSection();

} // namespace mirel::app::standby
