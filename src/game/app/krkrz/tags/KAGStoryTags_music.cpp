// The story's music tags: "play" replaces the music at once, "xchgbgm"
// cross-fades to a new piece, "fadebgm" moves every piece's volume,
// "playstop" fades everything out, "playpause" and "playresume" hold and
// continue it. The pieces live in `KagSound::bgmMap` under their file names;
// faded pieces leave it in the per-frame sweep.
//
// A piece whose data never arrives must not hold the story: a load that
// failed counts as no sound, and so does a wait past the load time-out.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/tags/KAGSoundTagRules.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

constexpr std::int32_t kMusicLogInfo = 200;
constexpr std::int32_t kMusicFullPercent = 100;

void logPlayCalled()
{
    kagLog(kMusicLogInfo, __FILE__, __LINE__, "play called");
}

void markBgmHeard(KagHost& host, const std::string& fileName)
{
    if (gamedata::cmn::GameDataRoot* root = host.commonData()) {
        root->system.openBgm(fileName);
    }
}

enum class BgmLoad { Loading, Ready, Silent };

// The entry of `fileName`, made (and the piece marked heard) on the first
// call for the name; whether its sound has its data yet. A failed or
// timed-out load drops the entry, so that a later tag may try the name again.
BgmLoad loadBgm(KagHost& host, const std::string& fileName, std::int32_t elapsed)
{
    auto& pieces = KagSound::bgmMap();
    auto found = pieces.find(fileName);
    if (found == pieces.end()) {
        markBgmHeard(host, fileName);
        KagSound::SoundEntry entry;
        entry.sound = KagSound::library().create(fileName, KagSound::kBgmCategory);
        found = pieces.emplace(fileName, std::move(entry)).first;
    }
    const std::shared_ptr<KagSound::StorySound> sound = found->second.sound;
    if (sound == nullptr) {
        return BgmLoad::Silent;
    }
    if (sound->hasResource()) {
        // Asked for again while it fades out: the fade is called off and the
        // piece comes back at full volume, or the sweep would silence the
        // music the script has just asked for.
        if (found->second.fading) {
            found->second.fading = false;
            sound->setVolume(KagSound::kFullVolume, 0.0f);
        }
        return BgmLoad::Ready;
    }
    if (KagSound::loadFailed(*sound) || KagSound::loadWaitTimedOut(fileName, elapsed)) {
        pieces.erase(found);
        return BgmLoad::Silent;
    }
    return BgmLoad::Loading;
}

// Fades every piece but `keep` to silence over `time` ms; the sweep drops
// them once the time has passed.
void fadeOutBgmExcept(const std::string* keep, std::int32_t time)
{
    const std::int32_t now = Kag::now();
    for (auto& [name, entry] : KagSound::bgmMap()) {
        if (keep != nullptr && name == *keep) {
            continue;
        }
        entry.fading = true;
        entry.fadeStart = now;
        entry.fadeDuration = time;
        if (entry.sound != nullptr) {
            entry.sound->setVolume(0.0f, fadeSeconds(time));
        }
    }
}

} // namespace

int KagScenario::tag_play(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (elapsed == 0) {
        logTag(*data);
    }
    const std::string fileName = KAGService::getSoundFileAttribute(data->attributes());
    const std::int32_t time = decimalAttribute(data->attributes(), "time", 0);
    if (fileName.empty()) {
        logPlayCalled();
        return 1;
    }
    const BgmLoad load = loadBgm(hostOf(context), fileName, elapsed);
    if (load != BgmLoad::Ready) {
        return load == BgmLoad::Loading ? 0 : 1;
    }
    auto& pieces = KagSound::bgmMap();
    // No cross-fade: the music changes at once.
    for (auto other = pieces.begin(); other != pieces.end();) {
        if (other->first == fileName) {
            ++other;
            continue;
        }
        if (other->second.sound != nullptr) {
            other->second.sound->stop(0.0f);
        }
        other = pieces.erase(other);
    }
    KagSound::StorySound& sound = *pieces.at(fileName).sound;
    if (time > 0) {
        sound.setVolume(0.0f, 0.0f);
        sound.play(KagSound::kPlayFlags);
        sound.setVolume(KagSound::kFullVolume, fadeSeconds(time));
    } else {
        sound.play(KagSound::kPlayFlags);
    }
    logPlayCalled();
    return 1;
}

int KagScenario::tag_xchgbgm(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const char* storage = findAttribute(data->attributes(), "storage");
    if (storage == nullptr) {
        return 1;
    }
    const std::string fileName = KAGService::makeSoundFileName(storage);
    const std::int32_t time = decimalAttribute(data->attributes(), "time", 0);
    const BgmLoad load = loadBgm(hostOf(context), fileName, elapsed);
    if (load != BgmLoad::Ready) {
        return load == BgmLoad::Loading ? 0 : 1;
    }
    fadeOutBgmExcept(&fileName, time);
    // At the volume it has: the cross-fade brings in no fade of its own.
    KagSound::bgmMap().at(fileName).sound->play(KagSound::kPlayFlags);
    return 1;
}

int KagScenario::tag_fadebgm(KagExecContext*, ScenarioData* data, int)
{
    const std::int32_t time = decimalAttribute(data->attributes(), "time", 0);
    const float volume = storySoundVolume(decimalAttribute(data->attributes(), "volume", kMusicFullPercent));
    // Fading pieces too; they stay marked for the sweep.
    for (auto& [name, entry] : KagSound::bgmMap()) {
        if (entry.sound != nullptr) {
            entry.sound->setVolume(volume, fadeSeconds(time));
        }
    }
    return 1;
}

int KagScenario::tag_playstop(KagExecContext*, ScenarioData* data, int)
{
    fadeOutBgmExcept(nullptr, decimalAttribute(data->attributes(), "time", 0));
    return 1;
}

int KagScenario::tag_playpause(KagExecContext*, ScenarioData*, int)
{
    for (auto& [name, entry] : KagSound::bgmMap()) {
        if (entry.sound != nullptr) {
            entry.sound->suspend(false);
        }
    }
    return 1;
}

int KagScenario::tag_playresume(KagExecContext*, ScenarioData*, int)
{
    for (auto& [name, entry] : KagSound::bgmMap()) {
        if (entry.sound != nullptr) {
            entry.sound->resume(false);
        }
    }
    return 1;
}

KagTagFamily storyMusicTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"play", nullptr, &KagScenario::tag_play, nullptr, KagCommandType::play},
        {"play_", "play", nullptr, nullptr, KagCommandType::play},
        {"playpause", nullptr, &KagScenario::tag_playpause, nullptr, KagCommandType::none},
        {"playresume", nullptr, &KagScenario::tag_playresume, nullptr, KagCommandType::none},
        {"playstop", nullptr, &KagScenario::tag_playstop, nullptr, KagCommandType::playstop},
        {"playstop_", "playstop", nullptr, nullptr, KagCommandType::playstop},
        {"xchgbgm", nullptr, &KagScenario::tag_xchgbgm, nullptr, KagCommandType::none},
        {"fadebgm", nullptr, &KagScenario::tag_fadebgm, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
