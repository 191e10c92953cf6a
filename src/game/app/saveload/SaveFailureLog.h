#pragma once
// The outcome of every save the save manager asks of the save database: a
// save that fails (a full disk, a read-only or blocked folder, a file-size
// limit) or that the database refuses is logged at error level with its
// cause, once the database has carried it out. Without this a failed exit
// save or read-mark save would pass unseen.
//
// The database fills a request's result from its exec thread, possibly after
// the save manager is gone, so the result slots live as long as the process.
#include <cstdint>
#include <functional>
#include <string>

namespace dravel::fw::db {
class Database;
}

namespace mirel::app::saveload::SaveFailureLog {

// Sends a save with `request`, which passes the given result slot to the
// database and returns the request id. `what` names the save in the log
// ("game data (slot 101)"). Returns the id; a refused request (id 0 or
// below) is logged at once.
std::int32_t send(std::string what, const std::function<std::int32_t(std::int32_t* result)>& request);

// Logs the failures among the saves the database has finished and forgets
// every finished one. Main thread.
void reportFinished(const dravel::fw::db::Database& db);

// A short text for a save's negative result.
const char* causeOf(std::int32_t result);

} // namespace mirel::app::saveload::SaveFailureLog
