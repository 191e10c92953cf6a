#pragma once
// The PNG decoder of the GUI texture loader and the pad chip sheet. libpng's
// warnings go to the log.
#include "ImageDecoderBase.h"

namespace tvn::gui {

class PngDecoder final : public ImageDecoderBase {
public:
    PngDecoder(const std::uint8_t* data, std::size_t size);

    void decode(const std::uint8_t* data, std::size_t size) override;
};

} // namespace tvn::gui
