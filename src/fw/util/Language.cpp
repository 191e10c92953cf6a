#include "dravel/fw/util/Language.h"

#include <array>
#include <atomic>
#include <mutex>
#include <string_view>

#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw {
namespace {

constexpr std::array<std::string_view, kLanguageCount> kLanguageCodes = {
    "jp", "us", "en", "fr", "it", "de", "es", "ko", "ch", "ck", "ru", "ph",
};

// Read by loader threads while the main thread may set them.
std::atomic<std::int32_t> currentLanguage{0};
std::atomic<std::int32_t> defaultLanguage{0};
std::atomic<std::int32_t> requestedLanguage{kNoLanguage};

struct NumberSeparators {
    std::mutex mutex;
    std::string decimal = ".";
    std::string grouping = ",";
};

NumberSeparators& numberSeparators()
{
    static NumberSeparators separators;
    return separators;
}

} // namespace

std::int32_t getLanguage()
{
    return currentLanguage.load();
}
void setLanguage(std::int32_t index)
{
    currentLanguage.store(index);
}
std::int32_t getDefaultLanguage()
{
    return defaultLanguage.load();
}
void setDefaultLanguage(std::int32_t index)
{
    defaultLanguage.store(index);
}
std::int32_t getRequestedLanguage()
{
    return requestedLanguage.load();
}

void setNumberSeparators(std::string_view decimal, std::string_view grouping)
{
    NumberSeparators& separators = numberSeparators();
    const std::lock_guard lock(separators.mutex);
    separators.decimal = decimal;
    separators.grouping = grouping;
}
std::string getDecimalSeparator()
{
    NumberSeparators& separators = numberSeparators();
    const std::lock_guard lock(separators.mutex);
    return separators.decimal;
}
std::string getGroupingSeparator()
{
    NumberSeparators& separators = numberSeparators();
    const std::lock_guard lock(separators.mutex);
    return separators.grouping;
}

std::string getLanguageCode(std::int32_t index)
{
    if (index < 0 || index >= kLanguageCount) return {};
    return std::string(kLanguageCodes[std::size_t(index)]);
}

std::int32_t findLanguageIndex(const char* code)
{
    if (code != nullptr) {
        for (std::int32_t index = 0; index < kLanguageCount; ++index)
            if (StringUtil::compareNoCase(code, kLanguageCodes[std::size_t(index)]) == 0) return index;
    }
    return getDefaultLanguage();
}

int setLanguageFromCode(const char* text)
{
    requestedLanguage.store(kNoLanguage);
    if (text == nullptr) return 1;
    const std::string_view value(text);
    for (std::int32_t index = 0; index < kLanguageCount; ++index) {
        if (value.starts_with(kLanguageCodes[std::size_t(index)])) {
            requestedLanguage.store(index);
            return 0;
        }
    }
    return 1;
}

} // namespace dravel::fw
