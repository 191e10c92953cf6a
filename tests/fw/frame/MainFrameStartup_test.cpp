// The root frame's start-up steps: their order, several in one call where
// none waits, the boot-data hash rule, the log file name rule, a sound
// device that never starts and game-engine data that fails or never loads.
#include "TestRootFrame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "GlTestFixture.h"
#include "TempDir.h"
#include "fw/r2vel/R2velManager_local.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/debug/R2velManager.h"
#include "dravel/fw/frame/BuildMarker.h"
#include "dravel/fw/frame/BuildMarkerConstants.h"
#include "dravel/fw/thread/MainFrameJobs.h"
#include "dravel/fw/gameengine/InProcessGameEngine.h"
#include "dravel/fw/media/MovieManager.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/net/CurlManager.h"

namespace dravel {
namespace {

using fw::frame::MainFrameLocal;

// A development build in a temporary executable and data folder, with a GL
// context for the textures start-up makes.
class MainFrameStartup : public test::GlTestFixture {
protected:
    void SetUp() override
    {
        test::GlTestFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const auto digest = fw::frame::computeBuildMarker(fw::frame::BuildMarkerConstants::kProjects.front(), "dev");
        dir_.write("exe/inf.dat", std::string(reinterpret_cast<const char*>(digest.data()), digest.size()));
        dir_.write("exe/dep.dat", "1.0.0");
    }
    void TearDown() override
    {
        if (tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance()) {
            sound->scriptInitialize(nullptr);
        }
        fw::setGameEngineBinder(nullptr, nullptr);
        test::GlTestFixture::TearDown();
    }

    test::RootFramePtr make(std::string_view config = "dravel {\n debug_mode: false\n}\n")
    {
        fw::util::DravelConfig::unload();
        fw::util::DravelConfig::load(config);
        auto frame = test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
        frame->componentWaitTimeout_ = std::chrono::milliseconds(50);
        return frame;
    }

    // Calls onInitialize until it reports done; the step each call ran.
    static std::vector<int> runStartup(MainFrameLocal& frame)
    {
        std::vector<int> steps;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            steps.push_back(frame.initState_ < 2 ? 2 : frame.initState_);
            if (frame.onInitialize() != 0) {
                return steps;
            }
        }
        ADD_FAILURE() << "start-up did not finish";
        return steps;
    }

    static void runShutdown(MainFrameLocal& frame)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (frame.onTerminate() == 0 && std::chrono::steady_clock::now() < deadline) {
        }
    }

    std::string work(std::string_view relative) const { return dir_.file("home") + "/data/" + std::string(relative); }

    test::TempDir dir_;
};

// A game engine whose data load answers 0 (still loading) on its first
// `waits` calls and `loadResult` after.
class ScriptedGameEngine final : public fw::gameengine::InProcessGameEngine {
public:
    explicit ScriptedGameEngine(int loadResult, int waits = 0) : loadResult_(loadResult), waits_(waits) {}
    int loadData(const std::string& /*path*/) override { return waits_-- > 0 ? 0 : loadResult_; }

private:
    int loadResult_;
    int waits_;
};

