#include "dravel/fw/db/SaveDatabaseStartup.h"

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/util/EnginePaths.h"

namespace dravel::fw::db {

std::int32_t SaveDatabaseStartup::update(Database& database, std::string_view dataPath, bool saveStorageReliable,
                                         std::int32_t* checkResult) {
    if (!setupDone_) {
        if (database.setup(dataPath, saveStorageReliable) == 0) return 0;
        setupDone_ = true;
        checkRequestId_ = database.requestRemoveCloudFile(checkResult);
    }
    return checkRequestId_ < 0 ? checkRequestId_ : 1;
}

std::string SaveDatabaseStartup::defaultDataPath() {
    if (auto path = util::EnginePaths::mainFrameDataPath()) return *path;
    return util::EnginePaths::dataDirectory();
}

bool SaveDatabaseStartup::saveStorageReliable() {
    return util::DravelConfig::getBool("save_storage_reliable", false);
}

}  // namespace dravel::fw::db
