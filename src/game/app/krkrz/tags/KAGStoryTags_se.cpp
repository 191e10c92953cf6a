// The sound-effect tags: one-shot and looping effects started (waited for
// when asked), faded and stopped. On the way to a jump target an effect
// still listed under its name only takes the new volume, so that passing
// over a scene does not start a second copy of it.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/tags/KAGSoundTagRules.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

constexpr std::int32_t kEffectLogInfo = 200;

struct EffectAttributes {
    std::string fileName;
    bool loop = false;
    bool nowait = true;
    float volume = KagSound::kFullVolume;
    std::int32_t time = 0;

    // Only a one-shot effect asked not to go on without its data waits.
    bool waits() const { return !nowait && !loop; }
};

EffectAttributes readEffect(const KAGAttributeMap& attributes)
{
    EffectAttributes effect;
    effect.fileName = readEffectFileName(attributes);
    effect.loop = readLoopAttribute(attributes);
    effect.nowait = readNowaitAttribute(attributes);
    effect.volume = storySoundVolume(decimalAttribute(attributes, "volume", 100));
    effect.time = decimalAttribute(attributes, "time", 0);
    return effect;
}

// True when an effect of that name is still listed; it takes the new volume
// at once.
bool keepListedEffect(const EffectAttributes& effect)
{
    std::vector<KagSound::NamedSoundEntry>& list = effect.loop ? KagSound::loopSeList() : KagSound::seList();
    const auto listed = std::find_if(list.begin(), list.end(), [&effect](const KagSound::NamedSoundEntry& entry) {
        return entry.name == effect.fileName;
    });
    if (listed == list.end()) {
        return false;
    }
    if (effect.loop) {
        kagLogV(kEffectLogInfo, __FILE__, __LINE__, "se: cancel loop %s", effect.fileName.c_str());
    } else {
        kagLogV(kEffectLogInfo, __FILE__, __LINE__, "se: cancel play %s", effect.fileName.c_str());
    }
    if (listed->sound != nullptr) {
        listed->sound->setVolume(effect.volume, 0.0f);
    }
    return true;
}

// Every effect, looping ones first.
std::vector<KagSound::NamedSoundEntry*> allEffects()
{
    std::vector<KagSound::NamedSoundEntry*> entries;
    for (std::vector<KagSound::NamedSoundEntry>* list : {&KagSound::loopSeList(), &KagSound::seList()}) {
        for (KagSound::NamedSoundEntry& entry : *list) {
            entries.push_back(&entry);
        }
    }
    return entries;
}

} // namespace

int KagScenario::tag_se(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const EffectAttributes effect = readEffect(data->attributes());
    if (elapsed == 0) {
        // A command's first call: a wait a jump or load abandoned must not
        // hand its sound to this effect.
        seobject_.reset();
        sestep_ = 0;
    }
    if (sestep_ == 0) {
        if ((scheduleFlags(context) & 1u) != 0 && keepListedEffect(effect)) {
            return 1;
        }
        if (gamedata::cmn::GameDataRoot* root = hostOf(context).commonData()) {
            root->system.openSe(effect.fileName);
        }
        seobject_ = KagSound::library().create(effect.fileName, KagSound::kSeCategory);
        if (seobject_ != nullptr) {
            seobject_->setVolume(effect.time != 0 ? 0.0f : effect.volume, 0.0f);
        }
        sestep_ = 1;
    }
    if (seobject_ != nullptr && effect.waits() && !seobject_->hasResource()) {
        // Data that never comes must not hold the story for good.
        if (!KagSound::loadFailed(*seobject_) && !KagSound::loadWaitTimedOut(effect.fileName, elapsed)) {
            return 0;
        }
        seobject_.reset();
    }
    if (seobject_ == nullptr) {
        sestep_ = 0;
        return 1;
    }
    KagSound::NamedSoundEntry entry;
    entry.sound = seobject_;
    entry.name = effect.fileName;
    (effect.loop ? KagSound::loopSeList() : KagSound::seList()).push_back(std::move(entry));
    seobject_->setVolume(effect.volume, fadeSeconds(effect.time));
    seobject_->play(effect.loop ? KagSound::kLoopPlayFlags : KagSound::kPlayFlags);
    seobject_.reset();
    sestep_ = 0;
    return 1;
}

int KagScenario::tag_seloop(KagExecContext* context, ScenarioData* data, int elapsed)
{
    // Written into the command itself: its later runs read a looping effect.
    data->mutableAttributes().insert_or_assign("loop", "true");
    return tag_se(context, data, elapsed);
}

int KagScenario::tag_sestop(KagExecContext*, ScenarioData* data, int)
{
    const std::string fileName = readEffectFileName(data->attributes());
    const std::int32_t time = decimalAttribute(data->attributes(), "time", 0);
    const std::int32_t now = Kag::now();
    for (KagSound::NamedSoundEntry* entry : fileName.empty() ? allEffects() : KagSound::findSeEntries(fileName)) {
        if (entry->sound == nullptr) {
            continue;
        }
        entry->sound->setVolume(0.0f, fadeSeconds(time));
        entry->fading = true;
        entry->fadeStart = now;
        entry->fadeDuration = time;
    }
    return 1;
}

int KagScenario::tag_fadese(KagExecContext*, ScenarioData* data, int)
{
    const std::string fileName = readEffectFileName(data->attributes());
    if (fileName.empty()) {
        return 1;
    }
    const float volume = storySoundVolume(decimalAttribute(data->attributes(), "volume", 100));
    const float seconds = fadeSeconds(decimalAttribute(data->attributes(), "time", 0));
    for (KagSound::NamedSoundEntry* entry : KagSound::findSeEntries(fileName)) {
        if (entry->sound != nullptr) {
            entry->sound->setVolume(volume, seconds);
        }
    }
    return 1;
}

KagTagFamily storySeTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"se", nullptr, &KagScenario::tag_se, nullptr, KagCommandType::none},
        {"se_", "se", nullptr, nullptr, KagCommandType::none},
        {"seloop", nullptr, &KagScenario::tag_seloop, nullptr, KagCommandType::seloop},
        {"seloop_", "seloop", nullptr, nullptr, KagCommandType::seloop},
        {"sestop", nullptr, &KagScenario::tag_sestop, nullptr, KagCommandType::sestop},
        {"sestop_", "sestop", nullptr, nullptr, KagCommandType::sestop},
        {"fadese", nullptr, &KagScenario::tag_fadese, nullptr, KagCommandType::fadese},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
