/*
 * Runs game saves, loads and removals as requests to the save database, one operation at a time.
 * An operation is refused while another runs; otherwise it sends its request and raises a pending
 * flag. update must be called regularly: once the database is idle it lowers the flag and does the
 * follow-up, which is reading the contexts after a load or rebuilding the slot list after a save
 * or removal. Game state travels as JSON text through the database's strings, written before a
 * save request and read after a load.
 */
#include "game/app/saveload/SaveloadManager.h"

#include <string>

#include "dravel/fw/db/Database.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/saveload/SaveDatabaseAccess.h"
#include "game/app/saveload/SaveFailureLog.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::saveload {
namespace {

using dravel::fw::db::Database;
using dravel::fw::db::ThumbnailInfo;

// The game contexts live in the game database; the system texts in the
// system database under the "_app_sys_" prefix its calls add.
constexpr std::int32_t kGameDatabase = 1;
// Saving and loading share these keys, so a renamed key would leave the data in existing saves
// unread.
constexpr const char* kCommonContextKey = "ctx_json_root_cmn";
constexpr const char* kProductContextKey = "ctx_json_root_zym";
constexpr const char* kCommonSystemKey = "sys_system_json_cmn";
constexpr const char* kCommonConfigKey = "sys_config_json_cmn";
constexpr const char* kProductSystemKey = "sys_system_json_zym";
// Holds the product root's `autosave` part, which takes the place that `config` has in the common
// root.
constexpr const char* kProductConfigKey = "sys_config_json_zym";

SaveloadManager*& theInstance()
{
    static SaveloadManager* manager = nullptr;
    return manager;
}

// Goes straight to the database without a busy check, since its callers have just sent a save and
// a check would refuse the flush.
std::int32_t sendFlush(Database& db)
{
    MIREL_LOG_INFO("request to dravel: flushSaveDataRequest()");
    return SaveFailureLog::send("the save data to disk",
                                [&db](std::int32_t* result) { return db.flushSaveDataRequest(result); });
}

std::int32_t size(const std::string& text)
{
    return static_cast<std::int32_t>(text.size());
}

// The system string of `key` into `load` when it is not empty.
template <typename Load>
void loadSystemText(const Database& db, const char* key, Load&& load)
{
    std::string text;
    db.getSystemString(key, text);
    // An empty text is skipped, which keeps the reset or default values that getSystemDataToLoad
    // has put in place.
    if (!text.empty()) {
        load(text);
    }
}

} // namespace

// Replaces the current manager, so references and pointers to the old one end here. A null
// `pictures` selects the game's loader.
SaveloadManager& SaveloadManager::create(std::unique_ptr<SavePictureSource> pictures)
{
    destroy();
    forgetSaveDatabase();
    theInstance() = new SaveloadManager(pictures ? std::move(pictures) : loaderPictureSource());
    return *theInstance();
}

void SaveloadManager::destroy()
{
    // Deleting null does nothing, so destroy may be called without a manager, as the first create
    // does.
    delete theInstance();
    theInstance() = nullptr;
    forgetSaveDatabase();
}

SaveloadManager* SaveloadManager::instance()
{
    return theInstance();
}

SaveloadManager::SaveloadManager(std::unique_ptr<SavePictureSource> pictures) : pictures_(std::move(pictures)) {}

SaveloadManager::~SaveloadManager()
{
    // The loader, with any picture still held, is gone already: no releases.
    if (const Database* db = Database::getInstance()) {
        // A last report for saves that have finished by now. It takes the instance directly and
        // not through saveDatabase, so that tearing down does not set up a database.
        SaveFailureLog::reportFinished(*db);
    }
}

// The flags count as well as the database: after a request ends, the manager stays busy until
// update has done the follow-up. A new operation therefore cannot slip in between a finished load
// and the reading of its strings.
bool SaveloadManager::isBusy() const
{
    const Database* db = Database::getInstance();
    return (db != nullptr && db->isBusy()) || loadPending_ || savePending_ || listPending_ || removePending_ ||
           removeAllPending_;
}

bool SaveloadManager::refusedWhileBusy(const char* operation) const
{
    if (!isBusy()) {
        return false;
    }
    MIREL_LOG_ERROR("failed to exec %s(): savework busy", operation);
    return true;
}

