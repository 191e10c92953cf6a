#pragma once
// The save database as the save manager finds it. The logo sub-frame sets
// it up at start; a first use without that (a start that skips the logo,
// the tools and tests) sets it up in the engine's data folder. The game
// main frame reads the system save through `readSystemSave`.
namespace dravel::fw::db {
class Database;
}

namespace mirel::app::saveload {

// The database once it is set up, or null when there is none or no data
// folder to keep it in.
dravel::fw::db::Database* saveDatabase();

// Reads the system save into the system context and waits for it (at most
// ten seconds); false when it did not finish in time. True without a
// database: there is nothing to read.
bool readSystemSave();

// Forgets that the current database is set up (a new one is set up again
// on its first use).
void forgetSaveDatabase();

} // namespace mirel::app::saveload
