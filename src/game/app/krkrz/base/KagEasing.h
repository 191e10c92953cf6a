#pragma once
// The easing curves that the layer drawing and the movers share with the
// shrine minigame.
//
// Stand-in: the shrine minigame's easing helpers plug in here with these two
// calls, computed as that subsystem defines them.
#include <cstdint>

namespace mirel::app::krkrz::KagEasing {

// power > 0: x to that power, at most 1; power < 0: 1 - (1 - x)^-power (1
// when x is past 1); power 0: x.
float ease(float x, float power);

// The eased time after `elapsed` of `duration` ms. `elapsed` is read as an
// unsigned number for the ratio; power 0 gives it back unchanged.
float easeTime(float power, std::int32_t elapsed, std::int32_t duration);

} // namespace mirel::app::krkrz::KagEasing
