/*
 * Keeps the playing sounds in four lists and a music mode flag, all in one state built on first
 * use. The accessors return the live lists, so callers add and remove entries directly. Purging
 * only drops entries, while the stop functions stop the sound objects first and then empty the
 * list.
 */
#include "game/app/krkrz/KagSound.h"

#include <algorithm>

#include "dravel/fw/media/SoundObject.h"
#include "game/app/krkrz/Kag.h"

namespace mirel::app::krkrz::KagSound {
namespace {

struct Lists {
    std::map<std::string, Entry> bgm;
    std::vector<Entry> voices;
    std::vector<Entry> looping;
    std::vector<Entry> effects;
    bool bgmNonStop = false;
};

Lists& lists()
{
    static Lists sounds;
    return sounds;
}

// The end tick itself still counts as playing: start 100 and duration 50 pass at 151, not at 150.
bool stopPassed(const Entry& entry, std::int32_t now)
{
    return entry.timedStop && entry.start + entry.duration < now;
}

void stopEach(std::vector<Entry>& entries)
{
    for (Entry& entry : entries) {
        stop(entry);
    }
    entries.clear();
}

} // namespace

std::map<std::string, Entry>& bgm()
{
    return lists().bgm;
}

std::vector<Entry>& voices()
{
    return lists().voices;
}

std::vector<Entry>& loopingEffects()
{
    return lists().looping;
}

std::vector<Entry>& effects()
{
    return lists().effects;
}

void purgeStoppedSounds(std::int32_t now)
{
    std::erase_if(lists().bgm, [now](const auto& item) { return stopPassed(item.second, now); });
    std::erase_if(lists().looping, [now](const Entry& entry) { return stopPassed(entry, now); });
    std::erase_if(lists().effects, [now](const Entry& entry) {
        // An entry that is not ready yet is kept even though it is not playing.
        return !entry.active || (entry.ready && !entry.playing) || stopPassed(entry, now);
    });
}

void stopAllBgm()
{
    for (auto& [name, entry] : lists().bgm) {
        stop(entry);
    }
    lists().bgm.clear();
}

void stopAllVoices()
{
    stopEach(lists().voices);
}

void stopAllSe()
{
    stopEach(lists().effects);
}

void stopAllLoopSe()
{
    stopEach(lists().looping);
}

bool isVoicePlaying()
{
    return std::any_of(lists().voices.begin(), lists().voices.end(),
                       [](const Entry& entry) { return entry.sound != nullptr && entry.active; });
}

// Leaves the entry in its list with its state flags unchanged.
void stop(Entry& entry)
{
    if (entry.sound != nullptr) {
        entry.sound->stop(0.0f);
    }
}

std::shared_ptr<tvn::sound::SoundObject> findBgmByResourceName(const std::string& name)
{
    if (Kag::runningScenario() == nullptr) {
        return nullptr;
    }
    // Compares the entry's own name, not the map key; among several matches the first in key order
    // wins.
    for (const auto& item : lists().bgm) {
        const Entry& entry = item.second;
        if (entry.sound != nullptr && entry.name == name) {
            return entry.sound;
        }
    }
    return nullptr;
}

bool bgmNonStopMode()
{
    return lists().bgmNonStop;
}

void setBgmNonStopMode(bool on)
{
    lists().bgmNonStop = on;
}

// Drops the entries without stopping their sounds and switches non-stop mode off.
void clearAll()
{
    lists() = Lists();
}

} // namespace mirel::app::krkrz::KagSound
