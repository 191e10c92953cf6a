/*
 * Turns the attribute strings of the sound tags into the values the sound code needs. Each
 * function works only on its arguments and keeps no state, so they can be called in any order.
 * Missing attributes have a fixed meaning here, so callers need no defaults of their own.
 */
#include "game/app/krkrz/tags/KAGSoundTagRules.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/base/KAGSplitString.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/module/KagSound.h"

namespace mirel::app::krkrz {

// For example, 80 gives 0.8 * 0.5 = 0.4.
float storySoundVolume(std::int32_t percent)
{
    return static_cast<float>(percent / 100.0 * KagSound::kFullVolume);
}

float fadeSeconds(std::int32_t milliseconds)
{
    return static_cast<float>(milliseconds / 1000.0);
}

std::string readEffectFileName(const KAGAttributeMap& attributes)
{
    std::string name;
    // The order of the keys decides: "storage" comes last and overwrites a name taken from "file".
    for (const char* key : {"file", "storage"}) {
        if (const char* value = findAttribute(attributes, key)) {
            name = KAGService::makeSoundFileName(value);
        }
    }
    return name;
}

bool readLoopAttribute(const KAGAttributeMap& attributes)
{
    const char* value = findAttribute(attributes, "loop");
    return value != nullptr && (std::string_view(value) == "true" || readDecimal(value) != 0);
}

bool readNowaitAttribute(const KAGAttributeMap& attributes)
{
    const char* value = findAttribute(attributes, "nowait");
    // Any other value turns it off, so even "1" reads as false.
    return value == nullptr || std::string_view(value) == "true";
}

bool readCanskipAttribute(const KAGAttributeMap& attributes)
{
    const char* value = findAttribute(attributes, "canskip");
    return value == nullptr || (std::string_view(value) != "false" && std::string_view(value) != "0");
}

std::string readVoiceStorage(const KAGAttributeMap& attributes)
{
    const char* storage = findAttribute(attributes, "storage");
    if (storage == nullptr) {
        return {};
    }
    // Looked up only after "storage" was found, so a replacement on its own has no effect.
    const char* replacement = findAttribute(attributes, "chg_storage");
    return replacement != nullptr ? replacement : storage;
}

std::string voiceKeyOf(std::string_view storage)
{
    std::vector<std::string> fields = splitString(storage, '_', false);
    return fields.size() >= 2 ? std::move(fields[1]) : std::string();
}

} // namespace mirel::app::krkrz
