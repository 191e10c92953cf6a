#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The engine's twelve languages, known by index (0 to 11) and two-letter
// code, and the three process-wide language values.
namespace dravel::fw {

constexpr std::int32_t kLanguageCount = 12;
constexpr std::int32_t kNoLanguage = -1;

// The language every text-dependent module reads.
std::int32_t getLanguage();
void setLanguage(std::int32_t index);
// The fallback of findLanguageIndex.
std::int32_t getDefaultLanguage();
void setDefaultLanguage(std::int32_t index);
// Set from configuration text by setLanguageFromCode; kNoLanguage when none.
std::int32_t getRequestedLanguage();

// The number separators of the current language: the decimal mark and the
// mark between digit groups ("." and "," until set).
void setNumberSeparators(std::string_view decimal, std::string_view grouping);
std::string getDecimalSeparator();
std::string getGroupingSeparator();

// "jp", "us", ... for 0 to 11; an empty text otherwise.
std::string getLanguageCode(std::int32_t index);
// Index of the code matched whole without regard to case; the default
// language for a null or unknown code.
std::int32_t findLanguageIndex(const char* code);
// Resets the requested language, then selects the first language whose code
// begins `text` (with case). 0 when one matched, non-zero otherwise.
int setLanguageFromCode(const char* text);

} // namespace dravel::fw
