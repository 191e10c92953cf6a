#pragma once
// A colour as four 0..1 floats and its packed 8-bit form, the vertex colour
// of the draw queue (red in the lowest byte).
#include <cstdint>

namespace mirel::app::math {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Each channel × 255, truncated and clamped to 0..255 (NaN gives 0):
    // alpha << 24 | blue << 16 | green << 8 | red.
    static void toRgba8(std::uint32_t& out, const Color& color)
    {
        out = static_cast<std::uint32_t>(channel(color.a)) << 24 | static_cast<std::uint32_t>(channel(color.b)) << 16 |
              static_cast<std::uint32_t>(channel(color.g)) << 8 | static_cast<std::uint32_t>(channel(color.r));
    }

private:
    static std::uint8_t channel(float value)
    {
        const float scaled = value * 255.0f;
        if (!(scaled > 0.0f)) {
            return 0;
        }
        return scaled >= 255.0f ? 255 : static_cast<std::uint8_t>(scaled);
    }
};

} // namespace mirel::app::math
