/*
 * Converts a rectangle of a decoded Theora frame to RGBA, pixel by pixel in integer arithmetic.
 * Both functions take their chroma shifts from subsamplingOf, so the plane sizes checked by
 * chromaPlanesMatch are those the conversion indexes by; the check has to come first, as the
 * conversion tests no bounds.
 */
#include "fw/media/movie/YCbCrToRgba.h"

#include <algorithm>

namespace tvn::movie {
namespace {

// Chroma subsampling as shifts of the luma coordinates.
struct Subsampling {
    int x;
    int y;
};

Subsampling subsamplingOf(th_pixel_fmt format)
{
    switch (format) {
    case TH_PF_420:
        return {1, 1};
    case TH_PF_422:
        return {1, 0};
    default:
        return {0, 0};
    }
}

std::uint8_t clampByte(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

bool chromaPlanesMatch(const th_ycbcr_buffer planes, th_pixel_fmt format)
{
    const Subsampling shift = subsamplingOf(format);
    // Subsampled sides round up, as the codec lays them out.
    const int width = (planes[0].width + (1 << shift.x) - 1) >> shift.x;
    // Adding the divisor less one rounds up: a luma height of 5 with shift 1 gives (5 + 1) >> 1 =
    // 3 rows, the last shared by no second luma row.
    const int height = (planes[0].height + (1 << shift.y) - 1) >> shift.y;
    for (int plane = 1; plane < 3; ++plane) {
        if (planes[plane].width < width || planes[plane].height < height || planes[plane].data == nullptr) {
            return false;
        }
    }
    return planes[0].data != nullptr;
}

void convertYCbCrToRgba(const th_ycbcr_buffer planes, th_pixel_fmt format, int x, int y, int width, int height,
                        std::uint8_t* rgba)
{
    const Subsampling shift = subsamplingOf(format);
    for (int row = 0; row < height; ++row) {
        const int lumaRow = y + row;
        // The shift applies to the row in the frame, not in the picture, so an odd y keeps the
        // pairing: with y = 3 and shift 1, the first two rows read chroma rows 1 and 2.
        const int chromaRow = lumaRow >> shift.y;
        const unsigned char* luma = planes[0].data + static_cast<std::ptrdiff_t>(lumaRow) * planes[0].stride;
        const unsigned char* cb = planes[1].data + static_cast<std::ptrdiff_t>(chromaRow) * planes[1].stride;
        const unsigned char* cr = planes[2].data + static_cast<std::ptrdiff_t>(chromaRow) * planes[2].stride;
        std::uint8_t* out = rgba + static_cast<std::size_t>(row) * width * 4;
        for (int column = 0; column < width; ++column) {
            const int lumaColumn = x + column;
            const int chromaColumn = lumaColumn >> shift.x;
            // Fixed point with 8 fraction bits: 298 = 1.164 (255/219),
            // 409/208 and 100/516 the red, green and blue chroma weights.
            const int c = 298 * (luma[lumaColumn] - 16) + 128;
            const int d = cb[chromaColumn] - 128;
            const int e = cr[chromaColumn] - 128;
            // Luma 235 with neutral chroma gives c = 298 * 219 + 128 = 65390, and 65390 >> 8 =
            // 255. Luma 255 would give 278, hence the clamp.
            out[0] = clampByte((c + 409 * e) >> 8);
            out[1] = clampByte((c - 100 * d - 208 * e) >> 8);
            out[2] = clampByte((c + 516 * d) >> 8);
            out[3] = 255;
            out += 4;
        }
    }
}

} // namespace tvn::movie
