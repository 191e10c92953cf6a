#pragma once
// The effect settings of one text node: outlines, drop shadow, blur,
// gradation and the per-language font sizes. A node makes its record on
// first need, with these defaults.
#include <array>
#include <cstdint>

namespace tvn::gui {

struct TextEffects {
    using Rgb = std::array<std::uint8_t, 3>;

    // The shadow's default offset: 4 × (cos 45°, sin 45°).
    static constexpr float kDefaultShadowOffset = 2.828427f;

    Rgb shadowColor{0, 0, 0};
    Rgb outlineColor{0, 0, 0};
    Rgb outlineExColor{0, 0, 0};
    Rgb outlineEx2Color{0, 0, 0};
    Rgb blurColor{0, 0, 0};
    Rgb underColor{255, 255, 255};
    // The shadow exists only while this is above 0.
    float shadowAlpha = 0.0f;
    float shadowOffsetX = kDefaultShadowOffset;
    float shadowOffsetY = kDefaultShadowOffset;
    float blurAlpha = 0.5f;
    // 0 means no such outline.
    std::uint8_t outlineSize = 0;
    std::uint8_t outlineExSize = 0;
    std::uint8_t outlineEx2Size = 0;
    std::int8_t shadowDistance = 4;
    // 0 means no blur.
    std::uint8_t blurSize = 0;
    // 0 means unset.
    std::uint8_t fontSizeUS = 0;
    std::uint8_t fontSizeEN = 0;
    // 0 vertical, 1 horizontal.
    std::uint8_t gradationDir = 0;

    // Offsets = distance × (cos, sin) of the angle in degrees.
    void setShadowAngle(float degrees);
};

} // namespace tvn::gui
