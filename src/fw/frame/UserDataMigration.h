#pragma once
// Each store account keeps its user data in a folder named after the store
// platform and the player id; its files are copied there once from the
// account's older folder, whose name was a digest of the player id.
#include <functional>
#include <string>
#include <string_view>

namespace dravel::fw::frame {

// The older folder of an account (MainFrame::makeUserPath with number 1,
// hashed); empty when there is none.
using LegacyUserPath = std::function<std::string(std::string_view platform, std::string_view playerId)>;

// "<data>/user/<platform>/<player id>". The first call for an account copies
// every file of the older folder that the new one lacks, following no links,
// and then writes the marker "/.migrated": "COPIED", or "NOTFOUND" when
// there was no older folder. A failed copy is logged and leaves the marker
// unwritten, so the next start tries again. A platform or player id that is
// not one plain folder name (the id may be empty) is refused with a log line
// and the data directory is the answer.
std::string migrateUserData(std::string_view dataDirectory, std::string_view platform, std::string_view playerId,
                            const LegacyUserPath& legacyPath);

} // namespace dravel::fw::frame
