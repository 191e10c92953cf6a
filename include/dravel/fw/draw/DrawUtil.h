#pragma once
// Immediate-mode screen drawing shared by the root frame and the media
// bridge: a flat colour over the screen and a textured quad. GL thread.
#include <array>
#include <cstdint>

namespace orlet::dw {
class OlTexture;
}

namespace dravel::fw::DrawUtil {

struct Rect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// One quad of the colour over the current viewport, flushed; alpha-blended
// when `blend` is set, else written as it is. With `aspect` ≤ 0 it covers the
// whole viewport, otherwise the largest centred band of that width / height
// (full width with bars above and below on a narrower aspect, full height
// with bars left and right on a wider one). The queue state in force before
// comes back afterwards.
void drawScreenColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha, bool blend,
                     float aspect);

// Draws `textureRect` of the texture (0-1, v = 0 at the texture's first row)
// onto `screen` (pixels, origin top-left, y down) after `transform` (4 × 4,
// column-major, a point taken as M × (x, y, 0, 1)), on a
// screenWidth × screenHeight viewport at the origin, alpha-blended. The
// colour is the draw environment's current colour with `alpha` (0-1) as its
// alpha. The viewport and queue state in force before come back afterwards.
void drawTexturedQuad(orlet::dw::OlTexture* texture, const Rect& textureRect, const Rect& screen,
                      const std::array<float, 16>& transform, float alpha, int screenWidth, int screenHeight);

} // namespace dravel::fw::DrawUtil
