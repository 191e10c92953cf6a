// dvtool gamedata seeend: opens the save database of a data folder as the
// player does, reads the system context's product record and prints the
// bits of its seen-ending mask. Log lines go to stderr.
#include "gamedata_seeend_commands.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "DataFolderOptions.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/db/SaveDatabaseStartup.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/gamedata/zym/GameDataSystem.h"

namespace dvtool {
namespace {

using dravel::fw::db::Database;

constexpr auto kSeeendRequestTimeout = std::chrono::seconds(30);
// The system context's key of the product record, as the save manager writes it.
constexpr const char* kProductSystemKey = "sys_system_json_zym";
constexpr int kSeenEndingBits = 64;

bool awaitSeeendRequest(const Database& database, std::int32_t id)
{
    if (id < 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kSeeendRequestTimeout;
    while (database.isRequestPending(id)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The product record's text, empty when the database holds none; nullopt
// when the database could not be read.
std::optional<std::string> readProductSystem(Database& database, const std::string& dataPath)
{
    dravel::fw::db::SaveDatabaseStartup startup;
    std::int32_t checked = 0;
    std::int32_t started = 0;
    while ((started = startup.update(database, dataPath, dravel::fw::db::SaveDatabaseStartup::saveStorageReliable(),
                                     &checked)) == 0) {
    }
    if (started < 0 || !awaitSeeendRequest(database, startup.checkRequestId()) || checked < 0) {
        return std::nullopt;
    }
    std::int32_t loaded = 0;
    if (!awaitSeeendRequest(database, database.loadSaveDataRequest(0, -1, &loaded))) {
        return std::nullopt;
    }
    std::string text;
    if (loaded == dravel::fw::db::kResultNoData) {
        return text;
    }
    if (loaded < 0) {
        return std::nullopt;
    }
    database.getSystemString(kProductSystemKey, text);
    return text;
}

} // namespace

int runGamedataSeeend(const Arguments& args)
{
    DataFolderOptions data;
    std::size_t next = 0;
    if (!readDataFolderOptions(args, data, next) || next != args.size()) {
        return kExitUsage;
    }
    attachStderrSink();
    applyDataFolderOptions(data);
    const std::optional<std::string> dataPath = dravel::fw::util::EnginePaths::dataPath();
    if (!dataPath) {
        return failure("no save folder for " + data.dataDirectory);
    }
    Database* database = Database::create();
    const std::optional<std::string> text = readProductSystem(*database, *dataPath);
    while (database->terminate() == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Database::destroy();
    if (!text) {
        return failure("the save database under " + *dataPath + " could not be read");
    }
    mirel::app::gamedata::zym::GameDataSystem system;
    system.reset();
    system.loadJson(*text);
    std::string line;
    for (int ending = 0; ending < kSeenEndingBits; ++ending) {
        if ((system.seeend >> ending & 1u) != 0) {
            line += (line.empty() ? "" : " ") + std::to_string(ending);
        }
    }
    std::printf("%s\n", line.empty() ? "none" : line.c_str());
    return kExitOk;
}

} // namespace dvtool
