#pragma once
// The WebP decoder of the GUI texture loader (libwebp). Refused data (not a
// still WebP libwebp reads, fragment-flagged, a side above kMaxImageSide)
// leaves the decoder without pixels and size.
#include "../image/ImageDecoderBase.h"

namespace tvn::gui {

class WebpImageDecoder final : public ImageDecoderBase {
public:
    WebpImageDecoder(const std::uint8_t* data, std::size_t size);
    void decode(const std::uint8_t* data, std::size_t size) override;
};

} // namespace tvn::gui
