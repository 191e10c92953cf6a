/*
 * Sets up the save database on first use and reads the system save from it synchronously.
 * saveDatabase remembers which instance it has set up, and readSystemSave goes through it, then
 * polls its request until it ends or the time limit passes.
 */
#include "game/app/saveload/SaveDatabaseAccess.h"

#include <chrono>
#include <thread>

#include "dravel/fw/db/Database.h"
#include "dravel/fw/db/SaveDatabaseStartup.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::saveload {
namespace {

constexpr auto kSystemLoadTimeout = std::chrono::seconds(10);

// The database this file set up; another instance (re-created) is set up
// again.
const dravel::fw::db::Database*& readyDatabase()
{
    static const dravel::fw::db::Database* ready = nullptr;
    return ready;
}

} // namespace

dravel::fw::db::Database* saveDatabase()
{
    dravel::fw::db::Database* db = dravel::fw::db::Database::getInstance();
    if (db == nullptr) {
        return nullptr;
    }
    if (readyDatabase() != db) {
        const auto dataPath = dravel::fw::util::EnginePaths::dataPath();
        if (!dataPath) {
            // Nothing is recorded on this path, so a later call tries the setup again.
            return nullptr;
        }
        // Its steps open the container and start the exec thread; none blocks.
        while (db->setup(*dataPath, dravel::fw::db::SaveDatabaseStartup::saveStorageReliable()) == 0) {
        }
        readyDatabase() = db;
    }
    return db;
}

bool readSystemSave()
{
    dravel::fw::db::Database* db = saveDatabase();
    if (db == nullptr) {
        return true;
    }
    const std::int32_t request = db->loadSaveDataRequest(0, -1);
    // The steady clock keeps the limit at ten seconds even if the system time is changed
    // meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + kSystemLoadTimeout;
    // An id of 0 or below means there is no request to wait for; the loop is skipped and the
    // result is true.
    while (request > 0 && db->isRequestPending(request)) {
        if (std::chrono::steady_clock::now() > deadline) {
            MIREL_LOG_ERROR("<SaveloadManager::getSystemDataToLoad> timed out");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void forgetSaveDatabase()
{
    // The check in saveDatabase compares addresses, and a new database may get the address of a
    // deleted one. Without this reset it could pass for already set up.
    readyDatabase() = nullptr;
}

} // namespace mirel::app::saveload
