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
        return 1.0f - x < 0.0f ? 1.0f : 1.0f - std::pow(1.0f - x, -power);
    }
    return x;
}

float easeTime(float power, std::int32_t elapsed, std::int32_t duration)
{
    if (power == 0.0f) {
        return static_cast<float>(elapsed);
    }
    const float total = static_cast<float>(duration);
    const float base = static_cast<float>(static_cast<std::uint32_t>(elapsed)) / total;
    if (power < 0.0f) {
        return 1.0f - base < 0.0f ? total : (1.0f - std::pow(1.0f - base, -power)) * total;
    }
    return base > 1.0f ? total : std::pow(base, power) * total;
}

} // namespace mirel::app::krkrz::KagEasing
