#pragma once
// Texts the engine shows in the user's language, by key and language index
// (0 to 11, the order of the language table). The game registers its texts
// at start-up; a missing text reads as empty. Main thread only.
#include <string>
#include <string_view>

namespace dravel::fw::util::LocalisedTexts {

inline constexpr int kLanguageCount = 12;

// `languageIndex` -1 sets the text for every language.
void set(std::string_view key, int languageIndex, std::string_view text);
// Empty for an unknown key or an index outside 0 to 11.
std::string get(std::string_view key, int languageIndex);

} // namespace dravel::fw::util::LocalisedTexts
