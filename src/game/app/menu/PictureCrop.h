#pragma once
// The viewer's crop of a gallery picture: crop types 1 to 3 drop a 60-pixel
// margin from the top and bottom, the left and right, or all four sides;
// any other type keeps the whole picture. A side of 120 pixels or less has
// no margin to drop and keeps its whole length.
#include <cstdint>
#include <memory>

namespace mirel::app::menu::picture {

struct CropRegion {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

inline constexpr std::int32_t kCropMargin = 60;

// The kept region of a w x h picture (both positive).
CropRegion cropRegion(std::int32_t width, std::int32_t height, std::int32_t cropType);
// The kept region of `rgba` (width x height x 4 bytes), region.width x
// region.height x 4 bytes copied row by row; null when the region does not
// lie inside the picture or the buffer is shorter than its size says.
std::unique_ptr<std::uint8_t[]> cropPixels(const std::uint8_t* rgba, std::size_t bytes, std::int32_t width,
                                           std::int32_t height, const CropRegion& region);
// The cropped size is 16:9 exactly, compared as 32-bit floats.
bool isWide(const CropRegion& region);

} // namespace mirel::app::menu::picture
