#pragma once
// One 8-bit coverage bitmap of a glyph or of one of its effect outlines, as
// every glyph callback receives it.
#include <array>
#include <cstdint>

namespace tvn::gui {

struct GuiFontBitmap {
    // 0 transparent to 255 opaque, rows top to bottom, `width` bytes a row.
    // Owned by FreeType and valid only during the callback.
    std::uint8_t* buffer = nullptr;
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t rows = 0;
    // From the pen position to the left edge.
    std::int32_t left = 0;
    // From the baseline up to the top row.
    std::int32_t top = 0;

    // Lifts a faint glyph so its strongest pixel is 255, then bends every
    // value through a quarter sine so edges read heavier on screen.
    void normalize();
};

// The quarter-sine table normalize() bends coverage through:
// floor(255 sin(i / 255 × π / 2)).
const std::array<std::uint8_t, 256>& coverageCurve();

} // namespace tvn::gui
