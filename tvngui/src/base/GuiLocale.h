#pragma once
// The language codes the GUI's localised file and sprite names carry.
#include <cstdint>

namespace tvn::gui::GuiLocale {

// 1 "us", 2 "en", 3 "fr", 4 "it", 5 "de", 6 "es", 7 "ko", 8 "ch", 9 "ck",
// 10 "ru"; "" for any other index (0 is the base language, without a
// suffix).
const char* getLanguageCode(std::int32_t index);

} // namespace tvn::gui::GuiLocale
