#pragma once
// Steps a simple HTTP manager as the main thread does, for the tests that
// wait for its results.
#include <chrono>
#include <functional>
#include <thread>

#include "dravel/fw/net/SimpleHttpManager.h"

namespace dravel::test::net {

// Calls update until `done` holds; false after `limit`.
inline bool updateUntil(fw::net::SimpleHttpManager& manager, const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        manager.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace dravel::test::net
