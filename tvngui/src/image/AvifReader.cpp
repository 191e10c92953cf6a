// AVIF reading through libavif.
#include "tvn/gui/AvifReader.h"

#include <avif/avif.h>

#include "tvn/gui/ImageLimits.h"

namespace tvn::gui {

void AvifReader::DecoderDeleter::operator()(avifDecoder* decoder) const noexcept
{
    avifDecoderDestroy(decoder);
}

AvifReader::AvifReader(const std::uint8_t* data, std::size_t size) : decoder_(avifDecoderCreate())
{
    if (!decoder_ || data == nullptr || size == 0) {
        return;
    }
    // Refused while parsing, before the codec allocates for the picture.
    decoder_->imageDimensionLimit = static_cast<std::uint32_t>(kMaxImageSide);
    decoder_->imageSizeLimit = static_cast<std::uint32_t>(kMaxImageSide) * static_cast<std::uint32_t>(kMaxImageSide);
    if (avifDecoderSetIOMemory(decoder_.get(), data, size) != AVIF_RESULT_OK ||
        avifDecoderParse(decoder_.get()) != AVIF_RESULT_OK || avifDecoderNextImage(decoder_.get()) != AVIF_RESULT_OK) {
        return;
    }
    // The size of the decoded picture, which is what the conversion writes.
    const avifImage* image = decoder_->image;
    const auto side = static_cast<std::uint32_t>(kMaxImageSide);
    if (image->width == 0 || image->height == 0 || image->width > side || image->height > side) {
        return;
    }
    picture_ = AvifPicture{static_cast<std::int32_t>(image->width), static_cast<std::int32_t>(image->height)};
}

AvifReader::~AvifReader() = default;

bool AvifReader::convertInto(std::uint8_t* rgba) const
{
    if (!picture_ || rgba == nullptr) {
        return false;
    }
    // libavif scales any bit depth to 8-bit RGBA straight into the block.
    const avifImage* image = decoder_->image;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = 8;
    rgb.pixels = rgba;
    rgb.rowBytes = image->width * 4;
    return avifImageYUVToRGB(image, &rgb) == AVIF_RESULT_OK;
}

} // namespace tvn::gui
