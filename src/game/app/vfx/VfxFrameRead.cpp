/*
 * Reads the pixels of the frame just drawn and turns them into a texture. readFrame allocates the
 * buffer and leaves the read to readFrameInto, so an empty vector stands for an empty rectangle as
 * well as for a failed read.
 */
#include "game/app/vfx/VfxFrameRead.h"

#include <cstddef>

#include "fw/draw/FrameReadback.h"
#include "orlet/OlDwApi.h"

namespace mirel::app::vfx {

bool readFrameInto(int x, int y, int width, int height, std::uint8_t* pixels)
{
    // No draw layer: a run without GL.
    return orlet::dw::OlDwApi::getDrawEnv() != nullptr &&
           dravel::fw::FrameReadback::readBackBufferInto(x, y, width, height, pixels);
}

std::vector<std::uint8_t> readFrame(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) {
        return {};
    }
    // The sign check above has to come first: a negative int cast to size_t would ask for a huge
    // buffer. 1280 x 720 takes 3,686,400 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (!readFrameInto(x, y, width, height, pixels.data())) {
        return {};
    }
    return pixels;
}

void makeCaptureTexture(orlet::dw::OlRefPtr<orlet::dw::OlTexture>& holder, const std::uint8_t* pixels, int width,
                        int height)
{
    orlet::dw::OlTexture::create(holder, orlet::dw::kTextureRgba8888, width, height, pixels, orlet::dw::kFilterLinear,
                                 orlet::dw::kWrapClamp);
}

} // namespace mirel::app::vfx
