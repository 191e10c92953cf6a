/*
 * Bends linear progress by a power, as a fraction or as elapsed time.
 */
#include "game/app/krkrz/base/KagEasing.h"

#include <algorithm>
#include <cmath>

namespace mirel::app::krkrz::KagEasing {

float ease(float x, float power)
{
    if (power > 0.0f) {
        return std::min(std::pow(x, power), 1.0f);
    }
    if (power < 0.0f) {
        // Past 1 the base would be negative, and a fractional power of it NaN.
        return 1.0f - x < 0.0f ? 1.0f : 1.0f - std::pow(1.0f - x, -power);
    }
    return x;
}

float easeTime(float power, std::uint32_t elapsed, float duration)
{
    if (power == 0.0f) {
        return static_cast<float>(elapsed);
    }
    if (!(duration > 0.0f)) {
        return duration;
    }
    const float t = static_cast<float>(elapsed) / duration;
    if (t > 1.0f) {
        return duration;
    }
    if (power < 0.0f) {
        // Power -2 at 250 of 1000 gives (1 - 0.75^2) * 1000 = 437.5.
        return (1.0f - std::pow(1.0f - t, -power)) * duration;
    }
    return std::pow(t, power) * duration;
}

} // namespace mirel::app::krkrz::KagEasing
