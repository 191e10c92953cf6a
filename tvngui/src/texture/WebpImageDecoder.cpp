#include "WebpImageDecoder.h"

#include "tvn/gui/WebpReader.h"

namespace tvn::gui {

WebpImageDecoder::WebpImageDecoder(const std::uint8_t* data, std::size_t size)
{
    WebpImageDecoder::decode(data, size);
}

void WebpImageDecoder::decode(const std::uint8_t* data, std::size_t size)
{
    clearPixels();
    // The probe applies the size limits and libwebp's header checks, so
    // nothing is allocated for a picture that would be refused.
    const auto picture = probeWebp(data, size);
    if (!picture) {
        return;
    }
    decodeInto(picture->width, picture->height,
               [&](std::uint8_t* pixels) { return decodeWebpInto(data, size, *picture, pixels); });
}

} // namespace tvn::gui
