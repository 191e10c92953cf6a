// The root frame's shutdown steps: timing log, waits with a time-out and the
// boot result handed back at the end.
#include "TestRootFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CapturingSink.h"
#include "FakeStoreClient.h"
#include "TempDir.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/online/KuvManager.h"
#include "hiscore/HiScore.h"
#include "purchase/Client.h"
#include "purchase/Entry.h"

namespace dravel {
namespace {

using fw::frame::MainFrameLocal;

class Shutdown : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame_ = test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
        frame_->componentWaitTimeout_ = std::chrono::milliseconds(50);
    }
    // A store that never stops leaves the module mid-terminate.
    void TearDown() override { hiscore::initGlobals(); }

    // Calls onTerminate until it reports done; its calls and final result.
    std::pair<int, int> run()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int call = 1; std::chrono::steady_clock::now() < deadline; ++call) {
            const int result = frame_->onTerminate();
            if (result != 0) {
                return {call, result};
            }
        }
        ADD_FAILURE() << "shutdown did not finish";
        return {0, 0};
    }

    static int countContaining(const test::CapturingSink& sink, std::string_view needle)
    {
        int count = 0;
        for (const std::string& text : sink.texts()) {
            count += text.find(needle) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    test::TempDir dir_;
    test::RootFramePtr frame_;
};

// The standby starts the server-client library (which asks nothing of the
// server) and the shutdown ends its worker.
TEST_F(Shutdown, StandbyStartsTheServerClientLibraryAndShutdownStopsIt)
{
    struct Stop {
        ~Stop()
        {
            purchase::stopLibrary();
            fw::util::DravelConfig::setAppSectionName("");
        }
    } stop;
    ASSERT_FALSE(purchase::isLibraryStarted());
    int standby = 0;
    for (int i = 0; i < 10 && standby == 0; ++i) {
        standby = frame_->runSubFrameStandby(0.016);
    }
    EXPECT_EQ(standby, 1) << "the offline standby ends by itself";
    EXPECT_EQ(fw::util::DravelConfig::getAppSectionName(), "zym2") << "named after the application's name";
    const purchase::Client& client = purchase::Client::instance();
    EXPECT_TRUE(purchase::isLibraryStarted());
    EXPECT_FALSE(client.isWorkerFinished());
    EXPECT_TRUE(std::filesystem::exists(frame_->workDir_ + "/system/version.conf"));
    EXPECT_TRUE(std::filesystem::exists(frame_->workDir_ + "/noticeHistory.txt"));
    EXPECT_FALSE(client.isSessionOpen() && client.currentOperation() != purchase::Client::kNoOperation);

    EXPECT_NE(run().second, 0);
    EXPECT_FALSE(purchase::isLibraryStarted());
    EXPECT_TRUE(client.isWorkerFinished());
}

// The logo screen creates the live-service client once; the shutdown
// releases it and clears the global pointer.
TEST_F(Shutdown, ReleasesTheLiveServiceClientTheLogoCreated)
{
    frame_->logoHost_.createKuvManager();
    fw::kuv::IKuvManager* client = fw::online::kuvManager();
    ASSERT_NE(client, nullptr);
    frame_->logoHost_.createKuvManager();
    EXPECT_EQ(fw::online::kuvManager(), client) << "created once";
    EXPECT_FALSE(client->isLoggedIn()) << "signs in only when asked";
    EXPECT_NE(run().second, 0);
    EXPECT_EQ(fw::online::kuvManager(), nullptr);
    EXPECT_EQ(frame_->kuvClient_, nullptr);
}

TEST_F(Shutdown, SlowStepLoggedOnce)
{
    // Far above the time any other step takes under sanitizers on a busy
    // machine, so that only the stalled step counts as slow.
    frame_->slowShutdownStepMs_ = 1000.0;
    frame_->stopDatabase_ = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        return 1;
    };
    test::CapturingSink sink;
    const auto [calls, result] = run();
    EXPECT_EQ(result, 1);
    // 0, 1, 2, 3, 5, 7, 8, 9 (four calls: the achievements module stops in
    // four steps), 10, 11, 12, 13
    EXPECT_EQ(calls, 15);
    EXPECT_EQ(countContaining(sink, "<MainFrame::onTerminate(termstate_=5)> "), 1);
    EXPECT_EQ(countContaining(sink, "<MainFrame::onTerminate(termstate_="), 1);
}

TEST_F(Shutdown, NegativeBootResultIsReturnedAfterEveryStep)
{
    frame_->result_ = -5;
    std::vector<int> steps;
    int result = 0;
    while (result == 0 && steps.size() < 100) {
        steps.push_back(frame_->termstate_);
        result = frame_->onTerminate();
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 5, 7, 8, 9, 9, 9, 9, 10, 11, 12, 13}));
    EXPECT_EQ(result, -5);
    // Over, and ready to start again.
    EXPECT_EQ(frame_->termstate_, 0);
}

// A failed exit winds the frames down as any exit does, and the shutdown
// hands back a failure for the program's exit status.
TEST_F(Shutdown, FailedExitEndsWithAFailure)
{
    frame_->requestFailedExit();
    EXPECT_TRUE(frame_->exitRequested_);
    const auto [calls, result] = run();
    EXPECT_LT(result, 0);
    frame_->requestExit();
    EXPECT_EQ(run().second, result) << "the failure stays told";
}

TEST_F(Shutdown, ComponentThatNeverAnswersIsGivenUp)
{
    test::FakeStoreClient store("42");
    store.shutdownAnswer = 0;
    test::CapturingSink sink;
    const auto [calls, result] = run();
    EXPECT_EQ(result, 1);
    EXPECT_GT(store.shutdownCalls, 1); // waited across calls before giving up
    EXPECT_TRUE(sink.contains("hiscore::terminate gave no answer within 50 ms"));
}

TEST_F(Shutdown, StepThatWaitsStaysUntilTheComponentIsDone)
{
    int remaining = 3;
    frame_->stopDatabase_ = [&remaining] { return --remaining > 0 ? 0 : 1; };
    std::vector<int> steps;
    while (frame_->onTerminate() == 0 && steps.size() < 100) {
        steps.push_back(frame_->termstate_);
    }
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 5), 3);
    EXPECT_EQ(remaining, 0);
}

} // namespace
} // namespace dravel
