#include "dravel/fw/db/Database.h"
#include "dravel/fw/db/DatabaseSecureStorage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CapturingSink.h"
#include "SaveDbFixture.h"

namespace {

using namespace dravel::fw::db;
using dravel::test::CapturingSink;
using dravel::test::SaveDb;

TEST_F(SaveDb, Queue127ThenMinus1)
{
    // A database of its own that was never set up: no exec thread drains its queue.
    Database db;
    std::int32_t previous = 0;
    for (int i = 0; i < 127; ++i) {
        const std::int32_t id = db.flushSaveDataRequest();
        ASSERT_GT(id, previous);
        previous = id;
    }
    EXPECT_TRUE(db.isBusy());
    EXPECT_TRUE(db.isRequestPending(previous));
    EXPECT_EQ(db.flushSaveDataRequest(), -1);
    // The refused request used up an id all the same: ids are shared by
    // every database of the process.
    Database other;
    EXPECT_EQ(other.flushSaveDataRequest(), previous + 2);
}

TEST_F(SaveDb, SavedContextsLoadBackPerSlot)
{
    db_.setString(1, "k", "slot three");
    ASSERT_EQ(save(1, 3), kResultDone);
    db_.setString(1, "k", "slot five");
    ASSERT_EQ(save(1, 5), kResultDone);
    db_.setString(0, "sys", "system");
    db_.setInteger("count", -7);
    ASSERT_EQ(save(0, -1), kResultDone);

    // The thumbnail travels with the save but does not stay in the context.
    EXPECT_EQ(value(1, Database::kThumbnailKey), "<none>");

    ASSERT_EQ(load(1, 3), kResultDone);
    EXPECT_EQ(value(1, "k"), "slot three");
    EXPECT_EQ(db_.getCurrentContextNum(1), 3);
    ASSERT_EQ(load(0, -1), kResultDone);
    EXPECT_EQ(db_.getInteger("count", 0), -7);
    EXPECT_EQ(db_.getInteger("sys", 42), 42); // a string is not an integer

    // A slot with no entry reports it and leaves nothing of the last slot.
    EXPECT_EQ(load(1, 9), kResultNoData);
    EXPECT_EQ(value(1, "k"), "<none>");
}

TEST_F(SaveDb, BackToBackSavesEachWriteTheirOwnSnapshot)
{
    db_.setString(1, "k", "a");
    std::int32_t first = 0;
    std::int32_t second = 0;
    ThumbnailInfo info;
    const std::int32_t firstId = db_.saveSaveDataRequestWithThumbnail(1, 1, &info, &first);
    db_.setString(1, "k", "b");
    const std::int32_t secondId = db_.saveSaveDataRequestWithThumbnail(1, 2, &info, &second);
    ASSERT_EQ(finish(firstId, first), kResultDone);
    ASSERT_EQ(finish(secondId, second), kResultDone);
    ASSERT_EQ(load(1, 1), kResultDone);
    EXPECT_EQ(value(1, "k"), "a");
    ASSERT_EQ(load(1, 2), kResultDone);
    EXPECT_EQ(value(1, "k"), "b");
}

TEST_F(SaveDb, ThumbnailMissingSlotHasTime0)
{
    db_.setString(1, "k", "v");
    ASSERT_EQ(save(1, 0, 100), kResultDone);
    ASSERT_EQ(save(1, 2, 300), kResultDone);
    ASSERT_EQ(save(1, 3, 400), kResultDone);
    std::int32_t result = 0;
    ASSERT_EQ(finish(db_.removeSaveDataRequest(3, &result), result), kResultDone);
    {
        // Slot 1 holds data but no thumbnail record (as an older build may
        // have written it).
        DatabaseSecureStorage storage(false, db_.getContainerPath());
        ContextMap context;
        context["k"].reset(DatabaseObject::create(DatabaseObject::kString));
        context["k"]->setName("k");
        std::vector<std::uint8_t> payload;
        ASSERT_EQ(encodeContext(context, entryNameOf(1), payload), 0);
        ASSERT_EQ(storage.loadDirectory(), 0);
        ASSERT_EQ(storage.writeEntry(storage.createEntry(entryNameOf(1)), payload.data(), std::int64_t(payload.size())),
                  0);
    }

    ASSERT_EQ(finish(db_.loadSaveDataThumbnailListRequest(&result), result), kResultDone);
    const auto list = db_.getSaveDataThumbnailPairList();
    ASSERT_EQ(list.size(), 299u);
    EXPECT_EQ(list[0].first, 0);
    EXPECT_EQ(list[0].second->time, 100);
    EXPECT_STREQ(list[0].second->text1, "slot 0");
    EXPECT_EQ(list[0].second->pixels, nullptr);
    EXPECT_EQ(list[1].first, 2); // slot 1 is left out, later slots move up
    EXPECT_EQ(list[1].second->time, 300);
    EXPECT_EQ(list[2].first, 3); // removed: listed as empty
    EXPECT_EQ(list[2].second->time, 0);
    EXPECT_STREQ(list[2].second->text1, "");
    EXPECT_EQ(list[298].first, 299);
    EXPECT_EQ(list[298].second->time, 0);

    ASSERT_EQ(finish(db_.unloadSaveDataThumbnailListRequest(&result), result), kResultDone);
    EXPECT_TRUE(db_.getSaveDataThumbnailPairList().empty());
}

TEST_F(SaveDb, ContextNumberOutOfRangeAssertsAndStillQueues)
{
    CapturingSink log;
    std::int32_t result = 0;
    ThumbnailInfo info;
    const std::int32_t id = db_.saveSaveDataRequestWithThumbnail(1, 300, &info, &result);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(log.contains("(contextnum >= 0) && (contextnum < SAVE_CONTEXT_MAX_NUM) <dravel assertion failed>"));
    finish(id, result);
}

TEST_F(SaveDb, TerminateCarriesOutQueuedRequestsFirst)
{
    db_.setString(0, "k", "kept");
    std::int32_t result = 0;
    db_.saveSystemSaveDataRequest(&result);
    while (db_.terminate() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(result, kResultDone);

    Database again;
    while (again.setup(dir_.path().string(), false) == 0) {
    }
    std::int32_t loaded = 0;
    const std::int32_t id = again.loadSaveDataRequest(0, -1, &loaded);
    while (again.isRequestPending(id)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::string out;
    again.getString(0, "k", out);
    EXPECT_EQ(out, "kept");
    while (again.terminate() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // TearDown terminates db_ again: a second terminate finds no thread.
    while (db_.setup(dir_.path().string(), false) == 0) {
    }
}

} // namespace
