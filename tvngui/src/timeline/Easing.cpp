/*
 * Maps a linear fraction to an eased one and mixes two values with it. easeProgress() picks the
 * curve by number, with bounce() and cube() as building blocks that the In and InOut forms mirror
 * or halve. easeValue() takes numbers that lie one lower and shifts them before it asks
 * easeProgress(). Nothing clamps x, and the circle curves need it within 0 to 1: CircleIn at 1.5
 * takes the root of a negative number.
 */
#include "Easing.h"

#include <cmath>

namespace tvn::gui {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Four parabolas that meet at height 1, with low points at 0.75, 0.9375 and 0.984375 after the
// first. At y = 2 / 2.75 the second arc gives 0.25 + 0.75 = 1.
float bounce(float y)
{
    constexpr float k = 7.5625f;
    if (y < 1.0f / 2.75f) {
        return k * y * y;
    }
    if (y < 2.0f / 2.75f) {
        y -= 1.5f / 2.75f;
        return k * y * y + 0.75f;
    }
    if (y < 2.5f / 2.75f) {
        y -= 2.25f / 2.75f;
        return k * y * y + 0.9375f;
    }
    y -= 2.625f / 2.75f;
    return k * y * y + 0.984375f;
}

float cube(float y)
{
    return y * y * y;
}

} // namespace

float easeProgress(std::int32_t type, float x)
{
    switch (static_cast<Interpolation>(type)) {
    case Interpolation::None:
        // Stays 0 even at x = 1, so the value jumps only when the next key becomes current.
        return 0.0f;
    case Interpolation::FastInSlowOut:
        return std::sin(x * kPi / 2.0f);
    case Interpolation::SlowInFastOut:
        return std::sin((x - 1.0f) * kPi / 2.0f) + 1.0f;
    case Interpolation::SlowInSlowOut:
        return (std::sin((x - 0.5f) * kPi) + 1.0f) * 0.5f;
    case Interpolation::EasingIn:
        return cube(x);
    case Interpolation::EasingOut:
        return cube(x - 1.0f) + 1.0f;
    case Interpolation::EasingInOut:
        // Both halves give 0.5 at x = 0.5, so the curve has no step there.
        return x <= 0.5f ? 4.0f * cube(x) : 4.0f * cube(x - 1.0f) + 1.0f;
    case Interpolation::BounceIn:
        return 1.0f - bounce(1.0f - x);
    case Interpolation::BounceOut:
        return bounce(x);
    case Interpolation::BounceInOut:
        return x < 0.5f ? (1.0f - bounce(1.0f - 2.0f * x)) * 0.5f : bounce(2.0f * x - 1.0f) * 0.5f + 0.5f;
    case Interpolation::CircleIn:
        return 1.0f - std::sqrt(1.0f - x * x);
    case Interpolation::CircleOut:
        return std::sqrt(1.0f - (x - 1.0f) * (x - 1.0f));
    case Interpolation::CircleInOut:
        return x <= 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * x * x)) * 0.5f
                         : (std::sqrt(1.0f - (2.0f * x - 2.0f) * (2.0f * x - 2.0f)) + 1.0f) * 0.5f;
    case Interpolation::ExponentialIn:
        // Starts at 2^-10, about 0.001, rather than 0; ExponentialOut likewise ends just short of
        // 1.
        return std::exp2(10.0f * (x - 1.0f));
    case Interpolation::ExponentialOut:
        return 1.0f - std::exp2(-10.0f * x);
    case Interpolation::ExponentialInOut:
        return x < 0.5f ? std::exp2(10.0f * (2.0f * x - 1.0f)) * 0.5f
                        : (2.0f - std::exp2(-10.0f * (2.0f * x - 1.0f))) * 0.5f;
    case Interpolation::Linear:
    default:
        return x;
    }
}

float easeValue(std::int32_t type, float from, float to, float x)
{
    // Curve 0 is linear either way; shifting it up would select "None".
    const std::int32_t curve = type >= 1 && type <= 15 ? type + 1 : static_cast<std::int32_t>(Interpolation::Linear);
    // Type 4 becomes curve 5, EasingIn: from 10 to 20 at x = 0.5 gives 10 + 10 × 0.125 = 11.25.
    return from + (to - from) * easeProgress(curve, x);
}

} // namespace tvn::gui
