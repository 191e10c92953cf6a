/*
 * Holds the number rules for text rendering as functions without shared state, so each result
 * depends only on its arguments and, in shrinkToFit, on the callback. Sizes are rounded by adding
 * a half and truncating, and out-of-range input is clamped or given a neutral result.
 */
#include "TextNodeRendering.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tvn::gui::text_render {

float resolutionFactor(std::int32_t size, bool fixedResolution, float drawResolutionScale)
{
    if (fixedResolution) {
        return 1.0f;
    }
    if (drawResolutionScale != 1.0f) {
        return drawResolutionScale;
    }
    return size <= kLargestUpscaledSize ? kSmallSizeUpscale : 1.0f;
}

std::int32_t scaledPixelSize(float size, float scale)
{
    // Held inside the int32 range before the cast; NaN gives 0.
    constexpr float kLargest = 1.0e9f;
    const float pixels = size * scale + 0.5f;
    if (std::isnan(pixels)) {
        return 0;
    }
    // A size of 15 at scale 1.5 gives 22.5, plus the half 23.
    return static_cast<std::int32_t>(std::clamp(pixels, -kLargest, kLargest));
}

std::int32_t effectPixelSize(float amount, float scale)
{
    return std::max(1, scaledPixelSize(amount, scale));
}

std::int32_t shrinkToFit(std::int32_t size, float limit, const std::function<float(std::int32_t)>& measure)
{
    float measured = measure(size);
    while (measured > limit && size > kMinimumAdjustedSize) {
        // The last step is cut short at the minimum: 9 goes to 7, 5, then 4. A size already below
        // 4 is returned as it came.
        size = std::max(kMinimumAdjustedSize, size - kAdjustStep);
        measured = measure(size);
    }
    return size;
}

std::string colourCodePrefix(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02X%02X%02X", red, green, blue);
    return std::string(1, '\x02') + digits;
}

std::array<float, 2> anchorOffset(std::int32_t alignment, float freeX, float freeY)
{
    if (alignment < 0 || alignment > 8) {
        return {0.0f, 0.0f};
    }
    // Columns left, centre, right; rows top, middle, bottom.
    const float column = static_cast<float>(alignment % 3) * 0.5f;
    // Integer division picks the row: code 5 is column 2, row 1, so it adds all the free width and
    // half the free height.
    const float row = static_cast<float>(alignment / 3) * 0.5f;
    return {freeX * column, freeY * row};
}

std::int32_t blendModeForCode(std::int32_t code)
{
    switch (code) {
    case 1:
        return 0;
    case 2:
        return 11;
    case 3:
        return 12;
    case 4:
        return 13;
    case 5:
        return 14;
    default:
        return -1;
    }
}

OverflowPulse overflowPulse(float seconds)
{
    // `k` is the hundredths within the current second: 2.25 seconds gives 25, so red is 63 and
    // yellow 191.
    const std::int32_t k = static_cast<std::int32_t>(seconds * 100.0f) % 100;
    const auto clampAlpha = [](float alpha) { return std::clamp(static_cast<std::int32_t>(alpha), 0, 255); };
    return {clampAlpha(static_cast<float>(k * 255 / 100)),
            clampAlpha((1.0f - static_cast<float>(k) / 100.0f) * 255.0f)};
}

} // namespace tvn::gui::text_render
