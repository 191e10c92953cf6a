#pragma once
// The user's interface language as an engine language index (0 "jp" ... 11
// "ph"), taken from the locale environment: LC_ALL, else LC_MESSAGES, else
// LANG (the first one set and not empty).
#include <cstdint>
#include <string_view>

namespace dravel::fw::platform {

// The index of the user's interface language, or -1 when it is none of the
// engine's.
std::int32_t getUiLanguage();

// The index for one locale name ("en_GB.UTF-8", "zh_TW", "ja"): Japanese 0;
// English 2 in the United Kingdom, else 1; French 3; Italian 4; German 5;
// Spanish 6; Korean 7; Chinese 8 in Taiwan, else 9; Russian 10; Filipino
// 11; anything else (also "C" and "POSIX") -1.
std::int32_t uiLanguageFromLocale(std::string_view locale);

} // namespace dravel::fw::platform
