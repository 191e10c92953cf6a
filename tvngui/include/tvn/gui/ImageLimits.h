#pragma once
// Limits every GUI image decoder applies to the pictures it is given.
#include <cstdint>

namespace tvn::gui {

// Largest width or height of a decoded picture. It keeps the RGBA byte count
// (16384 x 16384 x 4 = 1 GiB) inside the signed 32-bit sizes the blocks carry.
inline constexpr std::int32_t kMaxImageSide = 16384;

} // namespace tvn::gui
