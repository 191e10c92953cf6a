// The voice tags: "say" plays a line's voice with the switches and volumes
// the reader set for its speakers and records it as their latest voice;
// "wsay" waits while a voice is heard.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/base/KagBacklog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/tags/KAGSoundTagRules.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/tags/KagShrineMode.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/tags/KagTagTables.h"
#include "game/app/krkrz/module/KagRecorder.h"

namespace mirel::app::krkrz {
namespace {

using gamedata::cmn::GameDataSystem;

constexpr std::int32_t kVoiceLogWarn = 300;
// The slot of a voice whose speaker no "charactors" entry names.
constexpr std::int32_t kUnnamedSpeaker = GameDataSystem::kLastCharacter;

struct VoiceSetting {
    bool enabled = false;
    // The speaker's configured volume, 0..1 before the story's scale.
    float volume = 0.0f;
};

// Fast and rewind play, a page skip, a jump's way and a recorder still
// capturing all pass over voices.
bool voicesSilenced(const KagScenario& scenario, const KagExecContext* context)
{
    return scenario.skipMode() || Kag::reverseMode() || Kag::skipRequest() != 0 || (scheduleFlags(context) & 1u) != 0 ||
           KagRecorder::installed().isRecording();
}

bool voiceSwitchOn(std::int64_t mask, std::int32_t bit)
{
    return ((static_cast<std::uint64_t>(mask) >> bit) & 1u) != 0;
}

// The speakers whose "charactors" entry occurs in the key's "voicekey"
// text, in list order: each counts as heard and gets the voice as its
// latest; the voice plays when one has its switch on, at the volume of the
// last such one. Without a named speaker slot 27 decides, and nobody counts
// as heard.
VoiceSetting speakerSetting(KagHost& host, const std::string& key, const std::string& storage)
{
    gamedata::cmn::GameDataRoot* root = host.commonData();
    if (root == nullptr) {
        return {};
    }
    const std::string speakers = KAGConfig::getString("voicekey", key.c_str());
    const std::string latestVoice = storage + ".fcd";
    VoiceSetting setting;
    const auto consult = [&](std::int32_t character) {
        if (voiceSwitchOn(root->config.voiceonoff, character)) {
            setting.enabled = true;
            setting.volume = root->config.charavoicelist[static_cast<std::size_t>(character)];
        }
        root->system.setCharaLatestVoice(character, latestVoice);
    };
    bool named = false;
    for (const std::string& entry : KAGConfig::getStringList("charactors")) {
        // An unreadable entry names nobody; the empty text would match every key.
        if (entry.empty() || speakers.find(entry) == std::string::npos) {
            continue;
        }
        named = true;
        const std::int32_t character = KagBacklog::speakerIndex(entry);
        if (character < GameDataSystem::kFirstCharacter || character > GameDataSystem::kLastCharacter) {
            continue;
        }
        root->system.charavoice |= std::uint64_t{1} << character;
        consult(character);
    }
    if (!named) {
        consult(kUnnamedSpeaker);
    }
    return setting;
}

} // namespace

int KagScenario::tag_say(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (voicesSilenced(*this, context)) {
        return 1;
    }
    const KAGAttributeMap& attributes = data->attributes();
    const std::string storage = readVoiceStorage(attributes);
    const std::string key = voiceKeyOf(storage);
    if (shrineMode()) {
        if (const char* name = findAttribute(attributes, "name");
            name != nullptr && !setSpeakerWindowImage(context, name)) {
            return 0;
        }
    }
    if (key.empty() || storage.empty()) {
        kagLog(kVoiceLogWarn, __FILE__, __LINE__, "warning: voice data not found in @say - tag");
        return 1;
    }
    const VoiceSetting setting = speakerSetting(hostOf(context), key, storage);
    // A muted speaker leaves the voice still playing alone.
    if (!setting.enabled || setting.volume <= 0.0f) {
        return 1;
    }
    const std::string fileName = KAGService::makeSoundFileName(storage);
    std::map<std::string, KagSound::SoundEntry>& voices = KagSound::voiceMap();
    auto voice = voices.find(fileName);
    if (voice == voices.end()) {
        KagSound::SoundEntry entry;
        entry.sound = KagSound::library().create(fileName, KagSound::kVoiceCategory);
        if (entry.sound == nullptr) {
            KagSound::library().dump();
        }
        voice = voices.emplace(fileName, std::move(entry)).first;
        pushRecentVoice(fileName);
    }
    const std::shared_ptr<KagSound::StorySound> sound = voice->second.sound;
    if (sound == nullptr) {
        return 1;
    }
    if (!sound->hasResource()) {
        // Data that never comes must not hold the story for good: the entry
        // keeps no object, as when none was made.
        if (!KagSound::loadFailed(*sound) && !KagSound::loadWaitTimedOut(fileName, elapsed)) {
            return 0;
        }
        voice->second.sound.reset();
        return 1;
    }
    std::erase_if(voices, [&fileName](const std::pair<const std::string, KagSound::SoundEntry>& other) {
        if (other.first == fileName) {
            return false;
        }
        if (other.second.sound != nullptr) {
            other.second.sound->stopImmediately();
        }
        return true;
    });
    sound->play(KagSound::kVoicePlayFlags);
    sound->setVolume(setting.volume * KagSound::kFullVolume, 0.0f);
    return 1;
}

int KagScenario::tag_wsay(KagExecContext*, ScenarioData* data, int elapsed)
{
    if (readCanskipAttribute(data->attributes()) && isSkipping(elapsed, false)) {
        return 1;
    }
    return KagSound::isVoicePlaying() ? 0 : 1;
}

KagTagFamily storyVoiceTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"say", nullptr, &KagScenario::tag_say, nullptr, KagCommandType::say},
        {"wsay", nullptr, &KagScenario::tag_wsay, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
