#pragma once

#include <cstdint>

// The high-resolution performance counter. Elapsed milliseconds are
// (end - start) * 1000 / getFrequency().
namespace orlet::OlTimer {

// The counter's current value; 0 when it cannot be read.
std::int64_t getCounter();
// Counter ticks per second; 0 when the counter cannot be read.
std::int64_t getFrequency();

} // namespace orlet::OlTimer
