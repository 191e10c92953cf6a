#pragma once
// The easing curves of keyframe interpolation, in single precision.
#include <cstdint>

namespace tvn::gui {

// Interpolation types as layouts name them ("None" 0 … "ExponentialInOut" 16).
enum class Interpolation : std::int32_t {
    None,
    Linear,
    FastInSlowOut,
    SlowInFastOut,
    SlowInSlowOut,
    EasingIn,
    EasingOut,
    EasingInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    CircleIn,
    CircleOut,
    CircleInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
};

// The eased fraction of a key span at `x` (0 to 1) by an interpolation type:
// "None" holds at 0, and any number outside the table is linear.
float easeProgress(std::int32_t type, float x);

// from + (to − from) × curve(x) for animations outside keyframes (the drawn
// cursor's steps). The curves are numbered one lower than the interpolation
// types, so there is no "None": 0 and any unknown number are linear.
float easeValue(std::int32_t type, float from, float to, float x);

} // namespace tvn::gui
