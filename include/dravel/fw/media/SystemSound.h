#pragma once
// The engine's three system sound effects (decide, cancel, a third), read
// into memory once at start-up so that the system dialogs sound before and
// apart from the game's own sounds. Main thread only.
#include <cstdint>

namespace dravel::fw::media {

class SystemSound {
public:
    // ".dravel/sound/se/01.fcd" to "03.fcd" below the engine data root; a
    // file that cannot be read leaves its number silent.
    static void load();
    // Starts sound 1, 2 or 3 unless the application is suspended or the same
    // sound started less than 0.01 s earlier on `clock`; true when a sound
    // was handed to the sound library.
    static bool play(std::int32_t number);
    // Running seconds of the engine dialogs, advanced by their update.
    static float clock;
};

} // namespace dravel::fw::media
