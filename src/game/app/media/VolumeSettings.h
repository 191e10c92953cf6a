#pragma once
// The game settings' five volumes ("mastervolume", "bgmvolume",
// "voicevolume", "sevolume", "systemvolume"; 1.0 = full, the default) that
// the media manager pushes to the sound categories.
//
// Stand-in: the game settings subsystem owns these values in its settings
// section; it plugs in here. Process-wide, any thread.
#include <string_view>

namespace mirel::app::media::volumes {

// The value of `key`; 1.0 for a key that is not one of the five.
float get(std::string_view key);
// False (nothing stored) for a key that is not one of the five.
bool set(std::string_view key, float value);
// Every volume back to 1.0.
void reset();

} // namespace mirel::app::media::volumes
