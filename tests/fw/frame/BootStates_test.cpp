// The root frame's boot states over scripted sub-frames: which sub-frame's
// end leads where, instant transitions within one update, failures, and the
// normal ends on a window close, and the application's results booting the
// game again.
#include "TestRootFrame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "CapturingSink.h"
#include "TempDir.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/frame/BuildMarker.h"
#include "dravel/fw/frame/BuildMarkerConstants.h"
#include "dravel/fw/frame/ScriptedSubFrame.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/debug/R2velManager.h"
#include "fw/platform/MainLoop.h"
#include "fw/r2vel/R2velManager_local.h"
#include "fw/frame/debugtop/SubFrameDebugTop.h"
#include "dravel/fw/util/EngineSwitches.h"

namespace dravel::fw::frame {
namespace {

constexpr SubFrameKind kScriptedKinds[] = {
    SubFrameKind::Standby,     SubFrameKind::DebugTop, SubFrameKind::Logo,
    SubFrameKind::DownloadObb, SubFrameKind::Patch,    SubFrameKind::KuvLogin,
    SubFrameKind::Account,     SubFrameKind::GeTest,   SubFrameKind::PadConfig,
};

// Stands in for the application sub-frame; ends when told to. The player's
// quit asks the root to end and ends the game's update with the game's quit
// result.
class GameSubFrame : public FrameBase {
public:
    int onInitialize() override { return 1; }
    int onUpdate(float) override
    {
        if (playerQuits) {
            parent_->exitRequested_ = true;
            return kGameQuitResult;
        }
        return quit ? 1 : 0;
    }
    int onTerminate() override { return 1; }
    static constexpr int kGameQuitResult = -5;
    static inline bool quit = false;
    static inline bool playerQuits = false;
};

SubFrameScript endsWith(int exitCode)
{
    SubFrameScript script;
    script.exitCode = exitCode;
    return script;
}

class Boot : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every sub-frame runs until a test scripts its end.
        for (SubFrameKind kind : kScriptedKinds) {
            setSubFrameScript(kind, endsWith(0));
        }
        GameSubFrame::quit = false;
        GameSubFrame::playerQuits = false;
        frame_ = test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
        frame_->setSubFrameFactory(SubFrameKind::Application, [] { return new GameSubFrame(); });
        // The boot's road, not the standby's own steps, is under test here.
        frame_->setSubFrameFactory(SubFrameKind::Standby, [] { return new ScriptedSubFrame(SubFrameKind::Standby); });
        frame_->setSubFrameFactory(SubFrameKind::DebugTop, [] { return new ScriptedSubFrame(SubFrameKind::DebugTop); });
        frame_->setSubFrameFactory(SubFrameKind::Patch, [] { return new ScriptedSubFrame(SubFrameKind::Patch); });
        frame_->setSubFrameFactory(SubFrameKind::Logo, [] { return new ScriptedSubFrame(SubFrameKind::Logo); });
        frame_->setSubFrameFactory(SubFrameKind::GeTest, [] { return new ScriptedSubFrame(SubFrameKind::GeTest); });
        frame_->setSubFrameFactory(SubFrameKind::PadConfig,
                                   [] { return new ScriptedSubFrame(SubFrameKind::PadConfig); });
    }
    void TearDown() override
    {
        frame_.reset();
        resetSubFrameScripts();
        setDispDebugString(false);
        setDebugMode(false);
    }

    // The kind of the sub-frame that runs now, or -1 for none.
    int runningKind() const
    {
        const auto* scripted = dynamic_cast<const ScriptedSubFrame*>(frame_->child_);
        if (scripted != nullptr) {
            return static_cast<int>(scripted->kind());
        }
        return dynamic_cast<const GameSubFrame*>(frame_->child_) != nullptr
                   ? static_cast<int>(SubFrameKind::Application)
                   : -1;
    }

