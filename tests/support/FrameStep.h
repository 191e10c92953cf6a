#pragma once
// One update of the player's 60 Hz frame: the step by which tests advance
// devices and timers.

namespace dravel::test {

inline constexpr float kFrame = 1.0f / 60.0f;

} // namespace dravel::test
