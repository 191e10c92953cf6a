#pragma once
// The power easing of the KAG runtime: the shrine's slip movers, the layer
// movers, transitions and the layer drawing share these two curves.
// Negative powers ease out (fast start), positive ones ease in.
#include <cstdint>

namespace mirel::app::krkrz::KagEasing {

// power > 0: x to that power, at most 1; power < 0: 1 - (1 - x)^-power (1
// when x is past 1); power 0: x.
float ease(float x, float power);

// The eased time after `elapsed` of `duration` (same unit). Power 0 gives
// `elapsed` back unchanged, not limited to the duration; a duration of 0 or
// less gives the duration, so the move counts as done instead of dividing
// by zero.
float easeTime(float power, std::uint32_t elapsed, float duration);

} // namespace mirel::app::krkrz::KagEasing
