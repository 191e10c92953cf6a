#pragma once
// The game's one gateway to the save database: the game contexts, the
// system data and the settings as JSON texts under fixed keys, saved,
// loaded and removed by context; the list of saved slots with the texts
// each shows; and the slot pictures the save and load menus load on demand.
//
// Main thread only. At most one job runs at a time: a job-starting call is
// refused (logged) while `isBusy`, and `update`, called once a frame, sees
// a job end once the database is idle.
//
// Contexts: 0-99 numbered slots, 101 the auto-save slot (extra type 0), 102
// the quick-save slot (extra type 1).
//
// Sources: SaveloadManager.cpp (life, jobs, update), SaveloadManager_list.cpp
// (the slot list and its queries), SaveloadManager_pictures.cpp.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dravel/fw/db/DatabaseObject.h"
#include "game/app/saveload/SavePictureSource.h"

namespace mirel::app::saveload {

// One listed save.
struct GameDataInfo {
    std::int32_t route = 0;
    std::string title;
    std::string textLabel;
    std::string timeText;
    std::string textScenario;
    std::int64_t saveTime = 0;
};

// A listed save's picture.
struct ThumbInfo {
    std::string fileName;
    std::int32_t loadHandle = -1;
    // Pixels are the loader's, valid while the load is held.
    std::shared_ptr<dravel::fw::db::ThumbnailInfo> thumbnail;
    // The load ended without a picture; no new load until it is released.
    bool loadFailed = false;
};

// {slot, type}: type 0 auto-save, 1 quick-save, 2 numbered slot `slot`;
// {-1, -1} is no save.
using SlotAddress = std::pair<std::int32_t, std::int32_t>;

class SaveloadManager {
public:
    static constexpr std::int32_t kSlotCount = 100;
    static constexpr std::int32_t kExSlotContexts[2] = {101, 102};
    static constexpr const char* kErrorPicture = "save_thumb_err_image.webp";
    static constexpr const char* kMissingPicture = "00day_0route_00_0000.webp";

    // The one manager: made by the game main frame (over the game's loader
    // unless `pictures` is given), deleted at the end of its termination.
    static SaveloadManager& create(std::unique_ptr<SavePictureSource> pictures = {});
    static void destroy();
    // Null before creation and after deletion.
    static SaveloadManager* instance();

    SaveloadManager(const SaveloadManager&) = delete;
    SaveloadManager& operator=(const SaveloadManager&) = delete;
    ~SaveloadManager();

    bool isBusy() const;
    bool isInitedGameDataList() const { return listInited_; }
    void update();

    // --- jobs (refused while busy) -------------------------------------------
    void saveGameDataAsync(std::int32_t slot, const dravel::fw::db::ThumbnailInfo& thumbnail, bool flush);
    void saveGameDataAsyncToExSlot(std::int32_t type, const dravel::fw::db::ThumbnailInfo& thumbnail, bool flush);
    void saveSystemDataAsync(bool flush);
    void saveGameAndSystemDataAsync(std::int32_t slot, const dravel::fw::db::ThumbnailInfo& thumbnail,
                                    bool systemFlush);
    void saveGameAndSystemDataAsyncToExSlot(std::int32_t type, const dravel::fw::db::ThumbnailInfo& thumbnail,
                                            bool systemFlush);
    void loadGameDataAsync(std::int32_t contextnum);
    void loadGameDataAsyncFromExSlot(std::int32_t type);
    void removeGameData(std::int32_t contextnum);
    void removeAllGameData();
    void initGameDataList();
    void deinitGameDataList();
    // Synchronous: system data and settings from the system database's
    // strings (reset or defaults first; empty texts are skipped).
    void getSystemDataToLoad();

    // --- the slot list ------------------------------------------------------------
    const std::map<std::int32_t, GameDataInfo>& gameDataList() const { return gameDataList_; }
    std::int32_t getEmptyContextNum() const;
    SlotAddress getLatestSaveData() const;
    const GameDataInfo* getExSlotInfo(std::int32_t type) const;
    bool hasExSlotData(std::int32_t type) const;
    // The list job's result into the lists (`update` hands it the
    // database's pairs); records with time 0 and contexts outside the
    // slots are skipped.
    void buildGameDataList(const std::vector<std::pair<std::int32_t, const dravel::fw::db::ThumbnailInfo*>>& pairs);

    // --- slot pictures -------------------------------------------------------------
    const dravel::fw::db::ThumbnailInfo* getThumbnailAccess(std::int32_t slot, std::int32_t type) const;
    // The picture's resource name; empty when the slot is not listed.
    std::string thumbnailFileName(std::int32_t slot, std::int32_t type) const;
    void requestThumbnail(std::int32_t slot, std::int32_t type);
    void releaseThumbnail(std::int32_t slot, std::int32_t type);
    // The slot's picture load ended without a picture: its menu shows an
    // empty texture and moves on.
    bool isThumbnailLoadFailed(std::int32_t slot, std::int32_t type) const;

    // "%04d/%02d/%02d %02d:%02d:%02d" in local time; false (text empty) when
    // the time has no calendar form.
    static bool formatSaveTime(std::int64_t seconds, std::string& out);

private:
    explicit SaveloadManager(std::unique_ptr<SavePictureSource> pictures);

    void setGameDataToSave();
    void setSystemDataToSave();
    void getGameDataToLoad();
    void clearGameDataList();
    // False when the queue was empty.
    bool removeNextQueued();
    void pollThumbnails();
    // Logs the busy refusal of `operation`; true when refused.
    bool refusedWhileBusy(const char* operation) const;

    std::unique_ptr<SavePictureSource> pictures_;
    bool loadPending_ = false;
    bool savePending_ = false;
    bool saveThenSystem_ = false;
    bool systemFlush_ = false;
    bool removePending_ = false;
    bool listPending_ = false;
    bool listInited_ = false;
    std::map<std::int32_t, GameDataInfo> gameDataList_;
    bool exSlotHasData_[2] = {};
    GameDataInfo exSlotInfo_[2];
    std::map<std::int32_t, ThumbInfo> thumbnailList_;
    bool removeAllPending_ = false;
    std::vector<std::int32_t> removeQueue_;
};

} // namespace mirel::app::saveload
