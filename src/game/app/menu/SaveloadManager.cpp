// The save manager over the engine's save database: the system data loaded
// at start-up and saved after a reset, the game saves and loads of the
// story, the save-slot list with its extra slots, and removing every slot.
//
// Stand-in: the system menus' save manager plugs in here. The game data's
// texts live in the system save data under the three names below. The logo
// sub-frames' save database set-up plugs in here too: until they exist the
// first use of the database sets it up.
#include "game/app/menu/SaveloadManager.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "dravel/fw/db/Database.h"
#include "dravel/fw/db/SaveDatabaseStartup.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/debug/GameLog.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/menu/SaveFailureLog.h"

namespace mirel::app::menu {
namespace {

constexpr const char* kCommonSystemKey = "cmn_system";
constexpr const char* kCommonConfigKey = "cmn_config";
constexpr const char* kProductSystemKey = "zym_system";
// The game contexts in the game database (index 1), one pair per save.
constexpr std::int32_t kGameDatabase = 1;
constexpr const char* kCommonContextKey = "ctx_json_root_cmn";
constexpr const char* kProductContextKey = "ctx_json_root_zym";
// The load kind of a numbered slot.
constexpr std::int32_t kNumberedSlot = 2;
// How long the start-up waits for the system data to be read.
constexpr auto kSystemLoadTimeout = std::chrono::seconds(10);

struct FrameState {
    bool created = false;
    bool databaseReady = false;
    std::vector<std::int32_t> pending;
    // The game save under way, 0 when none; the list is rebuilt after it so
    // that the new save is counted.
    std::int32_t saveRequest = 0;
    std::int32_t listRequest = 0;
    bool listReady = false;
    std::vector<std::int32_t> slots;
    // The save with the newest save time as (slot, kind): a numbered slot
    // (kind 2) or an extra slot (-1, its type); (-1, -1) when none.
    std::pair<std::int32_t, std::int32_t> latest{-1, -1};
    std::array<bool, 2> exSlotData{};
    // The game-data load under way, 0 when none.
    std::int32_t loadRequest = 0;
    std::vector<std::string> calls;
    // The busy state is this file's while it set it; a busy state set from
    // outside stays until it is cleared there.
    bool ownsBusy = false;
};

FrameState& frameState()
{
    static FrameState state;
    return state;
}

// The save database once it is set up (its set-up steps do not block), or
// null when there is none or no data path to keep it in.
dravel::fw::db::Database* database()
{
    FrameState& state = frameState();
    dravel::fw::db::Database* db = dravel::fw::db::Database::getInstance();
    if (!state.created || db == nullptr) {
        return nullptr;
    }
    if (!state.databaseReady) {
        const auto dataPath = dravel::fw::util::EnginePaths::dataPath();
        if (!dataPath) {
            return nullptr;
        }
        // Its steps open the container and start the exec thread; none blocks.
        while (db->setup(*dataPath, dravel::fw::db::SaveDatabaseStartup::saveStorageReliable()) == 0) {
        }
        state.databaseReady = true;
    }
    return db;
}

// The flush that writes the container to disk in memory-file mode: a save
// like the others as far as the reader is concerned.
std::int32_t sendFlush(dravel::fw::db::Database& db)
{
    return SaveFailureLog::send("the save data to disk",
                                [&db](std::int32_t* result) { return db.flushSaveDataRequest(result); });
}

void track(std::int32_t requestId)
{
    if (requestId > 0) {
        frameState().pending.push_back(requestId);
        frameState().ownsBusy = true;
        SaveloadManager::setBusy(true);
    }
}

// The game contexts as the save database holds them for one save.
void writeGameContexts(dravel::fw::db::Database& db)
{
    std::string text;
    if (const auto* common = gamedata::cmn::GameDataRoot::instance()) {
        common->context.saveJson(text);
        db.setString(kGameDatabase, kCommonContextKey, text);
    }
    if (const auto* product = gamedata::zym::GameDataRoot::instance()) {
        text.clear();
        product->context.saveJson(text);
        db.setString(kGameDatabase, kProductContextKey, text);
    }
}

void readGameContexts(const dravel::fw::db::Database& db)
{
    std::string text;
    if (auto* common = gamedata::cmn::GameDataRoot::instance()) {
        db.getString(kGameDatabase, kCommonContextKey, text);
        if (!text.empty()) {
            common->context.loadJson(text);
        }
    }
    if (auto* product = gamedata::zym::GameDataRoot::instance()) {
        text.clear();
        db.getString(kGameDatabase, kProductContextKey, text);
        if (!text.empty()) {
            product->context.loadJson(text);
        }
    }
}

void copyText(char (&to)[dravel::fw::db::ThumbnailInfo::kTextSize], const char* from)
{
    // Cut to the field, the rest zero: the thumbnail record is stored as it is.
    std::memset(to, 0, sizeof to);
    std::memcpy(to, from, strnlen(from, sizeof to - 1));
}

// The save in `context` into the game contexts, read once the database
// has loaded it (update).
void startLoad(std::int32_t context)
{
    FrameState& state = frameState();
    dravel::fw::db::Database* db = database();
    if (db == nullptr || context < 0) {
        return;
    }
    const std::int32_t request = db->loadSaveDataRequest(kGameDatabase, context);
    if (request > 0) {
        state.loadRequest = request;
        state.ownsBusy = true;
        SaveloadManager::setBusy(true);
    }
}

} // namespace

void SaveloadManager::create()
{
    frameState() = FrameState{};
    frameState().created = true;
}

void SaveloadManager::destroy()
{
    if (const dravel::fw::db::Database* db = dravel::fw::db::Database::getInstance()) {
        SaveFailureLog::reportFinished(*db);
    }
    if (frameState().ownsBusy) {
        setBusy(false);
    }
    frameState() = FrameState{};
}

bool SaveloadManager::exists()
{
    return frameState().created;
}

void SaveloadManager::update()
{
    FrameState& state = frameState();
    dravel::fw::db::Database* db = database();
    if (db == nullptr) {
        return;
    }
    std::erase_if(state.pending, [db](std::int32_t id) { return !db->isRequestPending(id); });
    SaveFailureLog::reportFinished(*db);
    if (state.listRequest != 0 && !db->isRequestPending(state.listRequest)) {
        state.listRequest = 0;
        state.slots.clear();
        state.latest = {-1, -1};
        state.exSlotData = {};
        std::int64_t latestTime = 0;
        std::array<std::int64_t, 2> exSlotTimes{};
        // Every slot is listed; an empty one has no save time.
        for (const auto& [slot, thumbnail] : db->getSaveDataThumbnailPairList()) {
            if (thumbnail == nullptr || thumbnail->time == 0) {
                continue;
            }
            for (std::size_t type = 0; type < state.exSlotData.size(); ++type) {
                if (slot == kExSlotContexts[type]) {
                    state.exSlotData[type] = true;
                    exSlotTimes[type] = thumbnail->time;
                }
            }
            if (slot >= 0 && slot < kSlotCount) {
                state.slots.push_back(slot);
                if (thumbnail->time > latestTime) {
                    latestTime = thumbnail->time;
                    state.latest = {slot, kNumberedSlot};
                }
            }
        }
        // The autosave, then the quick save, each only when newer: a tie
        // keeps the numbered slot, then the autosave.
        for (std::size_t type = 0; type < exSlotTimes.size(); ++type) {
            if (exSlotTimes[type] > latestTime) {
                latestTime = exSlotTimes[type];
                state.latest = {-1, static_cast<std::int32_t>(type)};
            }
        }
        state.listReady = true;
    }
    if (state.loadRequest != 0 && !db->isRequestPending(state.loadRequest)) {
        state.loadRequest = 0;
        readGameContexts(*db);
    }
    if (state.saveRequest != 0 && !db->isRequestPending(state.saveRequest)) {
        state.saveRequest = 0;
        MIREL_LOG_INFO("savegamewait end");
        initGameDataList();
    }
    if (state.ownsBusy && state.pending.empty() && state.listRequest == 0 && state.loadRequest == 0) {
        state.ownsBusy = false;
        setBusy(false);
    }
}

bool SaveloadManager::getSystemDataToLoad()
{
    frameState().calls.emplace_back("getSystemDataToLoad");
    dravel::fw::db::Database* db = database();
    if (db == nullptr) {
        return true;
    }
    // The volumes are applied right after, so the data must be in first.
    const std::int32_t request = db->loadSaveDataRequest(0, -1);
    const auto deadline = std::chrono::steady_clock::now() + kSystemLoadTimeout;
    while (request > 0 && db->isRequestPending(request)) {
        if (std::chrono::steady_clock::now() > deadline) {
            MIREL_LOG_ERROR("<SaveloadManager::getSystemDataToLoad> timed out");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string text;
    if (auto* common = gamedata::cmn::GameDataRoot::instance()) {
        db->getSystemString(kCommonSystemKey, text);
        if (!text.empty()) {
            common->system.loadJson(text);
        }
        text.clear();
        db->getSystemString(kCommonConfigKey, text);
        if (!text.empty()) {
            common->config.loadJson(text);
        }
    }
    if (auto* product = gamedata::zym::GameDataRoot::instance()) {
        text.clear();
        db->getSystemString(kProductSystemKey, text);
        if (!text.empty()) {
            product->system.loadJson(text);
        }
    }
    return true;
}

void SaveloadManager::saveSystemDataAsync(bool flush)
{
    frameState().calls.emplace_back(flush ? "saveSystemDataAsync(flush)" : "saveSystemDataAsync");
    dravel::fw::db::Database* db = database();
    if (db == nullptr) {
        return;
    }
    std::string text;
    if (const auto* common = gamedata::cmn::GameDataRoot::instance()) {
        common->system.saveJson(text);
        db->setSystemString(kCommonSystemKey, text);
        text.clear();
        common->config.saveJson(text);
        db->setSystemString(kCommonConfigKey, text);
    }
    if (const auto* product = gamedata::zym::GameDataRoot::instance()) {
        text.clear();
        product->system.saveJson(text);
        db->setSystemString(kProductSystemKey, text);
    }
    track(SaveFailureLog::send("system data", [db](std::int32_t* result) {
        return db->saveSaveDataRequestWithThumbnail(0, -1, nullptr, result);
    }));
    if (flush) {
        track(sendFlush(*db));
    }
}

void SaveloadManager::initGameDataList()
{
    FrameState& state = frameState();
    state.calls.emplace_back("initGameDataList");
    state.listReady = false;
    if (dravel::fw::db::Database* db = database()) {
        state.listRequest = db->loadSaveDataThumbnailListRequest();
        if (state.listRequest > 0) {
            state.ownsBusy = true;
            setBusy(true);
        } else {
            state.listRequest = 0;
        }
    }
}

void SaveloadManager::deinitGameDataList()
{
    FrameState& state = frameState();
    state.calls.emplace_back("deinitGameDataList");
    state.listReady = false;
    state.slots.clear();
    state.latest = {-1, -1};
    state.exSlotData = {};
    if (dravel::fw::db::Database* db = database()) {
        track(db->unloadSaveDataThumbnailListRequest());
    }
}

void SaveloadManager::removeAllGameData()
{
    FrameState& state = frameState();
    state.calls.emplace_back("removeAllGameData");
    if (dravel::fw::db::Database* db = database()) {
        for (const std::int32_t slot : state.slots) {
            track(db->removeSaveDataRequest(slot));
        }
    }
    state.slots.clear();
    state.latest = {-1, -1};
}

bool SaveloadManager::listReady()
{
    return frameState().listReady;
}

const std::vector<std::int32_t>& SaveloadManager::savedSlots()
{
    return frameState().slots;
}

std::pair<std::int32_t, std::int32_t> SaveloadManager::getLatestSaveData()
{
    const FrameState& state = frameState();
    if (!state.listReady) {
        MIREL_LOG_ERROR("failed to getLatestSaveData(): gamedatalist not be inited");
        return {-1, -1};
    }
    return state.latest;
}

void SaveloadManager::loadGameDataAsync(std::int32_t slot)
{
    frameState().calls.push_back("loadGameDataAsync " + std::to_string(slot));
    startLoad(slot);
}

void SaveloadManager::loadGameDataAsyncFromExSlot(std::int32_t kind)
{
    frameState().calls.push_back("loadGameDataAsyncFromExSlot " + std::to_string(kind));
    if (kind == 0 || kind == 1) {
        startLoad(kExSlotContexts[kind]);
    }
}

void SaveloadManager::writeGameData(std::int32_t context, const ThumbnailInfo& info, bool withSystem, bool flush)
{
    dravel::fw::db::Database* db = database();
    if (db == nullptr) {
        return;
    }
    writeGameContexts(*db);
    dravel::fw::db::ThumbnailInfo thumbnail;
    copyText(thumbnail.text1, info.title);
    copyText(thumbnail.text2, info.text);
    copyText(thumbnail.text3, info.routeInfo);
    thumbnail.time = static_cast<std::int64_t>(info.saveTime);
    // The database copies the picture before the request returns.
    std::vector<std::uint8_t> pixels;
    if (info.pixels != nullptr && info.pixelBytes > 0) {
        const auto* bytes = static_cast<const std::uint8_t*>(info.pixels);
        pixels.assign(bytes, bytes + info.pixelBytes);
        thumbnail.pixels = pixels.data();
        thumbnail.pixelLength = info.pixelBytes;
    }
    const std::int32_t request =
        SaveFailureLog::send("game data (slot " + std::to_string(context) + ")", [&](std::int32_t* result) {
            return db->saveSaveDataRequestWithThumbnail(kGameDatabase, context, &thumbnail, result);
        });
    track(request);
    if (request > 0) {
        frameState().saveRequest = request;
    }
    if (withSystem) {
        saveSystemDataAsync(flush);
    } else if (flush) {
        track(sendFlush(*db));
    }
}

std::int32_t SaveloadManager::getEmptyContextNum()
{
    const FrameState& state = frameState();
    if (!state.listReady) {
        return -1;
    }
    for (std::int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (std::find(state.slots.begin(), state.slots.end(), slot) == state.slots.end()) {
            return slot;
        }
    }
    return -1;
}

bool SaveloadManager::hasExSlotData(std::int32_t type)
{
    const FrameState& state = frameState();
    return state.listReady && (type == 0 || type == 1) && state.exSlotData[static_cast<std::size_t>(type)];
}

const std::vector<std::string>& SaveloadManager::calls()
{
    return frameState().calls;
}

} // namespace mirel::app::menu
