#pragma once
// The style of a piece of text: which fonts, what size, bold and italic, and
// the radius of each stroked effect. It also heads every queued text request.
#include <cstdint>

#include "orlet/OlQID.h"

namespace tvn::gui {

struct FontStyle {
    static constexpr std::uint32_t kItalic = 1u << 0;
    static constexpr std::uint32_t kBold = 1u << 1;

    orlet::OlQID font;
    // Where characters missing in `font` come from; empty when none.
    orlet::OlQID subFont;
    std::int32_t pixelSize = 0;
    bool nativeHinting = false;
    // Bit 0 italic, bit 1 bold; the layout reads the other bits.
    std::uint32_t flags = 0;
    // Stroke radius in pixels of each effect; 0 or less turns it off.
    std::int32_t outline = 0;
    std::int32_t outlineMiddle = 0;
    std::int32_t outlineBack = 0;
    std::int32_t dropShadow = 0;
    std::int32_t blur = 0;

    void assign(const orlet::OlQID& fontLabel, const orlet::OlQID& subFontLabel, std::int32_t size, bool hinting,
                std::uint32_t styleFlags, std::int32_t outlineRadius, std::int32_t outlineMiddleRadius,
                std::int32_t outlineBackRadius, std::int32_t dropShadowRadius, std::int32_t blurRadius)
    {
        font = fontLabel;
        subFont = subFontLabel;
        pixelSize = size;
        nativeHinting = hinting;
        flags = styleFlags;
        outline = outlineRadius;
        outlineMiddle = outlineMiddleRadius;
        outlineBack = outlineBackRadius;
        dropShadow = dropShadowRadius;
        blur = blurRadius;
    }
};

} // namespace tvn::gui