    // Updates until the boot state is `state` (at most 50 updates).
    void updateUntil(int state)
    {
        // The OBB mount thread decides when; a busy machine may take long to
        // run it, so the wait ends on the state, with a generous deadline.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (frame_->bootState_ != state && std::chrono::steady_clock::now() < deadline) {
            ASSERT_EQ(frame_->onUpdate(0.016f), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(frame_->bootState_, state);
    }

    test::TempDir dir_;
    test::RootFramePtr frame_;
};

TEST_F(Boot, ReleaseSkipsDebugTopSameUpdate)
{
    frame_->dispDebugMenu_ = false;
    setSubFrameScript(SubFrameKind::Standby, endsWith(1));
    ASSERT_EQ(frame_->onUpdate(0.016f), 0);
    EXPECT_EQ(frame_->bootState_, 2);
    EXPECT_EQ(runningKind(), static_cast<int>(SubFrameKind::Logo)) << "the logo starts in that same update";
}

TEST_F(Boot, WithTheDebugMenuTheDebugTopRuns)
{
    frame_->dispDebugMenu_ = true;
    setSubFrameScript(SubFrameKind::Standby, endsWith(1));
    ASSERT_EQ(frame_->onUpdate(0.016f), 0);
    EXPECT_EQ(frame_->bootState_, 1);
    EXPECT_EQ(runningKind(), static_cast<int>(SubFrameKind::DebugTop));
}

struct Transition {
    int from;
    SubFrameKind ending;
    int exitCode;
    bool debugMenu;
    int to;
    SubFrameKind runningAfter;
};

class BootTransitions : public Boot, public ::testing::WithParamInterface<Transition> {};

TEST_P(BootTransitions, SubFrameEndChoosesTheNextState)
{
    const Transition& t = GetParam();
    // The OBB and account steps end in their first update offline; scripted
    // ones keep the state they start in visible.
    frame_->setSubFrameFactory(SubFrameKind::DownloadObb,
                               [] { return new ScriptedSubFrame(SubFrameKind::DownloadObb); });
    frame_->setSubFrameFactory(SubFrameKind::Account, [] { return new ScriptedSubFrame(SubFrameKind::Account); });
    frame_->dispDebugMenu_ = t.debugMenu;
    frame_->bootState_ = t.from;
    setSubFrameScript(t.ending, endsWith(t.exitCode));
    ASSERT_EQ(frame_->onUpdate(0.016f), 0);
    EXPECT_EQ(frame_->bootState_, t.to);
    // A state that stays starts its sub-frame anew in the next update; that
    // one must not end at once again.
    setSubFrameScript(t.ending, endsWith(0));
    if (t.to == t.from) {
        ASSERT_EQ(frame_->onUpdate(0.016f), 0);
    }
    EXPECT_EQ(runningKind(), static_cast<int>(t.runningAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BootTransitions,
    ::testing::Values(Transition{2, SubFrameKind::Logo, 1, false, 3, SubFrameKind::DownloadObb},
                      Transition{6, SubFrameKind::Patch, 1, false, 11, SubFrameKind::Account},
                      Transition{6, SubFrameKind::Patch, 2, false, 6, SubFrameKind::Patch},
                      Transition{11, SubFrameKind::Account, 1, false, 7, SubFrameKind::Application},
                      Transition{10, SubFrameKind::KuvLogin, 1, false, 7, SubFrameKind::Application},
                      Transition{8, SubFrameKind::GeTest, 1, true, 1, SubFrameKind::DebugTop},
                      Transition{9, SubFrameKind::PadConfig, 1, true, 1, SubFrameKind::DebugTop},
                      Transition{8, SubFrameKind::GeTest, 1, false, 2, SubFrameKind::Logo},
                      Transition{1, SubFrameKind::DebugTop, 9, true, 9, SubFrameKind::PadConfig},
                      Transition{1, SubFrameKind::DebugTop, 10, true, 8, SubFrameKind::GeTest},
                      Transition{1, SubFrameKind::DebugTop, 11, true, 1, SubFrameKind::DebugTop},
                      // An offline-only build cannot pick the release servers.
                      Transition{1, SubFrameKind::DebugTop, 8, true, 1, SubFrameKind::DebugTop}));

struct DebugTopResult {
    int result;
    const char* serverEnvironment;
    bool debug;
};

class BootDebugTop : public Boot, public ::testing::WithParamInterface<DebugTopResult> {};

TEST_P(BootDebugTop, ResultSetsEnvironmentAndDebugSwitches)
{
    const DebugTopResult& r = GetParam();
    frame_->dispDebugMenu_ = true;
    frame_->serverenv_ = "before";
    frame_->dispDebugString_ = !r.debug;
    frame_->debugMode_ = !r.debug;
    frame_->bootState_ = 1;
    setSubFrameScript(SubFrameKind::DebugTop, endsWith(r.result));
    ASSERT_EQ(frame_->onUpdate(0.016f), 0);
    EXPECT_EQ(frame_->bootState_, 2);
    EXPECT_EQ(frame_->serverenv_, r.serverEnvironment);
    EXPECT_EQ(frame_->dispDebugString_, r.debug);
    EXPECT_EQ(frame_->debugMode_, r.debug);
    EXPECT_EQ(isDebugMode(), r.debug);
    EXPECT_EQ(frame_->isRelease_, std::string(r.serverEnvironment) == "rel");
}

INSTANTIATE_TEST_SUITE_P(Table, BootDebugTop,
                         ::testing::Values(DebugTopResult{2, "dev", true}, DebugTopResult{3, "dev", false},
                                           DebugTopResult{4, "dev", false}, DebugTopResult{5, "qa", true},
                                           DebugTopResult{6, "plan", true}, DebugTopResult{7, "stg", false}));

TEST_F(Boot, DebugTopStartsInTheChosenLanguage)
{
    frame_->setSubFrameFactory(SubFrameKind::DebugTop, {});
    frame_->dispDebugMenu_ = true;
    frame_->bootState_ = 1;
    frame_->languageIndex_ = 0;
    ASSERT_EQ(frame_->onUpdate(0.016f), 0);
    auto* top = dynamic_cast<debugtop::SubFrameDebugTop*>(frame_->child_);
    ASSERT_NE(top, nullptr);
    top->selectLanguage(3);
    // The menu ends with result 4 ("start in the chosen language").
    frame_->child_->exitRequested_ = true;
    frame_->exitCode_ = 4;
    updateUntil(2);
    EXPECT_EQ(frame_->languageIndex_, 3);
}

TEST_F(Boot, ObbMountLeadsToThePatchCheck)
{
    frame_->bootState_ = 3;
    setSubFrameScript(SubFrameKind::DownloadObb, endsWith(1));
    updateUntil(6);
    EXPECT_TRUE(frame_->mountStarted_);
    EXPECT_TRUE(frame_->mountFinished_);
    EXPECT_FALSE(frame_->obbMountThread_.joinable()) << "the mount thread was joined";
    EXPECT_EQ(runningKind(), static_cast<int>(SubFrameKind::Patch));
}

TEST_F(Boot, FailingSubFrameEndsTheUpdateWithItsCode)
{
    frame_->bootState_ = 2;
    setSubFrameScript(SubFrameKind::Logo, endsWith(-5));
    test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    test::CapturingSink sink;
    EXPECT_EQ(frame_->onUpdate(0.016f), -5);
    EXPECT_EQ(frame_->result_, -5);
    EXPECT_EQ(frame_->child_, nullptr) << "the logo was wound down";
    bool reported = false;
    for (const std::string& text : sink.texts()) {
        reported |= text.find("<MainFrame::onUpdate> DEBUG-LOGO ended with -5") != std::string::npos;
    }
    EXPECT_TRUE(reported);
}

TEST_F(Boot, FailedInitialisationEndsTheUpdateToo)
{
    SubFrameScript script;
    script.initResult = -7;
    setSubFrameScript(SubFrameKind::Standby, script);
    EXPECT_EQ(frame_->onUpdate(0.016f), -7);
    EXPECT_EQ(frame_->result_, -7);
}

TEST_F(Boot, ApplicationResultBootsAgainFromThePatchCheck)
{
    frame_->bootState_ = 7;
    ASSERT_EQ(frame_->onUpdate(0.016f), 0);
    GameSubFrame::quit = true;
    EXPECT_EQ(frame_->onUpdate(0.016f), 0) << "a result of the application does not end the program";
    EXPECT_EQ(frame_->bootState_, 6);
    EXPECT_EQ(runningKind(), static_cast<int>(SubFrameKind::Patch));
}

TEST_F(Boot, PlayersQuitEndsTheProgramNormally)
{
    frame_->bootState_ = 7;
    ASSERT_EQ(frame_->onUpdate(0.016f), 0);
    GameSubFrame::playerQuits = true;
    EXPECT_EQ(frame_->onUpdate(0.016f), 1) << "the game's quit result is no error once the root ends";
    EXPECT_EQ(frame_->child_, nullptr);
    EXPECT_EQ(frame_->result_, 0);
}

TEST_F(Boot, WindowCloseWindsTheGameDownAndEndsNormally)
{
    frame_->bootState_ = 7;
    ASSERT_EQ(frame_->onUpdate(0.016f), 0);
    ASSERT_NE(frame_->child_, nullptr);
    frame_->exitRequested_ = true;
    int result = 0;
    int updates = 0;
    while (result == 0 && updates < 10) {
        result = frame_->onUpdate(0.016f);
        ++updates;
    }
    EXPECT_EQ(result, 1);
    EXPECT_LE(updates, 2) << "the runner winds the game down over its steps";
    EXPECT_EQ(frame_->child_, nullptr) << "the game was terminated and deleted";
    EXPECT_EQ(frame_->result_, 0);
}

TEST_F(Boot, WindowCloseBetweenSubFramesEndsAtOnce)
{
    frame_->bootState_ = 5; // waiting for a mount that never finishes
    frame_->exitRequested_ = true;
    EXPECT_EQ(frame_->onUpdate(0.016f), 1);
}

// Whether every thread the boot has set working has answered: the debug
// bridge's receiver, the save database, the boot logo's loader and the
// storage mount.
bool bootThreadsAnswered(MainFrameLocal& frame)
{
    debug::R2velManager* bridge = debug::R2velManager::getInstance();
    if (bridge != nullptr && bridge->local().directStep == 1 && !bridge->local().directReceiverStarted.load()) {
        return false;
    }
    if (const db::Database* database = db::Database::getInstance(); database != nullptr && database->isBusy()) {
        return false;
    }
    return !frame.bootLogo_->isLoadRequested() && (!frame.mountStarted_ || frame.mountFinished_);
}

// The boot as the player runs it, up to the game: the root's own start-up,
// the standby, logo, storage and account sub-frames of a development build
// (a patch check scripted to find the data current), each iteration an
// update and a draw with its end of frame, as the main loop's. A frame
// begins once the threads have answered, as they do within a frame's time in
// the player, so the count is the boot's own.
TEST_F(Boot, TitleBeforeFrame15)
{
    const auto digest = computeBuildMarker(BuildMarkerConstants::kProjects.front(), "dev");
    dir_.write("exe/inf.dat", std::string(reinterpret_cast<const char*>(digest.data()), digest.size()));
    dir_.write("exe/dep.dat", "1.0.0");
    // The fixture's frame goes first: its end unloads the configuration.
    frame_.reset();
    util::DravelConfig::unload();
    util::DravelConfig::load("dravel {\n debug_mode: false\n disp_debug_menu: false\n}\n");
    frame_ = test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
    frame_->setSubFrameFactory(SubFrameKind::Patch, [] { return new ScriptedSubFrame(SubFrameKind::Patch); });
    setSubFrameScript(SubFrameKind::Patch, endsWith(1));
    frame_->setSubFrameFactory(SubFrameKind::Application, [] { return new GameSubFrame(); });
    // The window's host: the boot logo's time counts as the reader's.
    frame_->headless_ = false;

    platform::MainLoop loop(*frame_, test::hostOf(*frame_));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (runningKind() != static_cast<int>(SubFrameKind::Application) &&
           std::chrono::steady_clock::now() < deadline) {
        while (!bootThreadsAnswered(*frame_) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(loop.update(), 0);
        loop.render();
        // The null host's clock steps a frame's time at each poll.
        test::hostOf(*frame_).pollEvents();
        frame_->runMainLoopTasks();
    }
    const std::uint32_t gameStart = frame_->frameCounter_;
    const bool started = runningKind() == static_cast<int>(SubFrameKind::Application);
    frame_->exitRequested_ = true;
    int ended = 0;
    for (int i = 0; i < 20 && ended == 0; ++i) {
        ended = loop.update();
    }
    EXPECT_EQ(ended, 1);
    EXPECT_GT(loop.shutDown(), 0);
    ASSERT_TRUE(started) << "the game did not start within 30 s";
    // The game's own start-up (6 frames in the player) and its first title
    // frame still come before root frame 15.
    EXPECT_LE(gameStart, 5u);
}

TEST(BootStateNames, DebugLineNames)
{
    EXPECT_STREQ(MainFrameLocal::bootStateName(0), "DEBUG-STANDBY");
    EXPECT_STREQ(MainFrameLocal::bootStateName(5), "DEBUG-DL-OBB-WAIT-MOUNT2");
    EXPECT_STREQ(MainFrameLocal::bootStateName(7), "DEBUG-APPLICATION");
    EXPECT_STREQ(MainFrameLocal::bootStateName(11), "DEBUG-ACCOUNT-LOGIN");
    EXPECT_STREQ(MainFrameLocal::bootStateName(12), "");
}

} // namespace
} // namespace dravel::fw::frame
