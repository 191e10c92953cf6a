/*
 * Turns the database's queued requests into blocking calls. A helper queues a request with the
 * address of a result variable, polls the returned id until it is no longer pending, and hands
 * back what the variable then holds. The helpers take the database as a parameter, so a test can
 * run them on a second database over the same or another folder. The fixture sets its own database
 * up before a test and terminates it afterwards.
 */
#pragma once
// A save database on a fresh folder, and the request helpers its tests share.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "dravel/fw/db/Database.h"
#include "TempDir.h"

namespace dravel::test {

// Waits for the request and hands back its result.
inline std::int32_t finishRequest(const fw::db::Database& db, std::int32_t id, const std::int32_t& result)
{
    // EXPECT and not ASSERT: an ASSERT returns without a value, which a function returning a
    // result cannot do.
    EXPECT_GT(id, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (db.isRequestPending(id)) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "request " << id << " still pending";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Read only after the wait. The parameter is a reference, so this sees what the request stored
    // and not the 0 from before it ran.
    return result;
}

inline std::int32_t saveContext(fw::db::Database& db, int index, int slot, std::int64_t time = 1)
{
    fw::db::ThumbnailInfo info;
    info.time = time;
    std::snprintf(info.text1, sizeof info.text1, "slot %d", slot);
    std::int32_t result = 0;
    return finishRequest(db, db.saveSaveDataRequestWithThumbnail(index, slot, &info, &result), result);
}

inline std::int32_t loadContext(fw::db::Database& db, int index, int slot)
{
    std::int32_t result = 0;
    return finishRequest(db, db.loadSaveDataRequest(index, slot, &result), result);
}

// Sets "k" of the system context and saves it.
inline std::int32_t saveSystemValue(fw::db::Database& db, const char* text)
{
    db.setString(0, "k", text);
    return saveContext(db, 0, -1);
}

inline std::string valueOf(fw::db::Database& db, int index, const char* key)
{
    std::string out = "<none>";
    db.getString(index, key, out);
    return out;
}

inline void setUp(fw::db::Database& db, const std::string& folder)
{
    while (db.setup(folder, false) == 0) {
    }
}

// 0 means not finished yet. Requests still queued are carried out before the thread ends.
inline void terminate(fw::db::Database& db)
{
    while (db.terminate() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

class SaveDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        fw::db::Database::setServerEnvironment("test");
        setUp(db_, dir_.path().string());
    }
    void TearDown() override { terminate(db_); }

    std::int32_t finish(std::int32_t id, const std::int32_t& result) { return finishRequest(db_, id, result); }
    std::int32_t save(int index, int slot, std::int64_t time = 1) { return saveContext(db_, index, slot, time); }
    std::int32_t load(int index, int slot) { return loadContext(db_, index, slot); }
    std::string value(int index, const char* key) { return valueOf(db_, index, key); }
    // "first" in the previous generation, "second" in the container.
    void saveTwoGenerations()
    {
        // The second save pushes "first" into the .pre file. An ASSERT leaves only this function,
        // so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(saveSystemValue(db_, "first"), fw::db::kResultDone);
        ASSERT_EQ(saveSystemValue(db_, "second"), fw::db::kResultDone);
    }

    // Declared before the database, so the folder outlives it.
    TempDir dir_;
    fw::db::Database db_;
};

} // namespace dravel::test
