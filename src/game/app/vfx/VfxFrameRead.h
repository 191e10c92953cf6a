#pragma once
// The GL read and upload of the frames the effects capture.
#include <cstdint>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlTexture.h"

namespace mirel::app::vfx {

// width x height RGBA pixels at (x, y), rows bottom-up, of the frame just
// drawn: the back buffer before the swap (the front buffer reads black on
// some GLX drivers), or the bound framebuffer object's colour. Empty for an
// empty rectangle.
std::vector<std::uint8_t> readFrame(int x, int y, int width, int height);
// The same read into `pixels` (width x height x 4 bytes); nothing for an
// empty rectangle or without a draw layer, then false.
bool readFrameInto(int x, int y, int width, int height, std::uint8_t* pixels);
// An RGBA texture of the pixels, linear and clamped.
void makeCaptureTexture(orlet::dw::OlRefPtr<orlet::dw::OlTexture>& holder, const std::uint8_t* pixels, int width,
                        int height);

} // namespace mirel::app::vfx