// Handles at most one pending operation per call. A save followed by a list rebuild therefore
// takes several updates.
void SaveloadManager::update()
{
    Database* db = saveDatabase();
    if (db != nullptr) {
        SaveFailureLog::reportFinished(*db);
    }
    // No database counts as idle, so a raised flag can still be lowered.
    const bool idle = db == nullptr || !db->isBusy();
    if (loadPending_) {
        if (idle) {
            MIREL_LOG_INFO("loadgamewait end");
            loadPending_ = false;
            // The game contexts change here and not in loadGameDataAsync; until this point they
            // hold the old state.
            getGameDataToLoad();
        }
    } else if (savePending_) {
        if (idle) {
            MIREL_LOG_INFO("savegamewait end");
            savePending_ = false;
            initGameDataList();
        }
    } else if (listPending_) {
        if (idle) {
            MIREL_LOG_INFO("initgamedatalist end");
            // Lowered before the follow-up below, because saveSystemDataAsync is refused while
            // this flag is up.
            listPending_ = false;
            MIREL_LOG_INFO("request to dravel: getSaveDataThumbnailPairList");
            if (db != nullptr) {
                buildGameDataList(db->getSaveDataThumbnailPairList());
            } else {
                buildGameDataList({});
            }
            // The second half of a combined save. It waits for the list as well as the game save,
            // since the manager is busy until both are done.
            if (saveThenSystem_) {
                MIREL_LOG_INFO("on save game and system, save gamedata end");
                saveSystemDataAsync(systemFlush_);
                saveThenSystem_ = false;
                systemFlush_ = false;
            }
        }
    } else if (removePending_) {
        if (idle) {
            MIREL_LOG_INFO("removegamewait end");
            removePending_ = false;
            initGameDataList();
        }
    } else if (removeAllPending_) {
        // removeNextQueued sends a request, so `idle` must be tested first. With three saves,
        // removeAllGameData sends the first removal, two idle updates send the others, and a third
        // finds the queue empty and rebuilds the list once for all of them.
        if (idle && !removeNextQueued()) {
            removeAllPending_ = false;
            initGameDataList();
        }
    }
    pollThumbnails();
}

// --- saving --------------------------------------------------------------------

void SaveloadManager::setGameDataToSave()
{
    // The pointer is used unchecked: callers make sure there is a database, as saveGameDataAsync
    // does.
    Database* db = saveDatabase();
    std::string common;
    std::string product;
    if (const auto* root = gamedata::cmn::GameDataRoot::instance()) {
        root->context.saveJson(common);
    }
    // Written even when there is no root: the empty text replaces what an earlier save or load
    // left under the key, and getGameDataToLoad skips it.
    db->setString(kGameDatabase, kCommonContextKey, common);
    MIREL_LOG_DEBUG("set cmn gamedata to save(size=%d)", size(common));
    if (const auto* root = gamedata::zym::GameDataRoot::instance()) {
        root->context.saveJson(product);
    }
    db->setString(kGameDatabase, kProductContextKey, product);
    MIREL_LOG_DEBUG("set zym gamedata to save(size=%d)", size(product));
    MIREL_LOG_DEBUG("set gamedata total size = %d", size(common) + size(product));
}

void SaveloadManager::saveGameDataAsync(std::int32_t slot, const ThumbnailInfo& thumbnail, bool flush)
{
    if (refusedWhileBusy("saveGameDataAsync")) {
        return;
    }
    Database* db = saveDatabase();
    if (db == nullptr) {
        return;
    }
    // The strings must be in place before the request below, which saves what the database holds.
    setGameDataToSave();
    MIREL_LOG_INFO("savegamewait start");
    savePending_ = true;
    MIREL_LOG_INFO("request to dravel: saveSaveDataRequestWithThumbnail(%d)", slot);
    // send runs the lambda before it returns, so capturing the locals by reference is sound.
    SaveFailureLog::send("game data (slot " + std::to_string(slot) + ")", [&](std::int32_t* result) {
        return db->saveSaveDataRequestWithThumbnail(kGameDatabase, slot, &thumbnail, result);
    });
    if (flush) {
        sendFlush(*db);
    }
}

void SaveloadManager::saveGameDataAsyncToExSlot(std::int32_t type, const ThumbnailInfo& thumbnail, bool flush)
{
    if (refusedWhileBusy("saveGameDataAsyncToExSlot")) {
        return;
    }
    MIREL_ASSERT(type == 0 || type == 1);
    // The type is an index into kExSlotContexts. It is tested again after the assertion, so that
    // another value saves nothing where the assertion does not stop the program.
    if (type == 0 || type == 1) {
        saveGameDataAsync(kExSlotContexts[type], thumbnail, flush);
    }
}

