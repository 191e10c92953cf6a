/*
 * Keeps a record for each save request until the database has finished it, then logs the failures.
 * send creates the record and hands its result slot to the request; reportFinished, called
 * repeatedly, drops records whose request is no longer pending. causeOf turns a result code into
 * the logged text.
 */
#include "game/app/saveload/SaveFailureLog.h"

#include <list>
#include <utility>

#include "dravel/fw/db/Database.h"
#include "dravel/fw/db/DatabaseSecureStorage.h"
#include "dravel/fw/util/ErrorCode.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::saveload::SaveFailureLog {
namespace {

using dravel::fw::db::DatabaseSecureStorage;
namespace ErrorCode = dravel::fw::util::ErrorCode;

// The database holds the address of `result`, so a Watch must not move or be erased while its
// request is pending.
struct Watch {
    std::string what;
    std::int32_t id = 0;
    // Written by the database's exec thread before the request stops being
    // pending; read only after that.
    std::int32_t result = 0;
};

// Outlives the save manager, whose saves may finish after it is gone;
// std::list keeps each slot in place while others come and go.
std::list<Watch>& watches()
{
    static std::list<Watch> list;
    return list;
}

void logFailure(const Watch& watch)
{
    MIREL_LOG_ERROR("failed to save %s: %s (%d)", watch.what.c_str(), causeOf(watch.result), watch.result);
}

} // namespace

std::int32_t send(std::string what, const std::function<std::int32_t(std::int32_t* result)>& request)
{
    // The record is created before the request is sent, because the request needs the address of
    // its slot.
    Watch& watch = watches().emplace_back();
    watch.what = std::move(what);
    const std::int32_t id = request(&watch.result);
    if (id > 0) {
        watch.id = id;
        return id;
    }
    MIREL_LOG_ERROR("failed to save %s: the save database refused the request (%d)", watch.what.c_str(), id);
    // A refused request leaves nothing to wait for. The record just added is the last one, as long
    // as `request` does not itself call send.
    watches().pop_back();
    return 0;
}

void reportFinished(const dravel::fw::db::Database& db)
{
    std::erase_if(watches(), [&db](const Watch& watch) {
        // The pending check has to come before the result is read; until the request ends, the
        // exec thread may still write the slot.
        if (db.isRequestPending(watch.id)) {
            return false;
        }
        // Zero and positive results count as success and are dropped without a log line.
        if (watch.result < 0) {
            logFailure(watch);
        }
        return true;
    });
}

const char* causeOf(std::int32_t result)
{
    switch (result) {
    case ErrorCode::kUnknown:
        return "the file system refused the write (a full disk, a read-only folder, no access or a file-size limit)";
    case ErrorCode::kRenameFailed:
        return "the new save container could not be put in place";
    case DatabaseSecureStorage::kErrorNoFile:
        return "the save container is missing";
    case DatabaseSecureStorage::kErrorNoMemory:
    case DatabaseSecureStorage::kDirectoryNoMemory:
        return "out of memory";
    case DatabaseSecureStorage::kDirectoryReadFailed:
        return "the save container could not be read";
    case DatabaseSecureStorage::kDirectoryBad:
        return "the save container is damaged";
    default:
        // Codes without a text of their own end here; logFailure prints the number beside the
        // text, so they can still be told apart.
        return "the save database reported an error";
    }
}

} // namespace mirel::app::saveload::SaveFailureLog
