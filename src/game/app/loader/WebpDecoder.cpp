// WebP decoding for the loader: the GUI library's WebP reader with the
// loader's pixel budget and its allocation that can make room.
#include "tvn/gui/WebpReader.h"

#include "game/app/loader/ImageDecoder.h"
#include "game/app/loader/ImageDecoderMemory.h"

namespace mirel::app::loader {

OlBytes Decoder::decodeWebp(OlBytes file, std::int32_t& size, std::int32_t& width, std::int32_t& height)
{
    if (!file || size <= 0) {
        return {};
    }
    const auto length = static_cast<std::size_t>(size);
    // Refused from the header, before anything is allocated for the picture.
    const auto picture = tvn::gui::probeWebp(file.get(), length);
    if (!picture) {
        return {};
    }
    const auto byteSize = detail::decodedByteSize(picture->width, picture->height);
    if (!byteSize) {
        return {};
    }
    OlBytes pixels = detail::allocateWithRecovery(*byteSize, "<Decoder::decodeWebp>",
                                                  "<Decoder::decodeWebp>デコードバッファの確保に失敗");
    if (!pixels || !tvn::gui::decodeWebpInto(file.get(), length, *picture, pixels.get())) {
        return {};
    }
    width = picture->width;
    height = picture->height;
    size = *byteSize;
    return pixels;
}

} // namespace mirel::app::loader