void SaveloadManager::saveGameAndSystemDataAsync(std::int32_t slot, const ThumbnailInfo& thumbnail, bool systemFlush)
{
    if (refusedWhileBusy("saveGameAndSystemDataAsync")) {
        return;
    }
    // The game save goes without a flush; if one is wanted, it follows the system save and is sent
    // once for both.
    saveGameDataAsync(slot, thumbnail, false);
    // The busy check above means the flag was down before the call, so a raised flag shows that
    // the game save was started. Without a database it stays down and no system save is queued.
    if (savePending_) {
        saveThenSystem_ = true;
        systemFlush_ = systemFlush;
    }
}

void SaveloadManager::saveGameAndSystemDataAsyncToExSlot(std::int32_t type, const ThumbnailInfo& thumbnail,
                                                         bool systemFlush)
{
    if (refusedWhileBusy("saveGameAndSystemDataAsyncToExSlot")) {
        return;
    }
    saveGameDataAsyncToExSlot(type, thumbnail, false);
    // Also stays down for a type other than 0 or 1, so a rejected slot does not leave a system
    // save waiting.
    if (savePending_) {
        saveThenSystem_ = true;
        systemFlush_ = systemFlush;
    }
}

void SaveloadManager::setSystemDataToSave()
{
    // Needs a database, like setGameDataToSave; saveSystemDataAsync checks for one first.
    Database* db = saveDatabase();
    std::string commonSystem;
    std::string commonConfig;
    std::string productSystem;
    std::string productConfig;
    if (const auto* root = gamedata::cmn::GameDataRoot::instance()) {
        root->system.saveJson(commonSystem);
        root->config.saveJson(commonConfig);
    }
    db->setSystemString(kCommonSystemKey, commonSystem);
    db->setSystemString(kCommonConfigKey, commonConfig);
    MIREL_LOG_DEBUG("set cmn systemdata to save(size=%d)", size(commonSystem));
    MIREL_LOG_DEBUG("set cmn configdata to save(size=%d)", size(commonConfig));
    if (const auto* root = gamedata::zym::GameDataRoot::instance()) {
        root->system.saveJson(productSystem);
        root->autosave.saveJson(productConfig);
    }
    db->setSystemString(kProductSystemKey, productSystem);
    db->setSystemString(kProductConfigKey, productConfig);
    MIREL_LOG_DEBUG("set zym systemdata to save(size=%d)", size(productSystem));
    MIREL_LOG_DEBUG("set zym configdata to save(size=%d)", size(productConfig));
    MIREL_LOG_DEBUG("set systemdata total size = %d",
                    size(commonSystem) + size(commonConfig) + size(productSystem) + size(productConfig));
}

// Raises no pending flag, as nothing has to follow when it ends. The database's own busy state
// holds back the next operation.
void SaveloadManager::saveSystemDataAsync(bool flush)
{
    if (refusedWhileBusy("saveSystemDataAsync")) {
        return;
    }
    Database* db = saveDatabase();
    if (db == nullptr) {
        return;
    }
    setSystemDataToSave();
    MIREL_LOG_INFO("request to dravel: saveSystemSaveDataRequest");
    SaveFailureLog::send("system data", [db](std::int32_t* result) { return db->saveSystemSaveDataRequest(result); });
    if (flush) {
        sendFlush(*db);
    }
}

// --- loading -------------------------------------------------------------------

void SaveloadManager::getSystemDataToLoad()
{
    // Sends no request: it reads the system strings the database already holds, so readSystemSave
    // has to come first. Resets and defaults are applied before the texts, so old values do not
    // survive where a text is empty or there is no database.
    MIREL_LOG_DEBUG("get systemdata to load");
    auto* common = gamedata::cmn::GameDataRoot::instance();
    auto* product = gamedata::zym::GameDataRoot::instance();
    const Database* db = saveDatabase();
    if (common != nullptr) {
        common->system.reset();
    }
    if (product != nullptr) {
        product->system.reset();
    }
    if (db != nullptr && common != nullptr) {
        loadSystemText(*db, kCommonSystemKey, [common](const std::string& text) { common->system.loadJson(text); });
    }
    if (db != nullptr && product != nullptr) {
        loadSystemText(*db, kProductSystemKey, [product](const std::string& text) { product->system.loadJson(text); });
    }
    if (common != nullptr) {
        common->config.setDefaults();
    }
    if (product != nullptr) {
        product->autosave.setDefaults();
    }
    if (db != nullptr && common != nullptr) {
        loadSystemText(*db, kCommonConfigKey, [common](const std::string& text) { common->config.loadJson(text); });
    }
    if (db != nullptr && product != nullptr) {
        loadSystemText(*db, kProductConfigKey,
                       [product](const std::string& text) { product->autosave.loadJson(text); });
    }
}

