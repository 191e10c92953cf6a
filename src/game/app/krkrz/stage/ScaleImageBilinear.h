#pragma once
// Bilinear enlargement of RGBA8 pixels (rows one after the other).
#include <cstdint>

namespace mirel::app::krkrz {

// Destination pixels whose centres lie between the outer source centres are
// mixed from their four source neighbours; the border rows and columns
// outside copy the nearest mixed ones. Sides must be positive.
void ScaleImageBilinear(const std::uint8_t* source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                        std::uint8_t* target, std::int32_t targetWidth, std::int32_t targetHeight);

} // namespace mirel::app::krkrz
