/*
 * Holds the process's started sounds in four collections, maps for music and voices and vectors
 * for one-shot and looping effects. Entries are added and their fades marked by callers, through
 * the mutable references that the accessors return. The sweep then compares each fade with the
 * scenario clock and drops what has run out, along with one-shot effects that have ended. The stop
 * functions silence one collection and empty it, so pointers or references to its entries must not
 * be kept across a sweep or a stop.
 */
#include "game/app/krkrz/module/KagSound.h"

#include <algorithm>
#include <utility>

#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"

namespace mirel::app::krkrz::KagSound {
namespace {

constexpr std::int32_t kWarn = 300;
constexpr std::size_t kSeReserve = 32;
constexpr std::size_t kLoopSeReserve = 8;

struct Lists {
    std::map<std::string, SoundEntry> bgm;
    std::map<std::string, SoundEntry> voices;
    std::vector<NamedSoundEntry> effects;
    std::vector<NamedSoundEntry> looping;
    bool bgmNonStop = false;

    // The effect lists keep room for the usual number of sounds from the
    // start.
    Lists()
    {
        effects.reserve(kSeReserve);
        looping.reserve(kLoopSeReserve);
    }
};

Lists& lists()
{
    static Lists sounds;
    return sounds;
}

// The end itself still counts as fading: a fade from 1000 lasting 500 is not expired at 1500 but
// is at 1501. An entry not marked as fading never expires.
bool fadeExpired(const SoundEntry& entry, std::int32_t now)
{
    // In 64 bits: a script's fade may end beyond the clock's range.
    return entry.fading && static_cast<std::int64_t>(entry.fadeStart) + entry.fadeDuration < now;
}

bool activeAndPlaying(const StorySound& sound)
{
    return sound.isActive() && sound.isPlaying();
}

} // namespace

std::map<std::string, SoundEntry>& bgmMap()
{
    return lists().bgm;
}

std::map<std::string, SoundEntry>& voiceMap()
{
    return lists().voices;
}

std::vector<NamedSoundEntry>& seList()
{
    return lists().effects;
}

std::vector<NamedSoundEntry>& loopSeList()
{
    return lists().looping;
}

// Voices are not swept; their entries stay until stopAllVoices or clearAll, or until a caller
// removes them.
void sweep(std::int32_t now)
{
    for (auto item = lists().bgm.begin(); item != lists().bgm.end();) {
        if (!fadeExpired(item->second, now)) {
            ++item;
            continue;
        }
        if (item->second.sound != nullptr) {
            item->second.sound->stop(0.0f);
        }
        // erase returns the following item, so the loop advances by hand only for entries it
        // keeps.
        item = lists().bgm.erase(item);
    }
    // A looping effect leaves here only through its fade, even if its sound is null or no longer
    // active.
    std::erase_if(lists().looping, [now](NamedSoundEntry& entry) {
        if (!fadeExpired(entry, now)) {
            return false;
        }
        if (entry.sound != nullptr) {
            entry.sound->stopImmediately();
        }
        return true;
    });
    std::erase_if(lists().effects, [now](NamedSoundEntry& entry) {
        // This test comes first because the checks below dereference the sound.
        if (entry.sound == nullptr || !entry.sound->isActive()) {
            return true;
        }
        if (fadeExpired(entry, now)) {
            entry.sound->stopImmediately();
            return true;
        }
        // A sound that is not ready may still be loading and is kept; once ready, not playing
        // means there is nothing more to wait for.
        return entry.sound->isReady() && !entry.sound->isPlaying();
    });
}

void stopAllBgm()
{
    for (auto& [name, entry] : lists().bgm) {
        if (entry.sound != nullptr) {
            entry.sound->stop(0.0f);
        }
    }
    lists().bgm.clear();
}

void stopAllVoices()
{
    for (auto& [name, entry] : lists().voices) {
        if (entry.sound != nullptr) {
            entry.sound->stopImmediately();
        }
    }
    lists().voices.clear();
}

void stopAllSe(KagScenario* scenario)
{
    if (scenario != nullptr) {
        if (const std::shared_ptr<StorySound>& preparing = scenario->seObject();
            preparing != nullptr && activeAndPlaying(*preparing)) {
            preparing->stop(0.0f);
        }
    }
    // Entries that are not both active and playing get no stop call, but the clear below drops
    // them all the same.
    for (NamedSoundEntry& entry : lists().effects) {
        if (entry.sound != nullptr && activeAndPlaying(*entry.sound)) {
            entry.sound->stop(0.0f);
        }
    }
    lists().effects.clear();
}

void stopAllSe()
{
    stopAllSe(Kag::runningScenario().get());
}

void stopAllLoopSe()
{
    for (NamedSoundEntry& entry : lists().looping) {
        if (entry.sound != nullptr) {
            entry.sound->stop(0.0f);
        }
    }
    lists().looping.clear();
}

bool isVoicePlaying()
{
    // Ended voices can still be in the map, so each one is asked for its activity; an empty map
    // gives false.
    return std::any_of(lists().voices.begin(), lists().voices.end(),
                       [](const auto& item) { return item.second.sound != nullptr && item.second.sound->isActive(); });
}

// The pointers lead into the two vectors, so use them before anything is added to or erased from
// either list. Several entries with the same name are all returned.
std::vector<NamedSoundEntry*> findSeEntries(const std::string& fileName)
{
    std::vector<NamedSoundEntry*> found;
    for (std::vector<NamedSoundEntry>* list : {&lists().looping, &lists().effects}) {
        for (NamedSoundEntry& entry : *list) {
            if (entry.name == fileName) {
                found.push_back(&entry);
            }
        }
    }
    return found;
}

bool loadFailed(const StorySound& sound)
{
    return sound.isReady() && !sound.hasResource();
}

// A wait of exactly 10000 ms goes on; 10001 ends it. Each call past the limit logs again, so a
// caller should stop asking after the first true.
bool loadWaitTimedOut(const std::string& fileName, std::int32_t elapsed)
{
    if (elapsed <= kLoadTimeoutMs) {
        return false;
    }
    kagLogV(kWarn, __FILE__, __LINE__, "sound wait timeout %s", fileName.c_str());
    return true;
}

// The returned pointer shares ownership, so the sound survives even if its entry is swept
// meanwhile. It is also null when the entry itself has no sound.
std::shared_ptr<StorySound> findBgmByResourceName(const std::string& name)
{
    if (Kag::runningScenario() == nullptr) {
        return nullptr;
    }
    const auto found = lists().bgm.find(name);
    return found == lists().bgm.end() ? nullptr : found->second.sound;
}

bool bgmNonStopMode()
{
    return lists().bgmNonStop;
}

void setBgmNonStopMode(bool on)
{
    lists().bgmNonStop = on;
}

void clearAll()
{
    // Assigning a fresh object also turns the non-stop flag off and brings newly reserved vectors.
    lists() = Lists();
}

} // namespace mirel::app::krkrz::KagSound
