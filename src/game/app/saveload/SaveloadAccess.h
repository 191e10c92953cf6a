#pragma once
// What callers that may run without the manager ask of it (a frame run by
// its test, a tool without the game main frame): no manager is idle and has
// no list.
#include <chrono>
#include <thread>

#include "game/app/saveload/SaveloadManager.h"

namespace mirel::app::saveload {

inline bool saveloadBusy()
{
    const SaveloadManager* manager = SaveloadManager::instance();
    return manager != nullptr && manager->isBusy();
}

inline bool saveloadListReady()
{
    const SaveloadManager* manager = SaveloadManager::instance();
    return manager != nullptr && manager->isInitedGameDataList();
}

// Updates the manager until it is idle, then once more so the last request
// reports its outcome; true at once without a manager, false after `timeout`.
// For tools and tests that drive the manager without frames.
inline bool settleSaveload(std::chrono::milliseconds timeout)
{
    SaveloadManager* manager = SaveloadManager::instance();
    if (manager == nullptr) {
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (manager->isBusy()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        manager->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    manager->update();
    return true;
}

} // namespace mirel::app::saveload
