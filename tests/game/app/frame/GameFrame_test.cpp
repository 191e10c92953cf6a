// The game frame's services: start-up makes the loader and the media
// manager and plays the opening movie when the packs hold it; the stored
// debug log follows "use_stored_debug_log"; termination takes them all down.
#include "game/app/frame/MainFrame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "../../../fw/media/MovieTestSupport.h"
#include "../loader/LoaderTestData.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/media/MovieManager.h"
#include "game/app/debug/StoredDebugLog.h"
#include "game/app/loader/Loader.h"
#include "game/app/media/MediaManager.h"

namespace mirel::app::frame {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;
constexpr auto kTimeout = std::chrono::seconds(20);

// Runs a resumable step until it answers non-zero, failing after the time-out.
template <class Step>
bool runUntilDone(Step step)
{
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (step() == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class GameFrame : public ::testing::Test {
protected:
    void TearDown() override
    {
        DravelConfig::unload();
        DravelConfig::setAppSectionName("");
        loader::environment::setPackFolder("");
    }

    loader::test::GameData data_;
};

TEST_F(GameFrame, StartsAndEndsItsServices)
{
    DravelConfig::setAppSectionName("mirel");
    for (const bool storedLog : {false, true}) {
        ASSERT_TRUE(DravelConfig::load(storedLog ? "mirel {\n    use_stored_debug_log: yes\n}\n"
                                                 : "mirel {\n    other: 1\n}\n"));
        MainFrame frame(800, 450);
        ASSERT_TRUE(runUntilDone([&] { return frame.onInitialize(); }));
        EXPECT_EQ(debug::StoredDebugLog::exists(), storedLog);
        ASSERT_NE(frame.mediaManager(), nullptr);
        EXPECT_NE(loader::Loader::getInstance(), nullptr);
        // No pack holds the opening movie: nothing plays, the title shows.
        EXPECT_EQ(frame.onUpdate(0.016f), 0);
        EXPECT_FALSE(frame.mediaManager()->isMoviePlaying());

        ASSERT_TRUE(runUntilDone([&] { return frame.onTerminate(); }));
        EXPECT_EQ(frame.mediaManager(), nullptr);
        EXPECT_EQ(loader::Loader::getInstance(), nullptr);
        EXPECT_FALSE(debug::StoredDebugLog::exists());
        DravelConfig::unload();
    }
}

TEST_F(GameFrame, PlaysTheOpeningMovieFromThePacks)
{
    dravel::test::TempDir scratch;
    ASSERT_EQ(tvn::movie::test::runMkogv(scratch.file("op.ogv"), {"--no-audio", "--seconds", "1"}), 0);
    // The memory text of the test data is 8192 MB: the large variant.
    data_.writePack("etc", {{"op01h", "ogv", readWhole(scratch.file("op.ogv"))}});
    tvn::movie::MovieManager::createInstance();
    {
        MainFrame frame(640, 480);
        ASSERT_TRUE(runUntilDone([&] { return frame.onInitialize(); }));
        frame.onUpdate(0.016f);
        EXPECT_TRUE(frame.mediaManager()->isMoviePlaying());
        ASSERT_TRUE(runUntilDone([&] { return frame.onTerminate(); }));
    }
    tvn::movie::MovieManager::releaseInstance();
}

} // namespace
} // namespace mirel::app::frame
