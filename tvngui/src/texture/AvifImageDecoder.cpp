#include "AvifImageDecoder.h"

#include "../image/AvifReader.h"

namespace tvn::gui {

AvifImageDecoder::AvifImageDecoder(const std::uint8_t* data, std::size_t size)
{
    AvifImageDecoder::decode(data, size);
}

void AvifImageDecoder::decode(const std::uint8_t* data, std::size_t size)
{
    clearPixels();
    const AvifReader reader(data, size);
    const auto& picture = reader.picture();
    if (!picture) {
        return;
    }
    // A picture that does not convert is refused rather than shown as a
    // block of zeros.
    decodeInto(picture->width, picture->height, [&](std::uint8_t* pixels) { return reader.convertInto(pixels); });
}

} // namespace tvn::gui