// Just starts the load; update calls getGameDataToLoad when the database is idle again.
void SaveloadManager::loadGameDataAsync(std::int32_t contextnum)
{
    if (refusedWhileBusy("loadGameDataAsync")) {
        return;
    }
    Database* db = saveDatabase();
    if (db == nullptr) {
        return;
    }
    MIREL_LOG_INFO("loadgamewait start");
    loadPending_ = true;
    MIREL_LOG_INFO("request to dravel: loadSaveDataRequest(%d)", contextnum);
    db->loadSaveDataRequest(kGameDatabase, contextnum);
}

void SaveloadManager::loadGameDataAsyncFromExSlot(std::int32_t type)
{
    if (refusedWhileBusy("loadGameDataAsyncFromExSlot")) {
        return;
    }
    MIREL_ASSERT(type == 0 || type == 1);
    if (type == 0 || type == 1) {
        loadGameDataAsync(kExSlotContexts[type]);
    }
}

// Both contexts are reset whatever the database returns, so a slot without text leaves a fresh
// context and not a mix with the game that was running.
void SaveloadManager::getGameDataToLoad()
{
    auto* common = gamedata::cmn::GameDataRoot::instance();
    auto* product = gamedata::zym::GameDataRoot::instance();
    if (common != nullptr) {
        common->context.reset();
    }
    if (product != nullptr) {
        product->context.reset();
    }
    const Database* db = saveDatabase();
    std::string text;
    if (db != nullptr) {
        db->getString(kGameDatabase, kCommonContextKey, text);
    }
    MIREL_LOG_DEBUG("get cmn gamedata to load");
    if (common != nullptr && !text.empty()) {
        common->context.loadJson(text);
    }
    // Cleared so that the common text cannot end up in the product context when the second read
    // brings nothing.
    text.clear();
    if (db != nullptr) {
        db->getString(kGameDatabase, kProductContextKey, text);
    }
    MIREL_LOG_DEBUG("get zym gamedata to load");
    if (product != nullptr && !text.empty()) {
        product->context.loadJson(text);
    }
}

// --- removing ------------------------------------------------------------------

void SaveloadManager::removeGameData(std::int32_t contextnum)
{
    if (refusedWhileBusy("removeGameData")) {
        return;
    }
    Database* db = saveDatabase();
    if (db == nullptr) {
        return;
    }
    MIREL_LOG_INFO("removegamewait start");
    // Makes update rebuild the slot list after the removal, so the list does not keep the removed
    // slot.
    removePending_ = true;
    MIREL_LOG_INFO("request to dravel: removeSaveDataRequest(%d)", contextnum);
    db->removeSaveDataRequest(contextnum);
}

void SaveloadManager::removeAllGameData()
{
    if (refusedWhileBusy("removeAllGameData")) {
        return;
    }
    // The queue is filled from the list, so before the list is built there is no telling which
    // slots to remove.
    if (!listInited_) {
        MIREL_LOG_ERROR("failed to exec removeAllGameData(): not init list yet");
        return;
    }
    if (gameDataList_.empty() && !exSlotHasData_[0] && !exSlotHasData_[1]) {
        MIREL_LOG_INFO("removeAllgamewait no data");
        return;
    }
    if (saveDatabase() == nullptr) {
        return;
    }
    MIREL_LOG_INFO("removeAllgamewait start");
    removeAllPending_ = true;
    removeQueue_.clear();
    for (const auto& entry : gameDataList_) {
        removeQueue_.push_back(entry.first);
    }
    // Extra slots go in last and removeNextQueued takes from the back, so they are removed first:
    // a queue of 1, 2 and an extra slot runs extra, 2, 1.
    for (std::int32_t type = 0; type < 2; ++type) {
        if (exSlotHasData_[type]) {
            removeQueue_.push_back(kExSlotContexts[type]);
        }
    }
    // Sends the first removal at once; update sends the rest, one each time the database is idle.
    removeNextQueued();
}

// False means nothing was sent, because the queue is empty or there is no database; update takes
// that as the end of the whole removal.
bool SaveloadManager::removeNextQueued()
{
    Database* db = saveDatabase();
    if (removeQueue_.empty() || db == nullptr) {
        return false;
    }
    const std::int32_t contextnum = removeQueue_.back();
    removeQueue_.pop_back();
    MIREL_LOG_INFO("request to dravel: removeSaveDataRequest(%d)", contextnum);
    db->removeSaveDataRequest(contextnum);
    return true;
}

} // namespace mirel::app::saveload
