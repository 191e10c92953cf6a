#pragma once
// The sound tags' lists of playing music, voices and sound effects, as
// scenario play purges and stops them, and the music non-stop mode.
//
// Stand-in: the sound tags plug in here with their handlers; until then an
// entry is a record of its timing and of its sound object's state, and
// stopping an entry stops its sound object (the media library's) when it
// has one.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tvn::sound {
class SoundObject;
}

namespace mirel::app::krkrz::KagSound {

struct Entry {
    // The fields in order; the sound object is attached afterwards.
    Entry(std::string name = {}, bool timedStop = false, std::int32_t start = 0, std::int32_t duration = 0,
          bool active = true, bool ready = true, bool playing = true)
        : name(std::move(name)),
          timedStop(timedStop),
          start(start),
          duration(duration),
          active(active),
          ready(ready),
          playing(playing)
    {
    }

    std::string name;
    // Start and duration of a timed stop; `timedStop` false: none.
    bool timedStop;
    std::int32_t start;
    std::int32_t duration;
    // The sound object's state.
    bool active;
    bool ready;
    bool playing;
    // Null while no sound object plays it.
    std::shared_ptr<tvn::sound::SoundObject> sound;
};

std::map<std::string, Entry>& bgm();
std::vector<Entry>& voices();
// The looping sound effects, {sound, name}; `KAGService::resetLoopSounds`
// stops and removes single entries.
std::vector<Entry>& loopingEffects();
std::vector<Entry>& effects();

// Drops every entry whose sound is over at `now`: music and looping effects
// whose timed stop has passed, effects that stopped on their own.
void purgeStoppedSounds(std::int32_t now);

// Each stops every sound of its kind and empties its list.
void stopAllBgm();
void stopAllVoices();
void stopAllSe();
void stopAllLoopSe();
// True when some voice entry's sound is still active.
bool isVoicePlaying();
// Stops one entry's sound object, when it has one.
void stop(Entry& entry);

// With a scenario current, the sound object of the first music entry that
// plays the resource `name` (compared exactly); empty otherwise.
std::shared_ptr<tvn::sound::SoundObject> findBgmByResourceName(const std::string& name);

// Set by "setbgmnonstopmode", cleared by "download"; the stage resets read it.
bool bgmNonStopMode();
void setBgmNonStopMode(bool on);

void clearAll();

} // namespace mirel::app::krkrz::KagSound
