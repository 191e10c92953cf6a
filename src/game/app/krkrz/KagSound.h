#pragma once
// The sound tags' lists of playing music and sound effects, as scenario play
// purges and stops them.
//
// Stand-in: the sound tags plug in here with their sound objects; until then
// an entry is a record of its timing and of its sound object's state.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mirel::app::krkrz::KagSound {

struct Entry {
    std::string name;
    // Start and duration of a timed stop; `timedStop` false: none.
    bool timedStop = false;
    std::int32_t start = 0;
    std::int32_t duration = 0;
    // The sound object's state.
    bool active = true;
    bool ready = true;
    bool playing = true;
};

std::map<std::string, Entry>& bgm();
std::vector<Entry>& loopingEffects();
std::vector<Entry>& effects();

// Drops every entry whose sound is over at `now`: music and looping effects
// whose timed stop has passed, effects that stopped on their own.
void purgeStoppedSounds(std::int32_t now);
void stopAllVoices();
void stopLoopingEffects();
std::int32_t voiceStops();
void clearAll();

} // namespace mirel::app::krkrz::KagSound
