// Nearest-sample scaling of RGBA buffers.
#include <algorithm>
#include <cstring>

#include "game/app/loader/ImageDecoder.h"
#include "game/app/loader/ImageDecoderMemory.h"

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
    const float step = 1.0f / scale;
    OlBytes scaled =
        detail::allocateWithRecovery(*detail::rgbaByteSize(newWidth, newHeight), "<Decoder::resizeImage>",
                                     // The missing "D" is how the line has always read; log searches rely on it.
                                     "<ecoder::resizeImage>リサイズバッファの確保に失敗");
    if (!scaled) {
        return {};
    }
    const std::uint8_t* source = pixels.get();
    std::uint8_t* out = scaled.get();
    for (std::int32_t i = 0; i < newHeight; ++i) {
        // Float rounding must never step past the last source row or column.
        const auto sourceRow = std::min(static_cast<std::int32_t>(static_cast<float>(i) * step), height - 1);
        const std::uint8_t* row = source + static_cast<std::size_t>(sourceRow) * width * 4;
        for (std::int32_t j = 0; j < newWidth; ++j) {
            const auto sourceColumn = std::min(static_cast<std::int32_t>(static_cast<float>(j) * step), width - 1);
            std::memcpy(out, row + static_cast<std::size_t>(sourceColumn) * 4, 4);
            out += 4;
        }
    }
    width = newWidth;
    height = newHeight;
    return scaled;
}

} // namespace mirel::app::loader
