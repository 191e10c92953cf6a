/*
 * Stores pixels as one row-major RGBA array and paints clipped, solid rectangles into it. Painting
 * replaces all four channels without blending, so later rectangles cover earlier ones. The chip
 * functions are pure lookups from an index to a rectangle and a colour, which the caller passes on
 * to the painting.
 */
#include "Picture.h"

#include <algorithm>

namespace mkguiimages {

Picture::Picture(std::uint32_t width, std::uint32_t height)
    : width_(width), height_(height), rgba_(static_cast<std::size_t>(width) * height * 4, 0)
{
}

void Picture::fillRect(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h, Colour colour)
{
    // A rectangle starting beyond an edge paints nothing, as its loop never runs. The sums must
    // fit in 32 bits.
    const std::uint32_t right = std::min(width_, x + w);
    const std::uint32_t bottom = std::min(height_, y + h);
    for (std::uint32_t row = y; row < bottom; ++row) {
        for (std::uint32_t column = x; column < right; ++column) {
            std::uint8_t* p = &rgba_[(static_cast<std::size_t>(row) * width_ + column) * 4];
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = colour.a;
        }
    }
}

ChipRect padChipRect(std::uint32_t i)
{
    constexpr std::uint32_t k = 88;
    if (i <= 7) {
        return {k * i, 0, k, k};
    }
    if (i <= 13) {
        return {k * (i - 8), k, k, k};
    }
    // Chips 14 to 19 share the single 88-pixel cell at 528,88.
    static constexpr ChipRect kSmall[] = {
        {530, 114, 16, 26}, {548, 114, 26, 16}, {528, 90, 24, 16},
        {554, 90, 24, 16},  {580, 90, 16, 24},  {598, 90, 16, 24},
    };
    if (i <= 19) {
        return kSmall[i - 14];
    }
    if (i <= 22) {
        return {440 + k * (i - 20), 176, k, k};
    }
    if (i <= 29) {
        return {k * (i - 23), 264, k, k};
    }
    if (i == 30) {
        return {616, 88, k, k};
    }
    if (i == 31) {
        return {616, 264, k, k};
    }
    if (i <= 35) {
        return {k * (i - 32), 176, k, k};
    }
    if (i == 36) {
        return {352, 176, 48, 48};
    }
    if (i <= 44) {
        return {k * (i - 37), 352, k, k};
    }
    if (i <= 50) {
        return {k * (i - 45), 440, k, k};
    }
    // Chip 54 lands at 264,528. The index is not checked, so callers stay below kPadChipCount.
    return {k * (i - 51), 528, k, k};
}

Colour padChipColour(std::uint32_t i)
{
    // No channel wraps up to chip 54, which gets 224, 38, 148.
    return {static_cast<std::uint8_t>(8 + 4 * i), static_cast<std::uint8_t>(200 - 3 * i),
            static_cast<std::uint8_t>(40 + 2 * i), 255};
}

} // namespace mkguiimages
