#pragma once
// Drives a loader's worker the way the game's main frame does, with
// time-outs so a broken worker fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/app/loader/Loader.h"

namespace mirel::app::loader::test {

// The worker reads the data folder before it is ready: on a machine loaded
// many times over that has taken longer than 20 s under the sanitizers.
inline constexpr std::chrono::seconds kWorkerTimeout{120};

inline void startWorker(Loader& loader)
{
    const auto deadline = std::chrono::steady_clock::now() + kWorkerTimeout;
    while (!loader.startWorker()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "worker did not become ready";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline void stopWorker(Loader& loader)
{
    const auto deadline = std::chrono::steady_clock::now() + kWorkerTimeout;
    while (!loader.stopWorker()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "worker did not stop";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline void waitIdle(Loader& loader)
{
    const auto deadline = std::chrono::steady_clock::now() + kWorkerTimeout;
    while (loader.hasPendingWork()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "loader stayed busy";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace mirel::app::loader::test
