#pragma once
// Where one glyph bitmap sits in a layer image of a glyph sprite.
#include <cstdint>

namespace tvn::gui {

struct GuiFontGlyphRecord {
    // The bitmap rectangle in image pixels, margins included.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float reserved = 0.0f;
    // The glyph's own scale, 1.0 when unscaled.
    float scale = 1.0f;
    // Index of the text line the glyph sits on.
    std::int32_t line = 0;
};

} // namespace tvn::gui
