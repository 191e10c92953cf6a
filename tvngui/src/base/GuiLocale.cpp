/*
 * Checks the index before reading entry index - 1, so 3 reads kCodes[2]; the result is a string
 * literal that the caller never frees.
 */
#include "GuiLocale.h"

#include <array>

namespace tvn::gui::GuiLocale {

const char* getLanguageCode(std::int32_t index)
{
    static constexpr std::array<const char*, 10> kCodes{"us", "en", "fr", "it", "de", "es", "ko", "ch", "ck", "ru"};
    return index >= 1 && index <= static_cast<std::int32_t>(kCodes.size()) ? kCodes[index - 1] : "";
}

} // namespace tvn::gui::GuiLocale
