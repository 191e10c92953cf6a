/*
 * Works out a rectangle with an image's proportions and, on raw pixel buffers, does
 * nearest-neighbour scaling and two small blurs. The functions keep no state and allocate nothing:
 * the caller provides source and target, both with tightly packed rows. Source and target must not
 * overlap, since pixels are still read from the source after target pixels have been written.
 * Sizes of zero or less make the pixel functions return without touching the target.
 */
#include "tvn/gui/GuiImageUtil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "../draw/GuiDrawTypes.h"

namespace tvn::gui::GuiImageUtil {
namespace {

// Separable binomial blur of channels 0-2. Neighbours outside the image add
// nothing and the weights are not renormalised, so the borders darken; the
// float sums are truncated.
template <std::size_t N>
void blur(const std::uint8_t* source, std::uint8_t* target, int width, int height, const std::array<int, N>& binomial,
          float norm)
{
    // N is odd, so the kernel is centred: five weights reach two pixels each way, three reach one.
    constexpr int radius = static_cast<int>(N / 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum[3] = {0.0f, 0.0f, 0.0f};
            for (int dy = -radius; dy <= radius; ++dy) {
                const int sy = y + dy;
                if (sy < 0 || sy >= height) {
                    continue;
                }
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = x + dx;
                    if (sx < 0 || sx >= width) {
                        continue;
                    }
                    const std::uint8_t* p = source + (static_cast<std::size_t>(sy) * width + sx) * 4;
                    // Both factors are powers-of-two fractions, so every weight is exact.
                    const float weight = static_cast<float>(binomial[dy + radius]) / norm *
                                         (static_cast<float>(binomial[dx + radius]) / norm);
                    // Channel 3 is left to the callers, and colours are not weighted by alpha, so
                    // the colour of transparent pixels bleeds into their neighbours.
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += weight * static_cast<float>(p[c]);
                    }
                }
            }
            std::uint8_t* o = target + (static_cast<std::size_t>(y) * width + x) * 4;
            for (int c = 0; c < 3; ++c) {
                // For the corner of an all-white image the three-weight kernel keeps (3/4) * (3/4)
                // of 255, which is 143.4 and is stored as 143.
                o[c] = static_cast<std::uint8_t>(std::min(static_cast<int>(sum[c]), 255));
            }
        }
    }
}

std::size_t rgbaBytes(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

} // namespace

GuiRectF fitRectKeepAspect(const GuiRectF& image, const GuiRectF& box)
{
    const float boxWidth = box.x1 - box.x0;
    const float boxHeight = box.y1 - box.y0;
    const float imageWidth = image.x1 - image.x0;
    const float imageHeight = image.y1 - image.y0;
    const float boxAspect = std::fabs(boxWidth / boxHeight);
    const float imageAspect = std::fabs(imageWidth / imageHeight);
    // Written as a negation so that NaN from a 0 by 0 box also returns the box unchanged, as does
    // a box of zero width.
    if (!(boxAspect > 0.0f) || boxAspect == imageAspect) {
        return box;
    }
    GuiRectF fitted = box;
    // The shape of the box alone decides which side is kept. A tall box keeps its height: a square
    // image in a box 100 wide and 200 high gets width 200, centred, so x runs from -50 to 150 when
    // the box starts at 0. A wide or square box keeps its width in the same way, and the height
    // may come out larger or smaller than the box.
    if (boxHeight > boxWidth) {
        const float width = imageWidth * boxHeight / imageHeight;
        const float centre = (box.x0 + box.x1) / 2.0f;
        fitted.x0 = centre - width / 2.0f;
        fitted.x1 = centre + width / 2.0f;
    } else {
        const float height = imageHeight * boxWidth / imageWidth;
        const float centre = (box.y0 + box.y1) / 2.0f;
        fitted.y0 = centre - height / 2.0f;
        fitted.y1 = centre + height / 2.0f;
    }
    return fitted;
}

// Each target pixel copies one whole source pixel without blending, which is why packed 2-byte
// pixels work as well as 4-byte ones. Other pixel sizes leave the target untouched.
void resample(const void* source, int sourceWidth, int sourceHeight, void* target, int targetWidth, int targetHeight,
              int bytesPerPixel)
{
    if (bytesPerPixel != 2 && bytesPerPixel != 4) {
        return;
    }
    if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) {
        return;
    }
    const auto* in = static_cast<const std::uint8_t*>(source);
    auto* out = static_cast<std::uint8_t*>(target);
    const float rowStep = static_cast<float>(sourceHeight) / static_cast<float>(targetHeight);
    for (int i = 0; i < targetHeight; ++i) {
        // Float rounding must never step past the last source row or column.
        const int row = std::min(static_cast<int>(rowStep * static_cast<float>(i)), sourceHeight - 1);
        const std::uint8_t* sourceRow = in + static_cast<std::size_t>(row) * sourceWidth * bytesPerPixel;
        for (int j = 0; j < targetWidth; ++j) {
            // Truncation picks the column: from 2 to 4 columns the sources are 0, 0, 1, 1, and
            // from 4 to 2 they are 0 and 2.
            const int column = std::min(static_cast<int>(static_cast<float>(j) * static_cast<float>(sourceWidth) /
                                                         static_cast<float>(targetWidth)),
                                        sourceWidth - 1);
            std::memcpy(out, sourceRow + static_cast<std::size_t>(column) * bytesPerPixel,
                        static_cast<std::size_t>(bytesPerPixel));
            out += bytesPerPixel;
        }
    }
}

// Blurs with the five-weight kernel, whose weights sum to the norm of 16, and makes the result
// fully opaque whatever the source alpha was.
void filterA(const std::uint8_t* source, std::uint8_t* target, int width, int height)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    std::memset(target, 0, rgbaBytes(width, height));
    blur(source, target, width, height, std::array<int, 5>{1, 4, 6, 4, 1}, 16.0f);
    for (std::size_t i = 3; i < rgbaBytes(width, height); i += 4) {
        target[i] = 255;
    }
}

// The lighter blur, with weights summing to 4. Unlike filterA it carries the source alpha over
// unblurred.
void filterB(const std::uint8_t* source, std::uint8_t* target, int width, int height)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    std::memset(target, 0, rgbaBytes(width, height));
    blur(source, target, width, height, std::array<int, 3>{1, 2, 1}, 4.0f);
    for (std::size_t i = 3; i < rgbaBytes(width, height); i += 4) {
        target[i] = source[i];
    }
}

} // namespace tvn::gui::GuiImageUtil
