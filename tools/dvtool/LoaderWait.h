#pragma once
// The resource loader works on threads of its own: the commands that play
// scripts wait for its steps (worker start and stop, the loads of a frame)
// between frames, giving up after a time no healthy load takes.
#include <chrono>
#include <thread>

namespace dvtool {

inline constexpr auto kLoaderTimeout = std::chrono::seconds(30);

// Polls `step` until it answers true; false on time-out.
template <class Step>
bool waitForLoader(Step step)
{
    const auto deadline = std::chrono::steady_clock::now() + kLoaderTimeout;
    while (!step()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace dvtool
