#pragma once
// The AVIF decoder of the GUI texture loader (libavif): the first image,
// converted to 8-bit RGBA. Data that does not parse or decode, a side above
// kMaxImageSide or a failed conversion leaves the decoder without pixels and
// size.
#include "../image/ImageDecoderBase.h"

namespace tvn::gui {

class AvifImageDecoder final : public ImageDecoderBase {
public:
    AvifImageDecoder(const std::uint8_t* data, std::size_t size);
    void decode(const std::uint8_t* data, std::size_t size) override;
};

} // namespace tvn::gui
