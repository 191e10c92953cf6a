// The engine's system flag text in the system save data, over a real save
// database in a folder of its own: what a save writes the next run loads, a
// store that never loaded keeps the stored flags, and the two operations
// wait for each other.
#include "fw/frame/SystemFlagStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "TempDir.h"
#include "dravel/fw/db/Database.h"

namespace dravel::test::systemflags {
namespace {

using fw::db::Database;
using fw::frame::SystemFlagStore;

// Calls `step` until it answers 1, pumping the store between calls and
// sleeping 1 ms so the database's thread gets ahead; false after 120 s
// (a save writes and syncs the container, slow on a loaded machine).
bool finish(SystemFlagStore& store, const std::function<std::int32_t()>& step)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (step() != 1) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        store.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A database set up in `folder`, as one run of the game has it.
class SystemFlags : public ::testing::Test {
protected:
    void TearDown() override { close(); }
    void open()
    {
        close();
        Database* database = Database::create();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (database->setup(folder_.path().string(), false) == 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the database did not set up";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void close()
    {
        if (Database* database = Database::getInstance()) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (database->terminate() == 0 && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            Database::destroy();
        }
    }
    TempDir folder_;
};

TEST_F(SystemFlags, SavedTextIsLoadedByTheNextRun)
{
    open();
    SystemFlagStore store;
    ASSERT_EQ(store.load(), 0);
    EXPECT_EQ(store.save(), -1) << "a save waits while the load runs";
    ASSERT_TRUE(finish(store, [&] { return store.load(); }));
    EXPECT_EQ(store.flagText_, "") << "a new save has no flags";
    store.flagText_ = "intro_seen=1,bonus=0";
    ASSERT_EQ(store.save(), 0);
    EXPECT_EQ(store.load(), -1) << "a load waits while the save runs";
    ASSERT_TRUE(finish(store, [&] { return store.save(); }));

    // The next run: a store that saves before it ever loaded leaves the
    // stored flags alone, and a load finds what the last run saved.
    open();
    SystemFlagStore unloaded;
    EXPECT_EQ(unloaded.save(), 1) << "nothing to save";
    SystemFlagStore next;
    ASSERT_TRUE(finish(next, [&] { return next.load(); }));
    EXPECT_TRUE(next.isLoaded());
    EXPECT_EQ(next.flagText_, "intro_seen=1,bonus=0");
}

} // namespace
} // namespace dravel::test::systemflags
