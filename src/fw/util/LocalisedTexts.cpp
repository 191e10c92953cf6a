#include "dravel/fw/util/LocalisedTexts.h"

#include <array>
#include <map>

namespace dravel::fw::util::LocalisedTexts {
namespace {

using PerLanguage = std::array<std::string, kLanguageCount>;

std::map<std::string, PerLanguage, std::less<>>& table()
{
    static std::map<std::string, PerLanguage, std::less<>> texts;
    return texts;
}

} // namespace

void set(std::string_view key, int languageIndex, std::string_view text)
{
    auto found = table().find(key);
    if (found == table().end()) {
        found = table().emplace(std::string(key), PerLanguage{}).first;
    }
    if (languageIndex < 0) {
        found->second.fill(std::string(text));
    } else if (languageIndex < kLanguageCount) {
        found->second[languageIndex] = text;
    }
}

std::string get(std::string_view key, int languageIndex)
{
    const auto found = table().find(key);
    if (found == table().end() || languageIndex < 0 || languageIndex >= kLanguageCount) {
        return {};
    }
    return found->second[languageIndex];
}

} // namespace dravel::fw::util::LocalisedTexts
