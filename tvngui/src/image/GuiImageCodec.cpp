// WebP and AVIF entry points of GuiImageUtil, and the vertical flip.
#include "tvn/gui/GuiImageCodec.h"

#include <avif/avif.h>

#include <cstring>
#include <memory>

#include "orlet/OlMemory.h"
#include "tvn/gui/ImageLimits.h"
#include "tvn/gui/WebpReader.h"

namespace tvn::gui::GuiImageUtil {
namespace {

struct AvifDecoderDeleter {
    void operator()(avifDecoder* decoder) const noexcept { avifDecoderDestroy(decoder); }
};

std::uint8_t* allocateRgba(std::int32_t width, std::int32_t height)
{
    return static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4, 0));
}

} // namespace

std::uint8_t* decodeAvifFromMemory(std::uint8_t* file, std::int32_t size, std::int32_t& width, std::int32_t& height)
{
    if (file == nullptr || size <= 0) {
        return nullptr;
    }
    const std::unique_ptr<avifDecoder, AvifDecoderDeleter> decoder(avifDecoderCreate());
    if (!decoder) {
        return nullptr;
    }
    // Refused while parsing, before the codec allocates for the picture.
    decoder->imageDimensionLimit = static_cast<std::uint32_t>(kMaxImageSide);
    decoder->imageSizeLimit = static_cast<std::uint32_t>(kMaxImageSide) * static_cast<std::uint32_t>(kMaxImageSide);
    if (avifDecoderSetIOMemory(decoder.get(), file, static_cast<std::size_t>(size)) != AVIF_RESULT_OK ||
        avifDecoderParse(decoder.get()) != AVIF_RESULT_OK || avifDecoderNextImage(decoder.get()) != AVIF_RESULT_OK) {
        return nullptr;
    }
    // The size of the decoded picture, which is what the conversion writes.
    const avifImage* image = decoder->image;
    if (image->width == 0 || image->height == 0 || image->width > static_cast<std::uint32_t>(kMaxImageSide) ||
        image->height > static_cast<std::uint32_t>(kMaxImageSide)) {
        return nullptr;
    }
    const auto pictureWidth = static_cast<std::int32_t>(image->width);
    const auto pictureHeight = static_cast<std::int32_t>(image->height);
    std::uint8_t* pixels = allocateRgba(pictureWidth, pictureHeight);
    if (pixels == nullptr) {
        return nullptr;
    }
    // libavif scales any bit depth to 8-bit RGBA straight into the block.
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = 8;
    rgb.pixels = pixels;
    rgb.rowBytes = image->width * 4;
    if (avifImageYUVToRGB(image, &rgb) != AVIF_RESULT_OK) {
        orlet::OlMemoryProvider::deallocate(pixels);
        return nullptr;
    }
    orlet::OlMemoryProvider::deallocate(file);
    width = pictureWidth;
    height = pictureHeight;
    return pixels;
}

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
    orlet::OlMemoryProvider::deallocate(file);
    width = picture->width;
    height = picture->height;
    return pixels;
}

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
        std::memcpy(flipped + rowBytes * static_cast<std::size_t>(y),
                    rgba + rowBytes * static_cast<std::size_t>(height - 1 - y), rowBytes);
    }
    orlet::OlMemoryProvider::deallocate(rgba);
    return flipped;
}

} // namespace tvn::gui::GuiImageUtil
