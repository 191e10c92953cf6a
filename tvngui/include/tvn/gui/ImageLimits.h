#pragma once
// Limits every GUI image decoder applies to the pictures it is given.
#include <cstdint>

namespace tvn::gui {

// Largest width or height of a decoded picture. It keeps the RGBA byte count
// (16384 x 16384 x 4 = 1 GiB) inside the signed 32-bit sizes the blocks carry.
inline constexpr std::int32_t kMaxImageSide = 16384;
// Largest pixel count of one decoded picture, checked from the file's
// headers before anything is allocated for it: an 8K screen (7680 x 4320)
// fits, and a few bytes of header cannot claim more than a 128 MiB block.
// The game's loader applies the same limit.
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{8192} * 4096;

// Both sides from 1 to kMaxImageSide and at most kMaxImagePixels pixels.
constexpr bool withinImageLimits(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

} // namespace tvn::gui
