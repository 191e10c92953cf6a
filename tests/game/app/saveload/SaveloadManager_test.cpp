// The save manager: one job at a time with its busy refusals, the order of
// its chained and queued requests, the slot list read from save records
// (which come from files), and the slot pictures through a recording
// picture source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../frame/FrameSaveDatabase.h"
#include "CapturingSink.h"
#include "ScopedTimeZone.h"
#include "dravel/fw/db/Database.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/saveload/SaveloadManager.h"

namespace {

using dravel::fw::db::ThumbnailInfo;
using dravel::test::FrameSaveDatabase;
using mirel::app::saveload::LoadedPicture;
using mirel::app::saveload::SaveloadManager;
using mirel::app::saveload::SlotAddress;

// 29 bytes of title label; the picture name follows.
constexpr const char* kTitleLabel = "tl_prologue_day1_000000000000";
// One byte shorter than the title label: 28 bytes, and the scene name follows. RecordsIntoList
// leans on both lengths when it splits 128 bytes of 'x' into 29 + 99 and 28 + 100.
constexpr const char* kTextLabel = "tx_prologue_day1_00000000000";

// The copies into text1 and text2 are cut at the field size and add no terminator. A string as
// long as the field therefore fills it to the last byte, which is how the "fields without their
// NUL" case is made.
ThumbnailInfo makeRecord(const std::string& title, const std::string& text, const char* route, std::int64_t time)
{
    ThumbnailInfo record;
    std::memcpy(record.text1, title.data(), std::min(title.size(), sizeof record.text1));
    std::memcpy(record.text2, text.data(), std::min(text.size(), sizeof record.text2));
    std::strncpy(record.text3, route, sizeof record.text3 - 1);
    record.time = time;
    return record;
}

// With a 20-character picture name such as "05day_1route_02_0012" the title comes to 29 + 20 = 49
// bytes. RecordsIntoList shows 49 accepted and 48 refused, so a shorter name here would turn the
// record into a malformed one.
ThumbnailInfo wellFormed(const char* picture, std::int64_t time)
{
    return makeRecord(std::string(kTitleLabel) + picture, std::string(kTextLabel) + "scene.ks", "2", time);
}

// Loads finish only when the test says so.
class RecordingPictures final : public mirel::app::saveload::SavePictureSource {
public:
    // One call of requestLoad, with the texts copied so that they can be checked after the call
    // has returned.
    struct Load {
        std::string name;
        std::string hint;
        std::int32_t flags;
    };
    // The manager takes ownership of the picture source, so what a test scripts and inspects lives
    // in this separate block. The test keeps its own shared_ptr to it.
    struct Shared {
        std::vector<std::string> existing;
        std::vector<Load> loads;
        std::vector<std::int32_t> released;
        std::map<std::int32_t, LoadedPicture> finished;
    };
    explicit RecordingPictures(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    bool exists(const std::string& name) const override
    {
        return std::find(shared_->existing.begin(), shared_->existing.end(), name) != shared_->existing.end();
    }
    // Handles follow the order of the calls: the size is read after the push, so the first load
    // gives 100 + 1 - 1 = 100 and the second 101. The load at index i of loads thus has handle 100
    // + i, and that is the key to use in finished.
    std::int32_t requestLoad(const std::string& name, const char* hint, std::int32_t flags) override
    {
        shared_->loads.push_back({name, hint, flags});
        return static_cast<std::int32_t>(100 + shared_->loads.size() - 1);
    }
    // No entry in finished means the load is still running. An entry that holds an empty
    // LoadedPicture means it has ended without a picture, so the two must not be mixed up.
    std::optional<LoadedPicture> findLoaded(std::int32_t handle) const override
    {
        const auto found = shared_->finished.find(handle);
        return found != shared_->finished.end() ? std::optional(found->second) : std::nullopt;
    }
    // Just notes the handle. The entry in finished stays, so a test can compare the exact list and
    // order of the handles given back.
    void release(std::int32_t handle) override { shared_->released.push_back(handle); }

private:
    std::shared_ptr<Shared> shared_;
};

// A manager without a database, fed the records directly.
SaveloadManager& listOf(
    const std::vector<std::pair<std::int32_t, ThumbnailInfo>>& records,
    std::shared_ptr<RecordingPictures::Shared> pictures = std::make_shared<RecordingPictures::Shared>())
{
    // create also sets the shared instance that SaveloadManager::instance() returns. Cases that
    // call listOf in a loop use each returned reference before the next call makes another
    // manager.
    SaveloadManager& manager = SaveloadManager::create(std::make_unique<RecordingPictures>(pictures));
    // These pointers lead into the caller's records. Some callers pass a temporary list that is
    // gone once listOf has returned, so what the manager shows later must not depend on them.
    std::vector<std::pair<std::int32_t, const ThumbnailInfo*>> pairs;
    for (const auto& [context, record] : records) {
        pairs.emplace_back(context, &record);
    }
    manager.buildGameDataList(pairs);
    return manager;
}

// The level must match exactly while the text may be any part of the entry, so a line logged at
// another level does not count.
bool logged(const dravel::test::CapturingSink& log, orlet::OlLogLevel level, const std::string& text)
{
    for (const auto& entry : log.entries()) {
        if (entry.level == level && entry.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The cases that need a database open one; the others feed records in.
class Saveload : public ::testing::Test {
protected:
    // The roots are registered as plain pointers to fixture members, before a case touches the
    // manager, and both are needed because a system save writes texts for cmn and for zym.
    void SetUp() override
    {
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(&common_);
        mirel::app::gamedata::zym::GameDataRoot::setInstance(&product_);
    }
    // Undoes the setup from the top down: the database closes while the manager and the data roots
    // still exist, and the roots are unregistered last, before the members they point to are
    // destroyed. It runs after every case, so both close and destroy must also cope with a
    // database that was not opened and a manager already destroyed.
    void TearDown() override
    {
        database_.close();
        SaveloadManager::destroy();
        mirel::app::gamedata::zym::GameDataRoot::setInstance(nullptr);
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }
    // Building the list sends requests of its own, so it is carried through and its recorded lines
    // are thrown away; a case then sees just the lines it causes. A failed ASSERT here leaves this
    // helper but does not stop the calling test.
    void openDatabase()
    {
        database_.open();
        saves().initGameDataList();
        ASSERT_TRUE(FrameSaveDatabase::settle());
        FrameSaveDatabase::takeRequests();
    }
    static SaveloadManager& saves() { return FrameSaveDatabase::manager(); }
    // Takes the context number the list uses and picks the matching call. It waits for the save to
    // finish, because a second save sent while one runs would be refused as busy.
    static void saveTo(std::int32_t context, std::int64_t time)
    {
        // Extra slots are numbered from 0 while their contexts start at 101: 101 becomes slot 0
        // and 102 slot 1. Context 100 belongs to neither group and would give -1, so don't pass
        // it.
        if (context >= 100) {
            saves().saveGameDataAsyncToExSlot(context - 101, wellFormed("05day_1route_02_0012", time), false);
        } else {
            saves().saveGameDataAsync(context, wellFormed("05day_1route_02_0012", time), false);
        }
        ASSERT_TRUE(FrameSaveDatabase::settle());
    }

    // Members are destroyed in reverse order, so the data roots outlive the database declared
    // after them.
    mirel::app::gamedata::cmn::GameDataRoot common_;
    mirel::app::gamedata::zym::GameDataRoot product_;
    FrameSaveDatabase database_;
};

// Every job-starting call is refused while a job runs: logged at error, no
// request sent, and a refused game-and-system save chains no system save.
TEST_F(Saveload, BusyRefusesWithLog)
{
    openDatabase();
    const ThumbnailInfo record = wellFormed("05day_1route_02_0012", 5);
    // The name is compared with the log text, so it must be spelled as the method is. The lambdas
    // capture nothing, which lets them be stored as plain function pointers.
    const struct {
        const char* name;
        void (*call)(SaveloadManager&, const ThumbnailInfo&);
    } cases[] = {
        {"initGameDataList", [](SaveloadManager& m, const ThumbnailInfo&) { m.initGameDataList(); }},
        {"deinitGameDataList", [](SaveloadManager& m, const ThumbnailInfo&) { m.deinitGameDataList(); }},
        {"saveGameDataAsync", [](SaveloadManager& m, const ThumbnailInfo& r) { m.saveGameDataAsync(1, r, true); }},
        {"saveGameDataAsyncToExSlot",
         [](SaveloadManager& m, const ThumbnailInfo& r) { m.saveGameDataAsyncToExSlot(0, r, true); }},
        {"saveSystemDataAsync", [](SaveloadManager& m, const ThumbnailInfo&) { m.saveSystemDataAsync(true); }},
        {"saveGameAndSystemDataAsync",
         [](SaveloadManager& m, const ThumbnailInfo& r) { m.saveGameAndSystemDataAsync(1, r, true); }},
        {"saveGameAndSystemDataAsyncToExSlot",
         [](SaveloadManager& m, const ThumbnailInfo& r) { m.saveGameAndSystemDataAsyncToExSlot(1, r, true); }},
        {"loadGameDataAsync", [](SaveloadManager& m, const ThumbnailInfo&) { m.loadGameDataAsync(1); }},
        {"loadGameDataAsyncFromExSlot",
         [](SaveloadManager& m, const ThumbnailInfo&) { m.loadGameDataAsyncFromExSlot(0); }},
        {"removeGameData", [](SaveloadManager& m, const ThumbnailInfo&) { m.removeGameData(1); }},
        {"removeAllGameData", [](SaveloadManager& m, const ThumbnailInfo&) { m.removeAllGameData(); }},
    };
    // A load stays pending until an update sees the database idle.
    saves().loadGameDataAsync(0);
    // No update runs between here and the end of the loop, so a single pending load makes each of
    // the calls below meet a busy manager.
    ASSERT_TRUE(saves().isBusy());
    // Drops the load's own line, which would otherwise fail the first emptiness check. The lines
    // are read directly instead of through FrameSaveDatabase::takeRequests, which in
    // GameAndSystemChain returns the lines of a whole chain that was still busy when it was
    // called; here the load has to stay pending.
    dravel::test::SaveRequestLines::instance().take();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sink for each case, so that a line logged for an earlier call cannot satisfy
        // this one.
        dravel::test::CapturingSink log;
        c.call(saves(), record);
        // The "()" after the name matters: without it "saveGameDataAsync" would also match the
        // line for "saveGameDataAsyncToExSlot".
        EXPECT_TRUE(
            logged(log, orlet::OlLogLevel::Error, std::string("failed to exec ") + c.name + "(): savework busy"));
        EXPECT_TRUE(dravel::test::SaveRequestLines::instance().take().empty());
    }
    // Now the load may finish. If a refused call had left a job or a chained system save behind,
    // its request would turn up here.
    EXPECT_EQ(FrameSaveDatabase::takeRequests(), std::vector<std::string>{}) << "nothing chained after the load";
    EXPECT_TRUE(saves().isInitedGameDataList()) << "a load leaves the list alone";
}

// A game-and-system save: busy through the save and the list refresh, then
// the system save with its flush; the system texts under their keys.
TEST_F(Saveload, GameAndSystemChain)
{
    openDatabase();
    saves().saveGameAndSystemDataAsync(4, wellFormed("05day_1route_02_0012", 9), true);
    EXPECT_TRUE(saves().isBusy());
    // The order is the point: the list is read again between the two saves, and the flush comes
    // last, after the system data.
    EXPECT_EQ(FrameSaveDatabase::takeRequests(),
              (std::vector<std::string>{"saveSaveDataRequestWithThumbnail(4)", "loadSaveDataThumbnailListRequest",
                                        "getSaveDataThumbnailPairList", "saveSystemSaveDataRequest",
                                        "flushSaveDataRequest()"}));
    ASSERT_TRUE(saves().isInitedGameDataList());
    EXPECT_EQ(saves().gameDataList().count(4), 1u);
    const dravel::fw::db::Database& db = *dravel::fw::db::Database::getInstance();
    for (const char* key :
         {"sys_system_json_cmn", "sys_config_json_cmn", "sys_system_json_zym", "sys_config_json_zym"}) {
        std::string text;
        db.getSystemString(key, text);
        EXPECT_FALSE(text.empty()) << key;
    }
    std::string context;
    db.getString(1, "ctx_json_root_cmn", context);
    EXPECT_FALSE(context.empty());

    // A load resets the contexts first and never refreshes the list.
    common_.context.kagsavedata = "unsaved";
    // The marker text was set after slot 4 had been saved, so the save cannot contain it. Finding
    // the field empty afterwards shows that the load cleared what was in memory.
    saves().loadGameDataAsync(4);
    EXPECT_EQ(FrameSaveDatabase::takeRequests(), std::vector<std::string>{"loadSaveDataRequest(4)"});
    EXPECT_TRUE(common_.context.kagsavedata.empty());
}

// Removal runs from the back of the queue: the extra slots, then the
// numbered slots from the highest; with nothing saved only a log line.
TEST_F(Saveload, RemoveAllFromTheBack)
{
    openDatabase();
    // Two numbered slots and one extra slot, with gaps between them, so the expected order 102, 7,
    // 3 cannot come from simply counting through the contexts.
    for (const std::int32_t context : {3, 7, 102}) {
        saveTo(context, 20);
    }
    FrameSaveDatabase::takeRequests();
    saves().removeAllGameData();
    // One list refresh follows the last removal; there is none between the removals.
    EXPECT_EQ(
        FrameSaveDatabase::takeRequests(),
        (std::vector<std::string>{"removeSaveDataRequest(102)", "removeSaveDataRequest(7)", "removeSaveDataRequest(3)",
                                  "loadSaveDataThumbnailListRequest", "getSaveDataThumbnailPairList"}));
    EXPECT_TRUE(saves().gameDataList().empty());
    // Extra slot 1 is context 102, the one saved above.
    EXPECT_FALSE(saves().hasExSlotData(1));

    dravel::test::CapturingSink log;
    saves().removeAllGameData();
    EXPECT_TRUE(logged(log, orlet::OlLogLevel::Info, "removeAllgamewait no data"));
    EXPECT_TRUE(FrameSaveDatabase::takeRequests().empty());
}

// System data: reset and defaults first, then only the texts that are there.
TEST_F(Saveload, SystemDataLoadsOnlyStoredTexts)
{
    openDatabase();
    product_.autosave.setDefaults();
    // The switch is turned away from its default before saving. If it kept the default, a load
    // that did nothing but reset would pass as well.
    product_.autosave.enableautosaveall = !product_.autosave.enableautosaveall;
    const bool changed = product_.autosave.enableautosaveall;
    saves().saveSystemDataAsync(false);
    ASSERT_TRUE(FrameSaveDatabase::settle());
    dravel::fw::db::Database& db = *dravel::fw::db::Database::getInstance();
    // Blanks one of the stored texts, so the load meets an empty one next to texts that are filled
    // in.
    db.setSystemString("sys_config_json_cmn", "");
    // Memory now holds the default again. With a default of d, the save holds !d and memory d; the
    // reset gives d too, so the expected !d can come from the stored text alone.
    product_.autosave.enableautosaveall = !changed;
    saves().getSystemDataToLoad();
    EXPECT_EQ(product_.autosave.enableautosaveall, changed) << "the stored switches are read back";
}

// On equal times the order is: numbered slots from the lowest, then the auto-save (context 101),
// then the quick-save (102). A newer time beats that order, as 11 for context 102 beats 10 for
// slot 3. With no save in any slot the answer is {-1, -1}.
TEST_F(Saveload, LatestTiePrefersNumbered)
{
    // Several rows list the losing record first, such as slot 5 before slot 2 or 102 before 101,
    // so taking the first record with the newest time would fail.
    const struct {
        const char* what;
        std::vector<std::pair<std::int32_t, std::int64_t>> saves;
        SlotAddress latest;
    } cases[] = {
        {"nothing saved", {}, {-1, -1}},
        {"only an auto-save", {{101, 10}}, {-1, 0}},
        {"a numbered slot as new as the auto-save", {{101, 10}, {3, 10}}, {3, 2}},
        {"the lower of two numbered slots", {{5, 10}, {2, 10}}, {2, 2}},
        {"the auto-save over the quick-save", {{102, 10}, {101, 10}}, {-1, 0}},
        {"a newer quick-save", {{3, 10}, {101, 10}, {102, 11}}, {-1, 1}},
        {"contexts outside the slots never count", {{100, 50}, {150, 60}, {3, 10}}, {3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::int32_t, ThumbnailInfo>> records;
        for (const auto& [context, time] : c.saves) {
            records.emplace_back(context, wellFormed("05day_1route_02_0012", time));
        }
        EXPECT_EQ(listOf(records).getLatestSaveData(), c.latest);
    }
    SaveloadManager::destroy();
}

// Both failures return -1 and differ only in the log: an error when no list has been built yet, a
// warning when the list is there but slots 0 to 99 are all taken.
TEST_F(Saveload, EmptyContextNeedsListAndFreeSlot)
{
    dravel::test::CapturingSink log;
    // Created without records, so the manager exists but its list has not been built.
    SaveloadManager::create();
    EXPECT_EQ(SaveloadManager::instance()->getEmptyContextNum(), -1);
    EXPECT_TRUE(logged(log, orlet::OlLogLevel::Error, "failed to getEmptyContextNum(): gamedatalist not be inited"));
    std::vector<std::pair<std::int32_t, ThumbnailInfo>> records;
    for (std::int32_t slot = 0; slot < 100; ++slot) {
        records.emplace_back(slot, wellFormed("05day_1route_02_0012", 1));
    }
    EXPECT_EQ(listOf(records).getEmptyContextNum(), -1);
    EXPECT_TRUE(logged(log, orlet::OlLogLevel::Warn, "warning to getEmptyContextNum(): empty num not found"));
    // The records were added in slot order from 0, so index 41 is slot 41.
    records.erase(records.begin() + 41);
    // Brings the number of records back to 100. The extra slot must not count as a numbered one,
    // so the free slot has to be found by its number and not from the size of the list.
    records.emplace_back(101, wellFormed("05day_1route_02_0012", 1));
    EXPECT_EQ(listOf(records).getEmptyContextNum(), 41);
    SaveloadManager::destroy();
}

// Records come from save files: each field is read within its 128 bytes,
// malformed ones get the error picture and their raw texts, unreadable times
// and routes become 0 with their error lines.
TEST_F(Saveload, RecordsIntoList)
{
    // Pins the zone, because the expected time texts are written in UTC while the manager formats
    // in local time.
    const dravel::test::ScopedTimeZone utc("UTC");
    const std::string title = std::string(kTitleLabel) + "05day_1route_02_0012";
    const std::string text = std::string(kTextLabel) + "scene";
    const std::string unterminated(128, 'x');
    // A null error means that the log is not checked for that row. The control byte's literal is
    // split in two because a hex escape takes in all hex digits after it, so "\x010012" would be
    // read as one escape.
    const struct {
        const char* what;
        ThumbnailInfo record;
        std::string picture;
        std::string title;
        std::string textLabel;
        std::string textScenario;
        std::int32_t route;
        const char* timeText;
        const char* error;
    } cases[] = {
        {"well formed", makeRecord(title, text, "2", 1700000000), "05day_1route_02_0012.webp", kTitleLabel, kTextLabel,
         "scene", 2, "2023/11/14 22:13:20", nullptr},
        {"empty text", makeRecord(title, "", "5", 1700000000), "05day_1route_02_0012.webp", kTitleLabel, "", "", 5,
         "2023/11/14 22:13:20", nullptr},
        {"48-byte title", makeRecord(title.substr(0, 48), text, "2", 1), "save_thumb_err_image.webp",
         title.substr(0, 48), text, "", 2, "1970/01/01 00:00:01", nullptr},
        {"10-byte text", makeRecord(title, "tx_short__", "2", 1), "save_thumb_err_image.webp", title, "tx_short__", "",
         2, "1970/01/01 00:00:01", nullptr},
        {"route 7", makeRecord(title, text, "7", 1), "05day_1route_02_0012.webp", kTitleLabel, kTextLabel, "scene", 0,
         "1970/01/01 00:00:01", "cannot get routeinfo from thumbnail"},
        {"no route", makeRecord(title, text, "", 1), "05day_1route_02_0012.webp", kTitleLabel, kTextLabel, "scene", 0,
         "1970/01/01 00:00:01", "cannot get routeinfo from thumbnail"},
        {"route -1", makeRecord(title, text, "-1", 1), "05day_1route_02_0012.webp", kTitleLabel, kTextLabel, "scene", 0,
         "1970/01/01 00:00:01", "cannot get routeinfo from thumbnail"},
        {"route of 20 digits", makeRecord(title, text, "00000000000000000003", 1), "05day_1route_02_0012.webp",
         kTitleLabel, kTextLabel, "scene", 0, "1970/01/01 00:00:01", "cannot get routeinfo from thumbnail"},
        {"fields without their NUL", makeRecord(unterminated, unterminated, "1", 1), std::string(99, 'x') + ".webp",
         std::string(29, 'x'), std::string(28, 'x'), std::string(100, 'x'), 1, "1970/01/01 00:00:01", nullptr},
        {"a folder in the picture name", makeRecord(std::string(kTitleLabel) + "../../etc/passwd_00000", text, "1", 1),
         "save_thumb_err_image.webp", std::string(kTitleLabel) + "../../etc/passwd_00000", text, "", 1,
         "1970/01/01 00:00:01", nullptr},
        {"a name that ends in a dot", makeRecord(std::string(kTitleLabel) + "05day_1route_02_0012.", text, "1", 1),
         "save_thumb_err_image.webp", std::string(kTitleLabel) + "05day_1route_02_0012.", text, "", 1,
         "1970/01/01 00:00:01", nullptr},
        {"a control byte in the picture name",
         makeRecord(std::string(kTitleLabel) + "05day_1route_02\x01"
                                               "0012",
                    text, "1", 1),
         "save_thumb_err_image.webp",
         std::string(kTitleLabel) + "05day_1route_02\x01"
                                    "0012",
         text, "", 1, "1970/01/01 00:00:01", nullptr},
        {"a time without a calendar form", makeRecord(title, text, "1", std::numeric_limits<std::int64_t>::max()),
         "05day_1route_02_0012.webp", kTitleLabel, kTextLabel, "scene", 1, "", "cannot get time from thumbnail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dravel::test::CapturingSink log;
        // The sink already exists at this point, so lines logged while the list is being built are
        // caught.
        const SaveloadManager& manager = listOf({{7, c.record}});
        // A malformed record still gets its entry. The ASSERT also keeps at(7) below from
        // throwing.
        ASSERT_EQ(manager.gameDataList().count(7), 1u);
        const mirel::app::saveload::GameDataInfo& info = manager.gameDataList().at(7);
        // The error picture replaces a name with a folder in it, a dot at its end or a control
        // byte, and also the name of a record whose title or text is too short. In each of these
        // cases both texts stay whole: the 10-byte text keeps the full 49-byte title next to it,
        // label and name unsplit. An empty text is not malformed.
        EXPECT_EQ(manager.thumbnailFileName(7, 2), c.picture);
        EXPECT_EQ(info.title, c.title);
        EXPECT_EQ(info.textLabel, c.textLabel);
        EXPECT_EQ(info.textScenario, c.textScenario);
        // A route that cannot be used becomes 0 without spoiling the rest: "5" is taken, while
        // "7", "-1" and an empty field give 0 and keep their picture and texts.
        EXPECT_EQ(info.route, c.route);
        EXPECT_EQ(info.timeText, c.timeText);
        if (c.error != nullptr) {
            EXPECT_TRUE(logged(log, orlet::OlLogLevel::Error, c.error));
        }
        // The largest 64-bit count of seconds lies some 292 billion years ahead, more than the int
        // year of a struct tm can hold. The entry stays in the list with saveTime 0, whereas a
        // record whose own time is 0 gets no entry.
        if (std::string(c.what) == "a time without a calendar form") {
            EXPECT_EQ(info.saveTime, 0);
        }
    }
    // A time of 0 counts as no save.
    EXPECT_TRUE(listOf({{7, makeRecord(title, text, "1", 0)}}).gameDataList().empty());
    SaveloadManager::destroy();
}

TEST_F(Saveload, SaveTimeInLocalTime)
{
    std::string text;
    {
        // POSIX zone strings count westward, so "JST-9" is nine hours ahead of UTC: 22:13:20
        // becomes 07:13:20 on the next day.
        const dravel::test::ScopedTimeZone tokyo("JST-9");
        ASSERT_TRUE(SaveloadManager::formatSaveTime(1700000000, text));
        EXPECT_EQ(text, "2023/11/15 07:13:20");
    }
    // The inner block has ended, so the same time is now formatted in another zone. A zone
    // remembered from the first call would give the Tokyo text again.
    const dravel::test::ScopedTimeZone utc("UTC");
    ASSERT_TRUE(SaveloadManager::formatSaveTime(1700000000, text));
    EXPECT_EQ(text, "2023/11/14 22:13:20");
}

// A picture the game data lacks is loaded under the fallback name (the
// entry keeps its own); a held load is never asked twice; a failed load
// ends with no picture and frees the slot's turn.
TEST_F(Saveload, MissingPictureUsesFallbackName)
{
    auto pictures = std::make_shared<RecordingPictures::Shared>();
    pictures->existing = {"05day_1route_02_0012.webp", "00day_0route_00_0000.webp"};
    // Slot 3's picture is not among the existing ones, while the auto-save's is, so one request
    // needs the fallback name and the other does not.
    SaveloadManager& manager =
        listOf({{3, wellFormed("09day_2route_01_0004", 5)}, {101, wellFormed("05day_1route_02_0012", 6)}}, pictures);
    manager.requestThumbnail(3, 2);
    manager.requestThumbnail(3, 2);
    ASSERT_EQ(pictures->loads.size(), 1u) << "no second load while one is held";
    EXPECT_EQ(pictures->loads[0].name, "00day_0route_00_0000.webp");
    EXPECT_EQ(pictures->loads[0].hint, "savethumb");
    EXPECT_EQ(pictures->loads[0].flags, 1);
    EXPECT_EQ(manager.thumbnailFileName(3, 2), "09day_2route_01_0004.webp");

    std::uint8_t pixels[16] = {};
    // 100 is the handle of the first load. Until this entry is set, the manager finds the load
    // still running.
    pictures->finished[100] = {pixels, 16};
    manager.update();
    // The record points at the very buffer the source handed over, not at a copy. The pointer to
    // the record is also used after the release below, which clears its pixels but must leave the
    // record in place.
    const ThumbnailInfo* record = manager.getThumbnailAccess(3, 2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->pixels, pixels);
    EXPECT_EQ(record->pixelLength, 16);
    manager.requestThumbnail(3, 2);
    EXPECT_EQ(pictures->loads.size(), 1u) << "a loaded picture is not loaded again";
    manager.releaseThumbnail(3, 2);
    EXPECT_EQ(pictures->released, std::vector<std::int32_t>{100});
    EXPECT_EQ(record->pixels, nullptr);

    // The auto-save's picture fails to decode.
    manager.requestThumbnail(-1, 0);
    ASSERT_EQ(pictures->loads.size(), 2u);
    EXPECT_EQ(pictures->loads[1].name, "05day_1route_02_0012.webp");
    // An empty picture under handle 101 ends the second load as failed. The update then gives the
    // handle back by itself, before the menu releases the slot.
    pictures->finished[101] = {};
    manager.update();
    EXPECT_TRUE(manager.isThumbnailLoadFailed(-1, 0));
    EXPECT_EQ(pictures->released, (std::vector<std::int32_t>{100, 101}));
    manager.requestThumbnail(-1, 0);
    EXPECT_EQ(pictures->loads.size(), 2u) << "the failure holds until the menu releases the slot";
    manager.releaseThumbnail(-1, 0);
    EXPECT_FALSE(manager.isThumbnailLoadFailed(-1, 0));

    dravel::test::CapturingSink log;
    // Slot 8 has no record, so there is no picture name to ask for and the request ends in an
    // error line.
    manager.requestThumbnail(8, 2);
    EXPECT_TRUE(logged(log, orlet::OlLogLevel::Error, "thumbinfo not found by contextnum=8"));
    SaveloadManager::destroy();
}

} // namespace
