// 5 x 5 binomial blur of RGBA buffers, shared with the GUI's image helpers.
#include "game/app/loader/ImageDecoder.h"
#include "game/app/loader/ImageDecoderMemory.h"
#include "tvn/gui/GuiImageUtil.h"

namespace mirel::app::loader {

OlBytes Decoder::blurImage(OlBytes pixels, std::int32_t width, std::int32_t height)
{
    const auto byteSize = detail::rgbaByteSize(width, height);
    if (!pixels || !byteSize) {
        return {};
    }
    OlBytes blurred = allocateZeroedBytes(static_cast<std::size_t>(*byteSize));
    if (!blurred) {
        return {};
    }
    tvn::gui::GuiImageUtil::filterA(pixels.get(), blurred.get(), width, height);
    return blurred;
}

} // namespace mirel::app::loader
