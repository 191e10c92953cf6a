#pragma once
// The resource loader works on threads of its own: the commands that play
// scripts wait for its steps (worker start and stop, the loads of a frame)
// between frames, giving up after a time no healthy load takes.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace mirel::app::loader {
class Loader;
}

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

// Points the pack folder at `dataDirectory`/data, installs a new loader and
// runs `play` on it between the start and the stop of its worker; the loader
// is taken out again afterwards. A worker that does not start or stop fails
// the command. `play`'s exit code otherwise.
int runWithLoader(const std::string& dataDirectory, const std::function<int(mirel::app::loader::Loader&)>& play);

} // namespace dvtool
