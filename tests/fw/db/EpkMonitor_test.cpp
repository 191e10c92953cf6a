// The update monitor: changed table files are reloaded while others read.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "EpkTestSupport.h"
#include "TempDir.h"
#include "dravel/fw/db/DatabasePackSystemStrings.h"
#include "dravel/fw/db/DatabasePackUpdateMonitor.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/EngineSwitches.h"

namespace dravel::fw::db {
namespace {

using namespace std::chrono_literals;
using dravel::test::TempDir;
using dravel::test::writeEpk;

// One scan period plus room for a slow machine.
constexpr auto kScanDeadline = 3750ms + 2500ms;

// Runs a fresh monitor over a temporary data directory with debug mode on, because a watched load
// registers nothing without it. The tests write live.epk, load it watched and then wait for a scan
// to notice a rewrite or an unload.
class Epk : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousDebugMode_ = isDebugMode();
        setDebugMode(true);
        util::EnginePaths::setDataDirectory(dir_.path().string());
        monitor_ = DatabasePackUpdateMonitor::create();
    }
    void TearDown() override
    {
        // The monitor goes first, while the data directory and debug mode it works with are still
        // set.
        DatabasePackUpdateMonitor::destroy();
        util::EnginePaths::clearDataDirectory();
        setDebugMode(previousDebugMode_);
    }

    // Rewrites the table with a modification time clearly after the old one.
    void rewrite(std::string_view lines)
    {
        const std::string path = writeEpk(dir_, "data/epk/live.epk", lines);
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() + 10s);
    }

    template <class Condition>
    static bool waitFor(Condition condition, std::chrono::milliseconds deadline)
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        // The condition is tested before the clock, so one that already holds succeeds even with
        // no time left.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    TempDir dir_;
    DatabasePackUpdateMonitor* monitor_ = nullptr;
    bool previousDebugMode_ = false;
};

TEST_F(Epk, MonitorReloadWithinScan)
{
    writeEpk(dir_, "data/epk/live.epk", "id=qid::label=str::jp=lstr::\n1::b::before::\n");
    SystemStringPack pack;
    // The callback can run while the test thread looks at the list, so both sides take this lock.
    std::mutex calls_mutex;
    std::vector<std::string> calls;
    ASSERT_TRUE(pack.loadByNameWatched("live.epk", [&](const std::string& name, DatabasePackBase& reloaded) {
        EXPECT_EQ(&reloaded, &pack);
        std::lock_guard guard(calls_mutex);
        calls.push_back(name);
    }));
    EXPECT_EQ(monitor_->watchedNames(), std::vector<std::string>{"live.epk"});
    EXPECT_STREQ(pack.findByNumber(1)->jp(), "before");

    // Readers go on looking rows up and reading their texts during the reload.
    std::atomic<bool> reading{true};
    std::atomic<int> badReads{0};
    std::thread reader([&] {
        while (reading.load()) {
            const auto row = pack.findByNumber(1);
            // Either text is valid while the reload is under way; a missing row or another text
            // counts as a bad read. The row handle is held throughout, so its text stays readable
            // if the table is replaced meanwhile.
            if (!row || (std::string_view(row->jp()) != "before" && std::string_view(row->jp()) != "after")) {
                ++badReads;
            }
        }
    });

    rewrite("id=qid::label=str::jp=lstr::\n1::a::after::\n2::n::new row::\n");
    const bool reloaded = waitFor(
        [&] {
            std::lock_guard guard(calls_mutex);
            return !calls.empty();
        },
        kScanDeadline);
    // The reader is joined before the assertion that can leave the test, because destroying a
    // joinable std::thread ends the process.
    reading.store(false);
    reader.join();

    ASSERT_TRUE(reloaded) << "no reload within one scan period";
    EXPECT_STREQ(pack.findByNumber(1)->jp(), "after");
    EXPECT_STREQ(pack.findByNumber(2)->jp(), "new row");
    EXPECT_EQ(badReads.load(), 0);
    // Gives a second, unwanted callback time to show up before the list is compared.
    std::this_thread::sleep_for(200ms);
    std::lock_guard guard(calls_mutex);
    EXPECT_EQ(calls, std::vector<std::string>{"live.epk"}) << "one callback with the table name";
}

TEST_F(Epk, UnloadedPackIsForgottenByTheNextScan)
{
    writeEpk(dir_, "data/epk/live.epk", "id::jp::\n1::x::\n");
    SystemStringPack pack;
    ASSERT_TRUE(pack.loadByNameWatched("live.epk", {}));
    pack.unload();
    // An unload need not empty the list at once; the next scan may do it, hence the wait.
    EXPECT_TRUE(waitFor([&] { return monitor_->watchedNames().empty(); }, kScanDeadline));

    // Watching again takes the pack off the forget list.
    ASSERT_TRUE(pack.loadByNameWatched("live.epk", {}));
    pack.unload();
    ASSERT_TRUE(pack.loadByNameWatched("live.epk", {}));
    // The wait is longer than a scan period, so a leftover forget entry would have removed the
    // pack by now.
    std::this_thread::sleep_for(3750ms + 500ms);
    EXPECT_EQ(monitor_->watchedNames(), std::vector<std::string>{"live.epk"});
}

TEST_F(Epk, DestroyedPackIsDroppedAtOnceAndSwitchesGateWatching)
{
    writeEpk(dir_, "data/epk/live.epk", "id::jp::\n1::x::\n");
    {
        SystemStringPack pack;
        ASSERT_TRUE(pack.loadByNameWatched("live.epk", {}));
        EXPECT_EQ(monitor_->watchedNames().size(), 1u);
    }
    // No wait here: destruction itself must remove the pack, or a later scan could reach a dead
    // object.
    EXPECT_TRUE(monitor_->watchedNames().empty());

    setDebugMode(false);
    SystemStringPack pack;
    // With either switch off the file still loads and the call returns true, but no watch is set.
    EXPECT_TRUE(pack.loadByNameWatched("live.epk", {}));
    EXPECT_TRUE(monitor_->watchedNames().empty());
    setDebugMode(true);
    DatabasePackUpdateMonitor::setConfigSwitch(false);
    EXPECT_TRUE(pack.loadByNameWatched("live.epk", {}));
    DatabasePackUpdateMonitor::setConfigSwitch(true);
    // Turning the switches back on does not start watches for earlier loads.
    EXPECT_TRUE(monitor_->watchedNames().empty());
}

} // namespace
} // namespace dravel::fw::db
