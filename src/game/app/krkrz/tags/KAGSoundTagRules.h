#pragma once
// How the sound-effect and voice tags read their attributes (the file name
// of an effect, the voice storage and its key, the truth words of "loop",
// "nowait" and "canskip"), the story's volume and fade scales, and when a
// sound's data will never come.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/module/KagSound.h"

namespace mirel::app::krkrz {

// A "volume" percent on the story's scale, where 100 is 0.5; the library
// clamps what lies outside 0..1.
float storySoundVolume(std::int32_t percent);
// A "time" in milliseconds as the seconds a fade takes.
float fadeSeconds(std::int32_t milliseconds);

// "file", then "storage", each through `KAGService::makeSoundFileName`; the
// later one present wins. Empty when the tag has neither.
std::string readEffectFileName(const KAGAttributeMap& attributes);
// "loop": "true" or a non-zero number; false when absent.
bool readLoopAttribute(const KAGAttributeMap& attributes);
// "nowait": true when absent or exactly "true", false for anything else.
bool readNowaitAttribute(const KAGAttributeMap& attributes);
// "canskip": false only for exactly "false" or "0"; true when absent.
bool readCanskipAttribute(const KAGAttributeMap& attributes);

// "storage", replaced by "chg_storage" when that is present too; empty
// without "storage".
std::string readVoiceStorage(const KAGAttributeMap& attributes);
// The second field of the storage split at '_' with empty fields dropped
// ("v_k_0001" gives "k"); empty when there are fewer than two fields.
std::string voiceKeyOf(std::string_view storage);

} // namespace mirel::app::krkrz
