/*
 * Turns the locale variables of the environment into a language index, or -1 where no index fits.
 */
#include "dravel/fw/platform/UiLanguage.h"

#include <cstdlib>

namespace dravel::fw::platform {
namespace {

struct LanguageEntry {
    std::string_view language;
    std::int32_t index;
};

// Languages whose index does not depend on the territory.
constexpr LanguageEntry kLanguages[] = {
    {"ja", 0}, {"fr", 3}, {"it", 4}, {"de", 5}, {"es", 6}, {"ko", 7}, {"ru", 10}, {"fil", 11},
};

} // namespace

std::int32_t uiLanguageFromLocale(std::string_view locale)
{
    // language[_territory][.codeset][@modifier]
    const std::size_t languageEnd = locale.find_first_of("_.@");
    const std::string_view language = locale.substr(0, languageEnd);
    std::string_view territory;
    // "zh_TW.UTF-8" gives language "zh" and territory "TW", hence index 8. Without a "_" the
    // territory stays empty, so plain "en" gives 1 and plain "zh" gives 9.
    if (languageEnd != std::string_view::npos && locale[languageEnd] == '_') {
        territory = locale.substr(languageEnd + 1);
        territory = territory.substr(0, territory.find_first_of(".@"));
    }
    if (language == "en") {
        return territory == "GB" ? 2 : 1;
    }
    if (language == "zh") {
        return territory == "TW" ? 8 : 9;
    }
    for (const LanguageEntry& entry : kLanguages) {
        if (entry.language == language) {
            return entry.index;
        }
    }
    return -1;
}

std::int32_t getUiLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable with a value decides, even when its language is unknown: LC_ALL=C
        // gives -1 although LANG may say fr_FR. An empty variable counts as unset.
        if (value != nullptr && value[0] != '\0') {
            return uiLanguageFromLocale(value);
        }
    }
    return -1;
}

} // namespace dravel::fw::platform
