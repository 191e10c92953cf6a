// Checks a pre-rendered glyph file the way the font creator does before it
// keeps one, then looks every code of an accepted file up: each is found at
// its own entry and no lookup reads outside the input.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "../tvngui/src/text/GuiFontConfig.h"
#include "../tvngui/src/text/GuiGlyphKey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const std::uint8_t> file(data, size);
    if (!tvn::gui::isValidPreRenderedFile(file)) {
        return 0;
    }
    const std::uint32_t count = std::uint32_t{data[8]} | std::uint32_t{data[9]} << 8 | std::uint32_t{data[10]} << 16 |
                                std::uint32_t{data[11]} << 24;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* entry =
            data + tvn::gui::kGlyphKeyFileEnd + std::size_t{i} * tvn::gui::kPreRenderedEntrySize;
        const std::uint32_t code = std::uint32_t{entry[0]} | std::uint32_t{entry[1]} << 8 |
                                   std::uint32_t{entry[2]} << 16 | std::uint32_t{entry[3]} << 24;
        const tvn::gui::PreRenderedGlyph glyph = tvn::gui::findPreRenderedGlyph(file, code);
        if (glyph.entry != entry || (glyph.data != nullptr && (glyph.data < data || glyph.data >= data + size))) {
            std::abort();
        }
        (void)tvn::gui::readPreRenderedMetrics(glyph);
    }
    return 0;
}
