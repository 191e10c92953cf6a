/*
 * Turns the save manager's log output into trace lines. A log sink collects the context number of
 * each save request in a list shared by the whole process, and SaveTrace keeps an index into it,
 * so a frame prints just the entries added since the last one. start() sets up folder, database
 * and manager and takes the baselines, afterFrame() compares with them and moves them on, and the
 * destructor tears down in reverse order.
 */
#include "kag_run_save_trace.h"

#include <jansson.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dravel/fw/db/Database.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/saveload/SaveDatabaseAccess.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "game/app/saveload/SaveloadManager.h"
#include "orlet/OlLogger.h"

namespace dvtool {
namespace {

using mirel::app::saveload::SaveloadManager;

// The manager logs each save request it sends with its context number.
constexpr const char* kSaveRequestLine = "request to dravel: saveSaveDataRequestWithThumbnail(";
constexpr std::chrono::milliseconds kSettleTimeout = std::chrono::seconds(30);

// Entries are only appended, so an index taken earlier stays valid. The mutex guards the list.
struct SeenSaves {
    std::mutex mutex;
    std::vector<int> contexts;
};

SeenSaves& seenSaves()
{
    static SeenSaves seen;
    return seen;
}

void watchLog(orlet::OlLogLevel, const char* text)
{
    const char* found = std::strstr(text, kSaveRequestLine);
    if (found != nullptr) {
        std::lock_guard lock(seenSaves().mutex);
        // atoi stops at the first character that is no digit: "...WithThumbnail(12," gives 12.
        seenSaves().contexts.push_back(std::atoi(found + std::strlen(kSaveRequestLine)));
    }
}

bool watchSaveRequests()
{
    // The initializer runs once per process. A second sink would record each save twice.
    static const bool added = orlet::OlLogger::getSlots().add(new orlet::OlLogSinkImpl(&watchLog));
    return added;
}

// The "file" of the script position the last save stored; "-" without one.
std::string savedPositionFile()
{
    const auto* root = mirel::app::gamedata::cmn::GameDataRoot::instance();
    if (root == nullptr) {
        return "-";
    }
    json_error_t error;
    json_t* document = json_loads(root->context.kagsavedata.c_str(), 0, &error);
    // Jansson accepts null in these calls, so text that does not parse ends as "-" too.
    const char* file = json_string_value(json_object_get(document, "file"));
    // Copied before the decref, because file points into the document.
    std::string name = file != nullptr ? file : "-";
    json_decref(document);
    return name;
}

// The line of the span the resumed file goes on at; -1 while it has none
// (its script still loads).
int resumeLine(const mirel::app::krkrz::KagScenario& scenario)
{
    const mirel::app::krkrz::ScenarioSpan* span = scenario.currentSpan();
    return span != nullptr ? static_cast<int>(span->line()) : -1;
}

void settleManager()
{
    mirel::app::saveload::settleSaveload(kSettleTimeout);
}

} // namespace

SaveTrace::~SaveTrace()
{
    // Empty unless start() got its folder, so there is no manager or database to tear down.
    if (folder_.empty()) {
        return;
    }
    settleManager();
    SaveloadManager::destroy();
    if (dravel::fw::db::Database* db = dravel::fw::db::Database::getInstance()) {
        // terminate() is polled until it returns nonzero; only then is the database destroyed and
        // its folder removed.
        while (db->terminate() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    dravel::fw::db::Database::destroy();
    // With an error_code, a folder that cannot be removed does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool SaveTrace::start()
{
    if (auto* product = mirel::app::gamedata::zym::GameDataRoot::instance()) {
        product->autosave.setDefaults();
    }
    returnPoints_ = mirel::app::krkrz::Kag::pendingScenarios().size();
    std::string pattern = (std::filesystem::temp_directory_path() / "dvtool-saves-XXXXXX").string();
    if (!watchSaveRequests() || ::mkdtemp(pattern.data()) == nullptr) {
        return false;
    }
    folder_ = pattern;
    // The database is set up in the data path on its first use: the
    // temporary folder's, the story data's own folder left untouched.
    namespace EnginePaths = dravel::fw::util::EnginePaths;
    const std::string dataDirectory = EnginePaths::dataDirectory();
    EnginePaths::setDataDirectory(folder_);
    dravel::fw::db::Database::setServerEnvironment("trace");
    dravel::fw::db::Database::create();
    SaveloadManager::create();
    // Asked for before the data directory is put back, so that a set-up on first use lands in the
    // temporary folder.
    const bool ready = mirel::app::saveload::saveDatabase() != nullptr;
    EnginePaths::setDataDirectory(dataDirectory);
    std::lock_guard lock(seenSaves().mutex);
    // Skips the saves recorded before this trace began.
    saves_ = seenSaves().contexts.size();
    return ready;
}

void SaveTrace::afterFrame()
{
    namespace Kag = mirel::app::krkrz::Kag;
    std::vector<int> contexts;
    {
        std::lock_guard lock(seenSaves().mutex);
        // With saves_ at 3 and five contexts recorded, this copies entries 3 and 4. The copy lets
        // printing and settling run without the mutex, which watchLog takes for each matching
        // line.
        contexts.assign(seenSaves().contexts.begin() + static_cast<std::ptrdiff_t>(saves_), seenSaves().contexts.end());
        saves_ = seenSaves().contexts.size();
    }
    for (const int context : contexts) {
        if (context == SaveloadManager::kExSlotContexts[0] || context == SaveloadManager::kExSlotContexts[1]) {
            std::printf("save exslot %d %s\n", context - SaveloadManager::kExSlotContexts[0],
                        savedPositionFile().c_str());
        } else {
            std::printf("save slot %d %s\n", context, savedPositionFile().c_str());
        }
    }
    settleManager();
    const std::size_t points = Kag::pendingScenarios().size();
    const std::shared_ptr<mirel::app::krkrz::KagScenario> running = Kag::runningScenario();
    // Fewer return points mean a called file ended: going from 2 to 1 prints a line, going from 1
    // to 2 is a call and prints none.
    if (points < returnPoints_ && running != nullptr) {
        std::printf("resume %s line %d\n", running->ksname().c_str(), resumeLine(*running));
    }
    returnPoints_ = points;
}

} // namespace dvtool
