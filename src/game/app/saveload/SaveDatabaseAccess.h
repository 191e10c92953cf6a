#pragma once
// The save database as the save manager finds it.
//
// Stand-in: the logo sub-frame sets the save database up and reads the
// system save before the game starts; it plugs in here. Until it exists the
// first use sets the database up in the engine's data folder, and the game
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
