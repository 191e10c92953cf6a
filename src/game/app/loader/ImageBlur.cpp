// 5 x 5 binomial blur of RGBA buffers.
#include <array>

#include "game/app/loader/ImageDecoder.h"
#include "game/app/loader/ImageDecoderMemory.h"

namespace mirel::app::loader {
namespace {

constexpr int kRadius = 2;
constexpr std::array<int, 2 * kRadius + 1> kBinomial = {1, 4, 6, 4, 1};

// Weight of the source pixel (dy, dx) away; the 25 weights sum to 1.
// Dividing by 256 keeps every weight exact in float.
constexpr float weightAt(int dy, int dx)
{
    return static_cast<float>(kBinomial[dy + kRadius] * kBinomial[dx + kRadius]) / 256.0f;
}

} // namespace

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
    const std::uint8_t* source = pixels.get();
    std::uint8_t* out = blurred.get();
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            float sum[3] = {0.0f, 0.0f, 0.0f};
            // Pixels outside the image add nothing and the weights are not
            // renormalised, so the borders darken.
            for (int dy = -kRadius; dy <= kRadius; ++dy) {
                const std::int32_t sy = y + dy;
                if (sy < 0 || sy >= height) {
                    continue;
                }
                for (int dx = -kRadius; dx <= kRadius; ++dx) {
                    const std::int32_t sx = x + dx;
                    if (sx < 0 || sx >= width) {
                        continue;
                    }
                    const std::uint8_t* p = source + (static_cast<std::size_t>(sy) * width + sx) * 4;
                    const float weight = weightAt(dy, dx);
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += weight * static_cast<float>(p[c]);
                    }
                }
            }
            std::uint8_t* o = out + (static_cast<std::size_t>(y) * width + x) * 4;
            for (int c = 0; c < 3; ++c) {
                o[c] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(sum[c]) & 0xFFu);
            }
            o[3] = 0xFF;
        }
    }
    return blurred;
}

} // namespace mirel::app::loader
