#pragma once
// Float to integer for numbers that come from files and scripts: a plain
// cast of a value outside the target's range (or of a NaN) is undefined, and
// outside data can hold any value.
#include <cmath>
#include <concepts>
#include <limits>

namespace orlet {

// `value` truncated towards zero, held to the range of `Int`; NaN gives 0.
template <std::integral Int, std::floating_point Float>
Int saturatingCast(Float value) noexcept
{
    if (std::isnan(value)) return 0;
    // The minimum is 0 or a power of two, exact in any floating type; the
    // maximum is exact or rounds up to the next power of two, which is out of
    // range itself. So every value in range passes both tests.
    if (value <= static_cast<Float>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (value >= static_cast<Float>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

} // namespace orlet
