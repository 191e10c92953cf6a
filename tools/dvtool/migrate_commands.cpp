// dvtool migrate: fills a store account's user folder from its older,
// hashed folder as the player does at its first start for that account.
#include <cstdio>
#include <optional>
#include <string>

#include "Command.h"
#include "dravel/fw/frame/UserPath.h"
#include "fw/frame/UserDataMigration.h"

namespace dvtool {
namespace {

// Declared ahead because kMigrate stores this function while its body names kMigrate for usage
// errors.
int runMigrate(const Arguments& args);

const Command kMigrate{"migrate", "--root DIR --platform NAME --player ID",
                       "copies the account's files from its older folder below DIR (once, logged on stderr) and "
                       "prints its user folder; the data directory DIR when NAME or ID is not one folder name",
                       runMigrate};
// Stays below kMigrate: objects in one file are initialised from top to bottom.
const RegisterCommand kRegisterMigrate(kMigrate);

int runMigrate(const Arguments& args)
{
    // The optionals tell an option that was not given from one given as empty text, which passes
    // the check below. A repeated option keeps its last value.
    std::optional<std::string> root;
    std::optional<std::string> platform;
    std::optional<std::string> player;
    // An even count guarantees that args[next + 1] exists in the loop.
    if (args.size() % 2 != 0) return usageError(kMigrate);
    for (std::size_t next = 0; next < args.size(); next += 2) {
        const std::string& value = args[next + 1];
        if (args[next] == "--root") {
            root = value;
        } else if (args[next] == "--platform") {
            platform = value;
        } else if (args[next] == "--player") {
            player = value;
        } else {
            return usageError(kMigrate);
        }
    }
    if (!root || !platform || !player) return usageError(kMigrate);

    // Attached before the migration so that its log lines reach stderr; stdout carries the folder.
    attachStderrSink();
    const std::string& data = *root;
    // The callback builds the folder path for a kind and ID below the same data directory. It
    // copies id into a std::string because a string_view need not end in the NUL that c_str()
    // promises.
    const std::string userDir = dravel::fw::frame::migrateUserData(
        data, *platform, *player, [&data](std::string_view kind, std::string_view id) {
            return dravel::fw::frame::makeUserPath(data, kind, 1, std::string(id).c_str(), true);
        });
    std::printf("%s\n", userDir.c_str());
    return kExitOk;
}

} // namespace
} // namespace dvtool
