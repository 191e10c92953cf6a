#pragma once
// One end-of-frame pass of screen marks. The 2-D set-up (flush, identity
// colour matrix, alpha blending, no depth or culling, a viewport and an
// orthographic projection over the screen with y down) is made by the first
// mark that draws and again only when a mark's screen size differs; the
// scissor is switched off once when the pass ends. GL thread.
#include <cstdint>

#include "fw/frame/MarkImage.h"

namespace orlet::dw {
class OlTexture;
}

namespace dravel::fw::frame {

class MarkDrawPass {
public:
    MarkDrawPass() = default;
    MarkDrawPass(const MarkDrawPass&) = delete;
    MarkDrawPass& operator=(const MarkDrawPass&) = delete;
    ~MarkDrawPass();

    void prepare(std::int32_t screenWidth, std::int32_t screenHeight);

    // An untextured black quad over the screen.
    void fillBlack(std::uint8_t alpha);
    // A white quad of half sizes (halfWidth, halfHeight) showing `uv` of the
    // texture, rotated by `angle` (radians) and centred on (x, y).
    void drawCell(orlet::dw::OlTexture* texture, const marks::CellUv& uv, float halfWidth, float halfHeight,
                  float angle, float x, float y, std::uint8_t alpha);

private:
    bool prepared_ = false;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

} // namespace dravel::fw::frame
