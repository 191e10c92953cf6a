// Nearest-sample scaling of RGBA buffers, shared with the GUI's image helpers.
#include "game/app/loader/ImageDecoder.h"
#include "game/app/loader/ImageDecoderMemory.h"
#include "tvn/gui/GuiImageUtil.h"

namespace mirel::app::loader {
namespace {

// The side a scaled side truncates to, or -1 when it is not a usable size
// (negative, not a number, or above kMaxImageSide).
std::int32_t scaledSide(std::int32_t side, float scale)
{
    const float scaled = static_cast<float>(side) * scale;
    if (!(scaled >= 0.0f && scaled < static_cast<float>(kMaxImageSide + 1))) {
        return -1;
    }
    return static_cast<std::int32_t>(scaled);
}

} // namespace

OlBytes Decoder::resizeImage(OlBytes pixels, std::int32_t& width, std::int32_t& height, float scale)
{
    if (!pixels || !detail::rgbaByteSize(width, height)) {
        return {};
    }
    const std::int32_t newHeight = scaledSide(height, scale);
    const std::int32_t newWidth = scaledSide(width, scale);
    if (newHeight < 0 || newWidth < 0) {
        return {};
    }
    OlBytes scaled =
        detail::allocateWithRecovery(*detail::rgbaByteSize(newWidth, newHeight), "<Decoder::resizeImage>",
                                     // The missing "D" is how the line has always read; log searches rely on it.
                                     "<ecoder::resizeImage>リサイズバッファの確保に失敗");
    if (!scaled) {
        return {};
    }
    tvn::gui::GuiImageUtil::resample(pixels.get(), width, height, scaled.get(), newWidth, newHeight, 4);
    width = newWidth;
    height = newHeight;
    return scaled;
}

} // namespace mirel::app::loader
