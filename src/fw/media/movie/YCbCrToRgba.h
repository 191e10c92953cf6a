#pragma once
// Theora's Y'CbCr pictures as RGBA pixels.
#include <cstdint>

#include <theora/codec.h>

namespace tvn::movie {

// The picture width × height at (x, y) of `planes` into `rgba` (4 bytes a
// pixel, top row first, alpha 255), BT.601 with video range. Chroma planes
// are read at the pixel format's subsampling. The caller has checked that
// the rectangle lies inside the luma plane and that the chroma planes match
// the format.
void convertYCbCrToRgba(const th_ycbcr_buffer planes, th_pixel_fmt format, int x, int y, int width, int height,
                        std::uint8_t* rgba);

// True when the chroma planes of `planes` have the sizes `format` gives the
// luma plane, so the conversion reads only inside them.
bool chromaPlanesMatch(const th_ycbcr_buffer planes, th_pixel_fmt format);

} // namespace tvn::movie
