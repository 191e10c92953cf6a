// The stored debug log: texts appended in order in one pass, no file while
// nothing was queued, the file appended to and created 0600, the writer
// thread's passes, and the texts still queued at stop written, not lost.
#include "game/app/debug/StoredDebugLog.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "dravel/fw/util/EnginePaths.h"

namespace mirel::app::debug {
namespace {

// GoogleTest makes a new fixture object for each test, so every test has its own directory and
// begins without a log file.
class StoredDebugLogTest : public ::testing::Test {
protected:
    std::string path() const { return dir_.file("MirelStoredDebugLog.txt"); }
    bool fileExists() const { return std::filesystem::exists(path()); }
    std::string content() const { return dir_.read("MirelStoredDebugLog.txt"); }

    dravel::test::TempDir dir_;
};

using StoredDebugLogPass = StoredDebugLogTest;

TEST_F(StoredDebugLogPass, ThreeTextsInOrderInOnePass)
{
    StoredDebugLog log(path());
    log.flush();
    EXPECT_FALSE(fileExists()) << "a pass without texts touches no file";

    // The second text has no line end, and the third follows it directly in the file: the log
    // writes texts as they are and adds no separator.
    log.add("[KAGLayer.cpp:10]first\n");
    log.add("[KAGLayer.cpp:20]second");
    log.add("[KAGLayer.cpp:30]third\n");
    log.flush();
    EXPECT_EQ(content(), "[KAGLayer.cpp:10]first\n[KAGLayer.cpp:20]second[KAGLayer.cpp:30]third\n");
    // The mask keeps the nine permission bits; 0600 lets only the owner read and write.
    struct stat status {};
    ASSERT_EQ(::stat(path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // The pass before emptied the queue. Were the texts still in it, they would now be in the file
    // twice.
    log.flush();
    EXPECT_EQ(content(), "[KAGLayer.cpp:10]first\n[KAGLayer.cpp:20]second[KAGLayer.cpp:30]third\n");
}

TEST_F(StoredDebugLogPass, AppendsToWhatTheFileHolds)
{
    dir_.write("MirelStoredDebugLog.txt", "[a.cpp:1]earlier run\n");
    StoredDebugLog log(path());
    log.add("[b.cpp:2]this run\n");
    log.flush();
    EXPECT_EQ(content(), "[a.cpp:1]earlier run\n[b.cpp:2]this run\n");
}

// The log doesn't create the missing parent directory, so the open fails. The texts of that pass
// are gone rather than queued again: once the directory exists, the file gets only the text added
// later.
TEST_F(StoredDebugLogPass, FailedOpenDropsThePassAndGoesOn)
{
    StoredDebugLog log(dir_.file("missing/MirelStoredDebugLog.txt"));
    log.add("[a.cpp:1]lost\n");
    log.flush();
    EXPECT_FALSE(std::filesystem::exists(dir_.file("missing")));
    std::filesystem::create_directory(dir_.file("missing"));
    log.add("[a.cpp:2]kept\n");
    log.flush();
    EXPECT_EQ(dir_.read("missing/MirelStoredDebugLog.txt"), "[a.cpp:2]kept\n");
}

TEST(StoredDebugLog, FinalFlushOnStop)
{
    dravel::test::TempDir dir;
    const std::string path = dir.file("MirelStoredDebugLog.txt");
    {
        StoredDebugLog log(path);
        log.start();
        log.add("[a.cpp:1]one\n");
        // Queued right before stop, while the writer may be asleep.
        log.add("[a.cpp:2]last before exit\n");
        // The file is read right after this without waiting, so stop may return only once the last
        // texts are written.
        log.stop();
        EXPECT_EQ(dir.read("MirelStoredDebugLog.txt"), "[a.cpp:1]one\n[a.cpp:2]last before exit\n");
    }

    // Without a running writer stop still writes the queue.
    std::filesystem::remove(path);
    StoredDebugLog idle(path);
    idle.add("[a.cpp:3]queued\n");
    idle.stop();
    EXPECT_EQ(dir.read("MirelStoredDebugLog.txt"), "[a.cpp:3]queued\n");
}

// Tests the one log of the process, reached through static calls. Its file goes into "data" below
// the data directory set here, and a test that wants the file must create that folder itself.
class StoredDebugLogProcess : public StoredDebugLogTest {
protected:
    void SetUp() override { dravel::fw::util::EnginePaths::setDataDirectory(dir_.path().string()); }
    void TearDown() override
    {
        // Destroyed while the data directory is still set. A test may have destroyed the log
        // already or never created it, so destroy has to work without a log too.
        StoredDebugLog::destroy();
        dravel::fw::util::EnginePaths::clearDataDirectory();
    }
    std::string dataFile() const { return dir_.file("data/MirelStoredDebugLog.txt"); }
};

TEST_F(StoredDebugLogProcess, ExistsOnlyWhenCreated)
{
    // A text appended without a log is dropped, not saved for a later create; the file compared
    // below holds only "seen".
    StoredDebugLog::append("[a.cpp:1]nobody keeps this\n");
    EXPECT_FALSE(StoredDebugLog::exists());
    std::filesystem::create_directory(dir_.file("data"));
    ASSERT_TRUE(StoredDebugLog::create());
    ASSERT_TRUE(StoredDebugLog::create()) << "a second create keeps the log";
    // Gives the writer time for a pass. Nothing can be polled for here, as the expected result is
    // that no file appears.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(dataFile())) << "the writer made no file without texts";

    // The writer's own passes bring the text to the file while the log runs.
    StoredDebugLog::append("[a.cpp:2]seen\n");
    // Compares the whole content, since the file can exist before the text is in it.
    const auto written = [&] {
        return std::filesystem::exists(dataFile()) && dir_.read("data/MirelStoredDebugLog.txt") == "[a.cpp:2]seen\n";
    };
    // Polling ends as soon as the text arrives; the five seconds are only the limit for a failing
    // run. The steady clock isn't moved by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!written() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(written());

    StoredDebugLog::destroy();
    EXPECT_FALSE(StoredDebugLog::exists());
    StoredDebugLog::append("[a.cpp:3]after destroy\n");
    EXPECT_EQ(dir_.read("data/MirelStoredDebugLog.txt"), "[a.cpp:2]seen\n");
}

TEST_F(StoredDebugLogProcess, ProducersOnManyThreadsLoseNothing)
{
    std::filesystem::create_directory(dir_.file("data"));
    ASSERT_TRUE(StoredDebugLog::create());
    constexpr int kThreads = 4;
    constexpr int kTexts = 200;
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, because the loop changes t while the threads
        // run.
        producers.emplace_back([t] {
            for (int i = 0; i < kTexts; ++i) {
                StoredDebugLog::append("[p.cpp:" + std::to_string(t) + "]" + std::to_string(i) + "\n");
            }
        });
    }
    // All producers must be done before destroy, as later appends would be dropped. Destroy then
    // writes what is still queued.
    for (std::thread& producer : producers) {
        producer.join();
    }
    StoredDebugLog::destroy();

    // Every text once, each producer's in its own order.
    std::vector<int> next(kThreads, 0);
    // Lines of different producers may mix in any order, so next holds the number expected from
    // each one. After "[p.cpp:2]5" producer 2 must continue with 6; a lost, doubled or swapped
    // text breaks that. The total of 4 * 200 = 800 also catches texts missing at the end.
    std::istringstream lines(dir_.read("data/MirelStoredDebugLog.txt"));
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        int producer = -1;
        int number = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "[p.cpp:%d]%d", &producer, &number), 2) << line;
        // Checked before the number is used as an index into next.
        ASSERT_TRUE(producer >= 0 && producer < kThreads);
        EXPECT_EQ(number, next[producer]++) << line;
        ++count;
    }
    EXPECT_EQ(count, kThreads * kTexts);
}

TEST_F(StoredDebugLogProcess, NoDataPathNoLog)
{
    // Undoes what SetUp set, so create finds no data directory; it must return false and leave no
    // log behind.
    dravel::fw::util::EnginePaths::clearDataDirectory();
    EXPECT_FALSE(StoredDebugLog::create());
    EXPECT_FALSE(StoredDebugLog::exists());
}

} // namespace
} // namespace mirel::app::debug
