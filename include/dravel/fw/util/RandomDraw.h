#pragma once
// The random choice among several values that the online services share (an
// address of a host, a value of a discovery setting): a Mersenne twister
// seeded once from the system's random device, and a uniform distribution
// over 0 to N whose N is the count of the first draw; later draws keep that
// range, and an index at or past a later count stands for the first value.
#include <cstddef>
#include <mutex>
#include <optional>
#include <random>

namespace dravel::fw::util {

class RandomDraw {
public:
    // Any thread.
    std::size_t draw(std::size_t count);

private:
    std::mutex mutex_;
    std::mt19937 generator_{std::random_device{}()};
    std::optional<std::uniform_int_distribution<std::size_t>> distribution_;
};

} // namespace dravel::fw::util
