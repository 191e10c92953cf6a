#pragma once
// The scenario clock as the layers, the movers, the transitions and the
// compiler read it. The `Kag` module keeps and advances it (Kag_clock.cpp);
// this header is the part of its face that the rooms below it need.
#include <cstdint>

namespace mirel::app::krkrz::Kag {

// The scenario clock in milliseconds.
std::int32_t now();
void setNow(std::int32_t milliseconds);

// The scenario delta: milliseconds the last update added to the clock; the
// time budget of the commands.
std::int32_t frameStep();
void setFrameStep(std::int32_t milliseconds);

} // namespace mirel::app::krkrz::Kag
