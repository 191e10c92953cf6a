#pragma once
// The two questions callers that may run without the manager ask of it (a
// frame run by its test, a tool without the game main frame): no manager is
// idle and has no list.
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

} // namespace mirel::app::saveload
