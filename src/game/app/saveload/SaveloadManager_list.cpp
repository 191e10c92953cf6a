// The slot list: requested from the save database, built from its pairs of
// context number and thumbnail record, and the queries the frames and menus
// ask of it. Records come from save files: every field is read within its
// 128 bytes, and a picture name that could leave the picture folder counts
// as malformed.
#include "game/app/saveload/SaveloadManager.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>

#include "dravel/fw/db/Database.h"
#include "game/app/saveload/SaveDatabaseAccess.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::saveload {
namespace {

using dravel::fw::db::ThumbnailInfo;

// The title field holds the 29-byte title label, then the picture name;
// the text field the 28-byte text label, then its scenario.
constexpr std::size_t kTitleLabelBytes = 29;
constexpr std::size_t kTextLabelBytes = 28;
// A shorter title counts as malformed. 49 bytes are the 29-byte label plus at least 20 bytes of
// picture name, the length of "00day_0route_00_0000".
constexpr std::size_t kMinTitleBytes = 49;
constexpr std::int32_t kMaxRoute = 5;

std::string_view boundedField(const char (&field)[ThumbnailInfo::kTextSize])
{
    // The length stops at the field's size, so a field without a terminator gives all its bytes
    // and no read past its end. The view points into the record and must not outlive it.
    return {field, strnlen(field, sizeof field)};
}

// A decimal 0-5; anything else (empty, signs, other text, more digits) is
// unreadable.
bool parseRoute(std::string_view text, std::int32_t& route)
{
    // The size test comes first, so an empty field is never indexed. "3" gives 3, while "6" and
    // "03" are refused and leave `route` untouched.
    if (text.size() != 1 || text[0] < '0' || text[0] > '0' + kMaxRoute) {
        return false;
    }
    route = text[0] - '0';
    return true;
}

// A name the loader may look up: no folder steps, no control bytes.
bool isSafePictureName(std::string_view name)
{
    if (name.find("..") != std::string_view::npos) {
        return false;
    }
    for (const char c : name) {
        // Where plain char is signed, bytes from 0x80 up are negative and would pass for control
        // bytes, refusing every name with UTF-8 text.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

// `record` into `info`; returns the picture name.
std::string readRecord(const ThumbnailInfo& record, GameDataInfo& info)
{
    // A time without calendar form still leaves the save listed, with an empty time text. Its
    // saveTime of 0 keeps getLatestSaveData from choosing it, as that needs a time above 0.
    if (!SaveloadManager::formatSaveTime(record.time, info.timeText)) {
        MIREL_LOG_ERROR("cannot get time from thumbnail");
        info.saveTime = 0;
    } else {
        info.saveTime = record.time;
    }
    info.route = 0;
    if (!parseRoute(boundedField(record.text3), info.route)) {
        MIREL_LOG_ERROR("cannot get routeinfo from thumbnail");
        info.route = 0;
    }
    const std::string_view title = boundedField(record.text1);
    const std::string_view text = boundedField(record.text2);
    // These lengths keep the later cuts in range, since substr throws when its start lies past the
    // end. An empty text is allowed, but one of 1 to 27 bytes makes the whole record malformed. A
    // 60-byte title gives a 31-byte name before ".webp".
    const bool fieldsFit = title.size() >= kMinTitleBytes && (text.empty() || text.size() >= kTextLabelBytes);
    // The whole resource name counts: a title ending in '.' makes "..webp".
    std::string picture = fieldsFit ? std::string(title.substr(kTitleLabelBytes)) + ".webp" : std::string();
    if (!fieldsFit || !isSafePictureName(picture)) {
        // A malformed record is still listed: its fields are shown uncut, and the error picture
        // stands in for the name that can't be used.
        info.title = title;
        info.textLabel = text;
        info.textScenario.clear();
        return SaveloadManager::kErrorPicture;
    }
    info.title = title.substr(0, kTitleLabelBytes);
    info.textLabel = text.substr(0, kTextLabelBytes);
    // Cutting from byte 28 of an empty text would throw, so that case is handled apart. The label
    // cut above starts at 0 and merely shortens.
    info.textScenario = text.empty() ? std::string() : std::string(text.substr(kTextLabelBytes));
    return picture;
}

ThumbInfo newThumbInfo(std::string fileName)
{
    // The entry gets a record of its own instead of the database's, so pollThumbnails can fill in
    // pixels and releaseThumbnail can blank it without touching the list job's result.
    ThumbInfo thumb;
    thumb.fileName = std::move(fileName);
    thumb.thumbnail = std::make_shared<ThumbnailInfo>();
    return thumb;
}

} // namespace

void SaveloadManager::initGameDataList()
{
    if (refusedWhileBusy("initGameDataList")) {
        return;
    }
    dravel::fw::db::Database* db = saveDatabase();
    // Leaving here, before any state changes, keeps the present list usable when there is no
    // database.
    if (db == nullptr) {
        return;
    }
    MIREL_LOG_INFO("initgamedatalist start");
    listPending_ = true;
    // Dropping the old list before the request makes getEmptyContextNum and getLatestSaveData
    // refuse until buildGameDataList has run, so neither answers from outdated saves.
    clearGameDataList();
    MIREL_LOG_INFO("request to dravel: loadSaveDataThumbnailListRequest");
    db->loadSaveDataThumbnailListRequest();
}

void SaveloadManager::clearGameDataList()
{
    listInited_ = false;
    gameDataList_.clear();
    for (auto& [contextnum, thumb] : thumbnailList_) {
        // The entry holds the handle of its load, so it must be given back before the map is
        // cleared; afterwards nothing here could release it.
        if (thumb.loadHandle > 0) {
            pictures_->release(thumb.loadHandle);
            thumb.loadHandle = -1;
        }
        thumb.thumbnail.reset();
    }
    thumbnailList_.clear();
    exSlotHasData_[0] = false;
    exSlotHasData_[1] = false;
}

void SaveloadManager::deinitGameDataList()
{
    if (refusedWhileBusy("deinitGameDataList")) {
        return;
    }
    // With the flag left set, getEmptyContextNum would take the emptied map for 100 free slots and
    // return 0. The picture entries stay, so releaseThumbnail can still give back their loads.
    listInited_ = false;
    gameDataList_.clear();
    MIREL_LOG_INFO("request to dravel: unloadSaveDataThumbnailListRequest");
    if (dravel::fw::db::Database* db = saveDatabase()) {
        db->unloadSaveDataThumbnailListRequest();
    }
}

void SaveloadManager::buildGameDataList(const std::vector<std::pair<std::int32_t, const ThumbnailInfo*>>& pairs)
{
    // clearGameDataList leaves these infos alone. Without the reset, an auto-save or quick-save
    // that is gone from the new pairs would keep its old time and could still win
    // getLatestSaveData.
    exSlotInfo_[0].saveTime = 0;
    exSlotInfo_[1].saveTime = 0;
    for (const auto& [contextnum, record] : pairs) {
        if (record == nullptr || record->time == 0) {
            continue;
        }
        if (contextnum >= 0 && contextnum < kSlotCount) {
            GameDataInfo info;
            std::string picture = readRecord(*record, info);
            // try_emplace keeps the first entry for a context in both maps, so a repeated number
            // cannot pair one record's picture with another's texts.
            thumbnailList_.try_emplace(contextnum, newThumbInfo(std::move(picture)));
            gameDataList_.try_emplace(contextnum, std::move(info));
            MIREL_LOG_INFO("get gamedata(%d) list emplaced(%d)", contextnum,
                           static_cast<std::int32_t>(gameDataList_.size()));
        } else if (contextnum == kExSlotContexts[0] || contextnum == kExSlotContexts[1]) {
            const std::size_t type = contextnum == kExSlotContexts[0] ? 0 : 1;
            std::string picture = readRecord(*record, exSlotInfo_[type]);
            thumbnailList_.try_emplace(contextnum, newThumbInfo(std::move(picture)));
            exSlotHasData_[type] = true;
            MIREL_LOG_INFO("get ex gamedata(%d)", contextnum);
        }
    }
    // Set even when no pair was usable: an empty list is a valid result, for which
    // getEmptyContextNum returns 0.
    listInited_ = true;
}

bool SaveloadManager::formatSaveTime(std::int64_t seconds, std::string& out)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    // localtime_r fills the caller's own struct and returns null when the year does not fit its
    // int field.
    if (localtime_r(&time, &local) == nullptr) {
        out.clear();
        return false;
    }
    char text[128];
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 print as "2025/01".
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    out = text;
    return true;
}

std::int32_t SaveloadManager::getEmptyContextNum() const
{
    if (!listInited_) {
        MIREL_LOG_ERROR("failed to getEmptyContextNum(): gamedatalist not be inited");
        return -1;
    }
    // Finds the lowest free number: with 0, 1 and 3 taken it returns 2. The auto-save and
    // quick-save are not in this map and take up no slot. -1 means either a full list or one not
    // built yet.
    for (std::int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (gameDataList_.find(slot) == gameDataList_.end()) {
            return slot;
        }
    }
    MIREL_LOG_WARN("warning to getEmptyContextNum(): empty num not found");
    return -1;
}

SlotAddress SaveloadManager::getLatestSaveData() const
{
    if (!listInited_) {
        MIREL_LOG_ERROR("failed to getLatestSaveData(): gamedatalist not be inited");
        return {-1, -1};
    }
    // Strictly newer wins: a tie keeps the lower slot, then the numbered
    // slots, then the auto-save over the quick-save.
    std::int64_t best = 0;
    // With slots 3 and 7 and the auto-save all at time 500, the result is {3, 2}; an auto-save at
    // 501 gives {-1, 0}. Starting from 0 leaves {-1, -1} when no save has a usable time.
    SlotAddress latest{-1, -1};
    for (const auto& [slot, info] : gameDataList_) {
        if (info.saveTime > best) {
            best = info.saveTime;
            latest = {slot, 2};
        }
    }
    for (std::int32_t type = 0; type < 2; ++type) {
        if (exSlotInfo_[type].saveTime > best) {
            best = exSlotInfo_[type].saveTime;
            latest = {-1, type};
        }
    }
    return latest;
}

const GameDataInfo* SaveloadManager::getExSlotInfo(std::int32_t type) const
{
    if (type != 0 && type != 1) {
        MIREL_LOG_ERROR("failed to exec getExSlotInfo(): invalid type");
        // An unknown type falls back to the auto-save's info, so callers never receive null.
        return &exSlotInfo_[0];
    }
    return &exSlotInfo_[type];
}

bool SaveloadManager::hasExSlotData(std::int32_t type) const
{
    // The type test must stay ahead of the index, which it keeps within the two entries.
    return listInited_ && (type == 0 || type == 1) && exSlotHasData_[type];
}

} // namespace mirel::app::saveload