TEST_F(MainFrameStartup, StepsThatNeedNoWaitRunInOneCall)
{
    // Every component answers at once: the whole start-up is one call.
    {
        const auto frame = make();
        EXPECT_EQ(runStartup(*frame), std::vector<int>{2});
        EXPECT_TRUE(frame->initialized_);
        runShutdown(*frame);
    }

    // A sound device and game-engine data that each answer once later: a
    // call ends only where a component is still starting, and the next call
    // goes on from there in the fixed order.
    tvn::sound::SoundManager::createInstance(nullptr, -1)->scriptInitialize([calls = 0]() mutable {
        return ++calls > 1 ? 1 : 0;
    });
    fw::setGameEngineBinder([]() -> fw::IGameEngine* { return new ScriptedGameEngine(1, 1); },
                            [](fw::IGameEngine* engine) { delete engine; });
    const auto frame = make();
    dir_.write("home/data/root/ssl/cacert.pem", "-----BEGIN CERTIFICATE-----\n");
    EXPECT_EQ(runStartup(*frame), (std::vector<int>{2, 4, 12}));
    EXPECT_TRUE(frame->initialized_);
    EXPECT_EQ(frame->initState_, 0);
    ASSERT_NE(frame->mainJobs_, nullptr);
    EXPECT_EQ(frame->mainJobs_->name(), "mth_invoke");
    EXPECT_EQ(frame->mainJobs_->threadPool().threadCount(), 0);
    EXPECT_EQ(fw::frame::mainFrameJobManager(), frame->mainJobs_);
    ASSERT_TRUE(frame->world_);
    EXPECT_STREQ(frame->world_->currentCameraName().c_str(), "debugcam");
    ASSERT_NE(frame->world_->engineCamera(), nullptr);
    EXPECT_STREQ(frame->world_->engineCamera()->keyRef().c_str(), "drivercam");
    EXPECT_EQ(frame->world_->defaultCamera(), frame->world_->currentCamera());
    EXPECT_TRUE(frame->guiReady_);
    // The network started over the data path's CA bundle.
    EXPECT_TRUE(fw::net::CurlManager::isInitialized());
    EXPECT_EQ(fw::net::CurlManager::getCaFile(), work("root/ssl/cacert.pem"));
    // The sound library started, so movies read through the engine's files.
    ASSERT_NE(tvn::movie::MovieManager::getInstance(), nullptr);
    EXPECT_TRUE(tvn::movie::MovieManager::getInstance()->isConfigured());
    EXPECT_TRUE(tvn::movie::MovieManager::getInstance()->hasFileCallbacks());
    // The debug bridge made there hands its remote keys to this frame.
    fw::debug::R2velManager* bridge = fw::debug::R2velManager::getInstance();
    ASSERT_NE(bridge, nullptr);
    test::hostOf(*frame).windowEvents().drain([](const fw::input::WindowEvent&) {});
    bridge->local().frameCalls.queueRemoteKeyAction(1, 294, 1);
    int remoteKeys = 0;
    test::hostOf(*frame).windowEvents().drain([&remoteKeys](const fw::input::WindowEvent& event) {
        remoteKeys += event.kind == fw::input::WindowEvent::Kind::RemoteKey && event.b == 294 ? 1 : 0;
    });
    EXPECT_EQ(remoteKeys, 1);

    // A job of the main manager runs on the main thread, in its update.
    bool ran = false;
    frame->mainJobs_->addJob([&ran](const auto&) { ran = true; });
    EXPECT_FALSE(ran);
    frame->mainJobs_->update();
    EXPECT_TRUE(ran);

    runShutdown(*frame);
    EXPECT_EQ(fw::frame::mainFrameJobManager(), nullptr);
    EXPECT_FALSE(frame->initialized_);
    EXPECT_FALSE(fw::net::CurlManager::isInitialized());
}

TEST_F(MainFrameStartup, BootDataHashFileRemovesTheUnpackedFolder)
{
    dir_.write("home/data/.hash_bootdat_dravel.dat", "old");
    dir_.write("home/data/.dravel/gui/stale.gut", "stale");
    dir_.write("home/data/.dravel/keep-nothing", "x");
    const auto frame = make();
    frame->onInitialize();
    EXPECT_FALSE(std::filesystem::exists(work(".hash_bootdat_dravel.dat")));
    EXPECT_FALSE(std::filesystem::exists(work(".dravel/gui/stale.gut")));
    EXPECT_FALSE(std::filesystem::exists(work(".dravel/keep-nothing")));
    runShutdown(*frame);
}

