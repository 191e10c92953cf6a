#pragma once
// The easing curves of keyframe interpolation, in single precision; the
// host cursor's easeValue over the same curves is in tvn/gui/GuiCursor.h.
#include <cstdint>

#include "tvn/gui/GuiCursor.h"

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

} // namespace tvn::gui
