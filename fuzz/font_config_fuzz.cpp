// Reads the input as a font configuration and as "prohibited.xml": whatever
// the bytes, every font read names a label and a file, has a line spacing
// and keeps only 16-bit character codes other than 0.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../tvngui/src/text/GuiFontConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tvn::gui::FontConfigDocument document = tvn::gui::parseFontConfig(text);
    for (const tvn::gui::FontConfigEntry& entry : document.entries) {
        if (entry.label.empty() || entry.file.empty() || entry.param.LineBreak == 0.0f) {
            std::abort();
        }
        for (const auto& [code, offset] : entry.param.codes) {
            if (code <= 0 || code > 0xFFFF) {
                std::abort();
            }
        }
    }
    (void)tvn::gui::parseProhibitedChars(text);
    return 0;
}
