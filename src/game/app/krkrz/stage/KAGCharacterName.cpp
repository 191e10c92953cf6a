/*
 * Matches a storage name against two lists of prefixes, the excluded ones first, so an exclusion
 * wins over a character.
 */
#include "game/app/krkrz/stage/KAGCharacterName.h"

#include <string_view>
#include <vector>

#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/stage/KagStageServices.h"

namespace mirel::app::krkrz {

std::string getCharacterName(const char* storage)
{
    if (storage == nullptr) {
        return {};
    }
    const std::string_view name(storage);
    for (const std::string& prefix : KagStageServices::installed().excludedStoragePrefixes()) {
        if (name.starts_with(prefix)) {
            return {};
        }
    }
    // The order of the list matters: an entry "an" before "anna" takes the names of both.
    for (std::string& character : KAGConfig::getStringList("charactors")) {
        if (name.starts_with(character)) {
            return std::move(character);
        }
    }
    return {};
}

} // namespace mirel::app::krkrz