TEST_F(MainFrameStartup, WithoutTheHashFileTheUnpackedFolderStays)
{
    dir_.write("home/data/.dravel/gui/kept.gut", "kept");
    const auto frame = make();
    frame->onInitialize();
    EXPECT_TRUE(std::filesystem::exists(work(".dravel/gui/kept.gut")));
    runShutdown(*frame);
}

TEST_F(MainFrameStartup, LogFileMustBeABareNameInsideTheDataFolder)
{
    const std::filesystem::path outside = dir_.path() / "outside.log";
    const std::string rejected[] = {"../outside.log", outside.string(), "sub/run.log", "..", ""};
    for (const std::string& name : rejected) {
        SCOPED_TRACE(name);
        dir_.write("outside.log", "keep me");
        const auto frame = make("dravel {\n log_filename: " + name + "\n}\n");
        EXPECT_FALSE(frame->setupLogFile());
        EXPECT_FALSE(frame->logControl_);
        EXPECT_EQ(dir_.read("outside.log"), "keep me");
    }

    const auto frame = make("dravel {\n log_filename: run.log\n}\n");
    dir_.write("home/data/run.log", "previous run");
    ASSERT_TRUE(frame->setupLogFile());
    ASSERT_TRUE(frame->logControl_);
    EXPECT_EQ(frame->logControl_->path(), work("run.log"));
    EXPECT_FALSE(std::filesystem::exists(work("run.log")));
    frame->logControl_.reset();
}

TEST_F(MainFrameStartup, LogFileIsNotWrittenThroughALink)
{
    dir_.write("target.txt", "untouched");
    const auto frame = make("dravel {\n log_filename: run.log\n}\n");
    ASSERT_TRUE(frame->setupLogFile());
    // Planted after the writer removed the old file, before its first batch.
    std::filesystem::create_directories(work(""));
    std::filesystem::create_symlink(dir_.file("target.txt"), work("run.log"));
    frame->logControl_->write("secret line");
    frame->logControl_.reset();
    EXPECT_EQ(dir_.read("target.txt"), "untouched");
}

TEST_F(MainFrameStartup, SoundDeviceThatNeverStartsIsGivenUp)
{
    test::CapturingSink sink;
    // The media bridge keeps the sound library it finds, with its script.
    tvn::sound::SoundManager::createInstance(nullptr, -1)->scriptInitialize([] { return 0; });
    const auto frame = make();
    runStartup(*frame);
    EXPECT_TRUE(sink.contains("SoundManager::doInitialize gave no answer within 50 ms"));
    EXPECT_TRUE(frame->initialized_);
    EXPECT_TRUE(frame->guiReady_);
    EXPECT_FALSE(tvn::movie::MovieManager::getInstance()->hasFileCallbacks());
    runShutdown(*frame);
}

TEST_F(MainFrameStartup, GameEngineDataThatFailsOrNeverLoadsLeavesNoWorld)
{
    struct Case {
        int loadResult;
        const char* logged;
    };
    const Case cases[] = {
        {-3, "could not be loaded (-3); no world"},
        {0, "the game-engine data gave no answer within 50 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadResult);
        int bound = 0;
        int released = 0;
        fw::setGameEngineBinder(
            [&bound, &c]() -> fw::IGameEngine* {
                ++bound;
                return new ScriptedGameEngine(c.loadResult);
            },
            [&released](fw::IGameEngine* engine) {
                ++released;
                delete engine;
            });
        test::CapturingSink sink;
        const auto frame = make();
        runStartup(*frame);
        EXPECT_TRUE(sink.contains(c.logged));
        EXPECT_TRUE(frame->initialized_);
        EXPECT_EQ(frame->gameEngine_, nullptr);
        EXPECT_FALSE(frame->world_);
        EXPECT_EQ(bound, 1);
        EXPECT_EQ(released, 1);
        runShutdown(*frame);
        EXPECT_EQ(released, 1);
    }
}

} // namespace
} // namespace dravel
