#pragma once
// The character a storage name shows, for the layer lookups by character.
#include <string>

namespace mirel::app::krkrz {

// The first "charactors" entry of the KAG configuration that the storage
// name begins with; empty when none does, when the name begins with one of
// the KAG service's excluded prefixes, and for a null name. Reads the list
// as loaded: it never loads the configuration itself.
std::string getCharacterName(const char* storage);

} // namespace mirel::app::krkrz
