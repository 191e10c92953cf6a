#pragma once
// The stage's chance: whole numbers 0 to 32767 from a generator of our own,
// so that the effects' ranges (a value / 32767) hold on every platform and
// tests can fix the sequence. Main thread only.
#include <cstdint>

namespace mirel::app::krkrz::KagRandom {

// The next value, 0 to 32767.
std::int32_t next();
// Restarts the sequence; the process starts as if seeded with 1.
void seed(std::uint32_t value);

} // namespace mirel::app::krkrz::KagRandom
