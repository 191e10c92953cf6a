#pragma once
// Small arithmetic the movers share (internal).
#include <cmath>
#include <cstdint>
#include <limits>

namespace mirel::app::krkrz::mover_detail {

inline float lerp(float a, float b, float f)
{
    return a + (b - a) * f;
}

inline float opacityOf(std::uint32_t color)
{
    return static_cast<float>(color >> 24);
}

// The integer part, limited to the int32 range (NaN gives 0).
inline std::int32_t truncToInt(double value)
{
    if (!(value == value)) {
        return 0;
    }
    const double limited = std::fmax(std::fmin(std::trunc(value), std::numeric_limits<std::int32_t>::max()),
                                     std::numeric_limits<std::int32_t>::min());
    return static_cast<std::int32_t>(limited);
}

// Elapsed KAG time as a signed 32-bit clock difference.
inline std::int32_t elapsedSince(std::int32_t start, std::int32_t now, std::int32_t offset)
{
    return static_cast<std::int32_t>(static_cast<std::int64_t>(offset) + now - start);
}

// The fractional part of elapsed / period, in [0, 1).
inline float loopFraction(std::int32_t elapsed, std::int32_t period)
{
    const double turns = static_cast<double>(elapsed) / static_cast<double>(period);
    const double fraction = turns - std::floor(turns);
    return static_cast<float>(fraction < 1.0 ? fraction : 0.0);
}

} // namespace mirel::app::krkrz::mover_detail
