#pragma once
// The save database step of the logo and pad-configuration sub-frames: run
// Database::setup with the engine's data path and `save_storage_reliable`
// until it is done, then queue request 13 (check or repair the container).
#include <cstdint>
#include <string_view>

#include "dravel/fw/db/Database.h"

namespace dravel::fw::db {

class SaveDatabaseStartup {
public:
    // Resumable: 0 while setting up, 1 once request 13 is queued (its id in
    // checkRequestId(); its result goes to `checkResult` when given), a
    // negative value when the queue refused it.
    std::int32_t update(Database& database, std::string_view dataPath, bool saveStorageReliable,
                        std::int32_t* checkResult = nullptr);
    std::int32_t checkRequestId() const { return checkRequestId_; }

    // The engine setting `save_storage_reliable` (default false).
    static bool saveStorageReliable();

private:
    bool setupDone_ = false;
    std::int32_t checkRequestId_ = 0;
};

} // namespace dravel::fw::db
