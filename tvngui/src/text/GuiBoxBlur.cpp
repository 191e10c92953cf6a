/*
 * Blurs the alpha of an image in two passes, rows into a scratch image and then that image's
 * columns into the result. Each pass truncates to whole alphas.
 */
#include "GuiBoxBlur.h"

#include <cstddef>

namespace tvn::gui {

namespace {

constexpr std::int32_t kReach = 5;
// 1/11 in single precision, summed tap by tap so results match to the bit.
constexpr float kTapWeight = 0.09090909f;

std::uint16_t blurredWord(float sum)
{
    // A lone alpha of 255 sums to about 23.18 across, giving the word 0x17FF; the second pass
    // makes about 2.09 of that 23, so 2.
    return std::uint16_t(std::uint32_t(sum) << 8 | 0xFF);
}

} // namespace

std::vector<std::uint16_t> boxBlurLuminanceAlpha(const std::vector<std::uint16_t>& image, std::int32_t width,
                                                 std::int32_t height)
{
    const std::size_t count = std::size_t(width) * std::size_t(height);
    // The sign tests come first because a negative size makes `count` meaningless.
    if (width <= 0 || height <= 0 || image.size() < count) {
        return image;
    }
    std::vector<std::uint16_t> across(count);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint16_t* row = image.data() + std::size_t(y) * width;
        for (std::int32_t x = 0; x < width; ++x) {
            float sum = 0.0f;
            for (std::int32_t k = x - kReach; k <= x + kReach; ++k) {
                const std::uint32_t alpha = (k >= 0 && k < width) ? row[k] >> 8 : 0u;
                sum += float(alpha) * kTapWeight;
            }
            across[std::size_t(y) * width + x] = blurredWord(sum);
        }
    }
    // Reads `across` and writes elsewhere, since a column blurred in place would feed finished
    // pixels into the taps below them.
    std::vector<std::uint16_t> result(count, 0);
    for (std::int32_t x = 0; x < width; ++x) {
        for (std::int32_t y = 0; y < height; ++y) {
            float sum = 0.0f;
            for (std::int32_t k = y - kReach; k <= y + kReach; ++k) {
                const std::uint32_t alpha = (k >= 0 && k < height) ? across[std::size_t(k) * width + x] >> 8 : 0u;
                sum += float(alpha) * kTapWeight;
            }
            result[std::size_t(y) * width + x] = blurredWord(sum);
        }
    }
    return result;
}

} // namespace tvn::gui
