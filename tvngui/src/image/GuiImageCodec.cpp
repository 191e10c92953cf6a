// WebP and AVIF entry points of GuiImageUtil, and the vertical flip.
#include "tvn/gui/GuiImageCodec.h"

#include <cstring>

#include "orlet/OlMemory.h"
#include "AvifReader.h"
#include "tvn/gui/ImageLimits.h"
#include "tvn/gui/WebpReader.h"

namespace tvn::gui::GuiImageUtil {
namespace {

// Null for a size above the limits: the callers size the block from a
// file's headers.
std::uint8_t* allocateRgba(std::int32_t width, std::int32_t height)
{
    if (!withinImageLimits(width, height)) {
        return nullptr;
    }
    // Both sides are widened before multiplying, so the byte count is computed in 64 bits.
    return static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4, 0));
}

} // namespace

// On success the file block is released and the caller owns the returned pixels instead. On
// failure the result is null, the file still belongs to the caller, and width and height are left
// unwritten. The file must therefore come from OlMemoryProvider.
std::uint8_t* decodeAvifFromMemory(std::uint8_t* file, std::int32_t size, std::int32_t& width, std::int32_t& height)
{
    if (file == nullptr || size <= 0) {
        return nullptr;
    }
    const AvifReader reader(file, static_cast<std::size_t>(size));
    const auto& picture = reader.picture();
    if (!picture) {
        return nullptr;
    }
    std::uint8_t* pixels = allocateRgba(picture->width, picture->height);
    if (pixels == nullptr) {
        return nullptr;
    }
    if (!reader.convertInto(pixels)) {
        orlet::OlMemoryProvider::deallocate(pixels);
        return nullptr;
    }
    // The reader reads the file no more once the picture is converted.
    orlet::OlMemoryProvider::deallocate(file);
    width = picture->width;
    height = picture->height;
    return pixels;
}

// Ownership works as in decodeAvifFromMemory. The probe supplies the size first, so the block can
// be allocated before the decoder writes straight into it.
std::uint8_t* decodeWebpFromMemory(std::uint8_t* file, std::int32_t size, std::int32_t& width, std::int32_t& height)
{
    if (file == nullptr || size <= 0) {
        return nullptr;
    }
    const auto length = static_cast<std::size_t>(size);
    const auto picture = probeWebp(file, length);
    if (!picture) {
        return nullptr;
    }
    std::uint8_t* pixels = allocateRgba(picture->width, picture->height);
    if (pixels == nullptr) {
        return nullptr;
    }
    if (!decodeWebpInto(file, length, *picture, pixels)) {
        orlet::OlMemoryProvider::deallocate(pixels);
        return nullptr;
    }
    // Released only now because both the probe and the decoder read from it.
    orlet::OlMemoryProvider::deallocate(file);
    width = picture->width;
    height = picture->height;
    return pixels;
}

// Builds the flipped picture in a new block and releases the old one, so after success the caller
// must go on with the returned pointer. On null the input is untouched and still the caller's.
std::uint8_t* flipVertical(std::uint8_t* rgba, std::int32_t width, std::int32_t height)
{
    if (rgba == nullptr || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        return nullptr;
    }
    std::uint8_t* flipped = allocateRgba(width, height);
    if (flipped == nullptr) {
        return nullptr;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (std::int32_t y = 0; y < height; ++y) {
        // With height 3, target row 0 takes source row 2, row 1 takes row 1 and row 2 takes row 0.
        std::memcpy(flipped + rowBytes * static_cast<std::size_t>(y),
                    rgba + rowBytes * static_cast<std::size_t>(height - 1 - y), rowBytes);
    }
    orlet::OlMemoryProvider::deallocate(rgba);
    return flipped;
}

} // namespace tvn::gui::GuiImageUtil
