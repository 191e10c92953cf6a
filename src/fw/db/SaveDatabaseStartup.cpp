/*
 * Polls database setup, returning 0 until it succeeds, then issues one cloud-file removal request;
 * a negative request id is returned from that call and from later ones, otherwise 1.
 */
#include "dravel/fw/db/SaveDatabaseStartup.h"

#include "dravel/fw/config/DravelConfig.h"

namespace dravel::fw::db {

std::int32_t SaveDatabaseStartup::update(Database& database, std::string_view dataPath, bool saveStorageReliable,
                                         std::int32_t* checkResult)
{
    if (!setupDone_) {
        if (database.setup(dataPath, saveStorageReliable) == 0) return 0;
        // Latched so that setup and the request are not repeated; checkResult is used only in this
        // call.
        setupDone_ = true;
        checkRequestId_ = database.requestRemoveCloudFile(checkResult);
    }
    return checkRequestId_ < 0 ? checkRequestId_ : 1;
}

bool SaveDatabaseStartup::saveStorageReliable()
{
    return util::DravelConfig::getBool("save_storage_reliable", false);
}

} // namespace dravel::fw::db
