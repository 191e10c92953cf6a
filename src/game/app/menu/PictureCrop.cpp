/*
 * Computes the rectangle of a picture to keep and copies it into a packed buffer of its own. The
 * region given to cropPixels must fit the same width and height that cropRegion was given.
 */
#include "game/app/menu/PictureCrop.h"

#include <cstring>

namespace mirel::app::menu::picture {
namespace {

// The offset and length a side keeps.
void cropSide(std::int32_t length, bool cropped, std::int32_t& offset, std::int32_t& kept)
{
    // Strictly greater, so at least one pixel remains: 121 keeps 1 at offset 60, while 120 stays
    // whole.
    if (cropped && length > 2 * kCropMargin) {
        offset = kCropMargin;
        kept = length - 2 * kCropMargin;
    } else {
        offset = 0;
        kept = length;
    }
}

} // namespace

CropRegion cropRegion(std::int32_t width, std::int32_t height, std::int32_t cropType)
{
    CropRegion region;
    const bool rows = cropType == 1 || cropType == 3;
    const bool columns = cropType == 2 || cropType == 3;
    cropSide(width, columns, region.x, region.width);
    cropSide(height, rows, region.y, region.height);
    return region;
}

std::unique_ptr<std::uint8_t[]> cropPixels(const std::uint8_t* rgba, std::size_t bytes, std::int32_t width,
                                           std::int32_t height, const CropRegion& region)
{
    // The sign tests come before the casts, since a negative size would turn into a huge unsigned
    // one.
    if (rgba == nullptr || width <= 0 || height <= 0 || region.x < 0 || region.y < 0 || region.width <= 0 ||
        region.height <= 0 || region.x + region.width > width || region.y + region.height > height ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 > bytes) {
        return {};
    }
    const std::size_t rowBytes = static_cast<std::size_t>(region.width) * 4;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // Every byte is written by a row copy, so the block is not cleared first.
    auto out = std::make_unique_for_overwrite<std::uint8_t[]>(rowBytes * static_cast<std::size_t>(region.height));
    const std::uint8_t* source =
        rgba + static_cast<std::size_t>(region.y) * stride + static_cast<std::size_t>(region.x) * 4;
    for (std::int32_t row = 0; row < region.height; ++row) {
        std::memcpy(out.get() + static_cast<std::size_t>(row) * rowBytes, source, rowBytes);
        // The source advances by the full picture width, the output by the kept width, so the
        // result has no gaps between rows.
        source += stride;
    }
    return out;
}

bool isWide(const CropRegion& region)
{
    // 1920 x 1080 matches; 1800 x 960 gives 1.875 and does not.
    return region.height > 0 && static_cast<float>(region.width) / static_cast<float>(region.height) == 1.7777778f;
}

} // namespace mirel::app::menu::picture
