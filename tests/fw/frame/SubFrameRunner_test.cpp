// The generic sub-frame runner, creator and destroyer, traced hook by hook,
// and the root frame's named runners over the scripted stand-ins.
#include "dravel/fw/frame/FrameBase.h"
#include "TempDir.h"
#include "TestRootFrame.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/frame/ScriptedSubFrame.h"
#include "fw/frame/StandInSubFrames.h"
#include "fw/frame/account/SubFrameAccount.h"
#include "fw/frame/getest/SubFrameGeTest.h"
#include "fw/frame/logo/SubFrameLogo.h"
#include "fw/frame/padconfig/SubFramePadConfig.h"
#include "fw/frame/obb/SubFrameDownloadObb.h"
#include "fw/frame/patch/SubFramePatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <typeinfo>
#include <vector>

#include "RecordingSubFrame.h"

namespace dravel::fw::frame {
namespace {

using testing::Log;
using testing::RecordingSubFrame;

// A host without a parent (a root) and the sub-frame its runner makes.
struct Runner : ::testing::Test {
    Log log;
    Log leafLog; // for grandchildren; outlives the host, which deletes them
    RecordingSubFrame host{log};
    RecordingSubFrame* child = nullptr;
    std::function<void(RecordingSubFrame&)> configure = [](RecordingSubFrame&) {};
    int allocations = 0;

    FrameBase::SubFrameCreator creator()
    {
        return [this]() -> FrameBase* {
            ++allocations;
            child = new RecordingSubFrame(log);
            configure(*child);
            return child;
        };
    }

    std::vector<int> run(int calls, double dt = 0.25)
    {
        std::vector<int> results;
        const auto make = creator();
        for (int i = 0; i < calls; ++i) {
            results.push_back(host.runSubFrame(make, dt));
        }
        return results;
    }

    long count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
};

using RunnerTrace = Runner;

TEST_F(RunnerTrace, InitOnceThenUpdatesZeroZeroThree)
{
    configure = [](RecordingSubFrame& f) { f.updateResults = {0, 0, 3}; };

    EXPECT_EQ(run(1), std::vector<int>{0});
    EXPECT_EQ(log, (Log{"init", "start", "childStarted", "update(0.25)"}));
    ASSERT_EQ(host.child(), child);
    EXPECT_EQ(child->parent(), &host);
    EXPECT_TRUE(child->started_);

    EXPECT_EQ(run(2), (std::vector<int>{0, 3}));
    EXPECT_EQ(log, (Log{"init", "start", "childStarted", "update(0.25)", "update(0.25)", "update(0.25)", "ended",
                        "leave(0.25)", "terminate", "deleted"}));
    EXPECT_EQ(host.child(), nullptr);
    EXPECT_EQ(host.runState_, 0);
    EXPECT_EQ(host.exitCode_, 0);

    // Back at the start: the next call makes a new sub-frame.
    run(1);
    EXPECT_EQ(allocations, 2);
}

// A sub-frame that hosts a leaf of its own through the same runner and ends
// when the leaf has ended.
class RelayFrame : public RecordingSubFrame {
public:
    RelayFrame(Log& log, Log& leafLog) : RecordingSubFrame(log), leafLog_(leafLog) {}

    int onUpdate(float dt) override
    {
        RecordingSubFrame::onUpdate(dt);
        return runSubFrame([this]() -> FrameBase* { return leaf = new RecordingSubFrame(leafLog_); }, dt);
    }

    RecordingSubFrame* leaf = nullptr;

private:
    Log& leafLog_;
};

// The root's request reaches the far end of the chain; each frame winds its
// own child down and the root reports the cancellation.
TEST_F(RunnerTrace, TerminateRequestFlagsTheDeepestFrameAndCancels)
{
    RelayFrame* relay = nullptr;
    const FrameBase::SubFrameCreator makeRelay = [&]() -> FrameBase* { return relay = new RelayFrame(log, leafLog); };

    ASSERT_EQ(host.runSubFrame(makeRelay, 0.25), 0);
    ASSERT_NE(relay->leaf, nullptr);

    host.exitRequested_ = true;
    EXPECT_EQ(host.runSubFrame(makeRelay, 0.25), 0);
    EXPECT_TRUE(relay->leaf->exitRequested_);
    EXPECT_FALSE(relay->exitRequested_);

    EXPECT_EQ(host.runSubFrame(makeRelay, 0.25), FrameBase::kCancelled);
    EXPECT_FALSE(host.exitRequested_);
    EXPECT_EQ(host.child(), nullptr);
    EXPECT_EQ(leafLog, (Log{"init", "start", "update(0.25)", "ended", "leave(0.25)", "terminate", "deleted"}));
    EXPECT_EQ(log.back(), "deleted");
    EXPECT_EQ(host.runSubFrame(makeRelay, 0.25), 0); // a new run starts
    EXPECT_EQ(count("init"), 2);
}

TEST_F(RunnerTrace, ChildWithoutGrandchildIsWoundDownAndCancelled)
{
    ASSERT_EQ(run(1), std::vector<int>{0});
    host.exitRequested_ = true;
    EXPECT_EQ(run(2), (std::vector<int>{0, FrameBase::kCancelled}));
    EXPECT_EQ(count("update(0.25)"), 1);
    EXPECT_FALSE(host.exitRequested_);
    EXPECT_EQ(host.child(), nullptr);
}

TEST_F(RunnerTrace, PausedHostSkipsUpdatesButHonoursTheChildsTerminateRequest)
{
    host.paused_ = true;
    EXPECT_EQ(run(2), (std::vector<int>{0, 0}));
    EXPECT_EQ(log, (Log{"init", "start", "childStarted"}));

    child->exitRequested_ = true;
    EXPECT_EQ(run(2), (std::vector<int>{0, 1}));
    EXPECT_EQ(count("update(0.25)"), 0);
    EXPECT_EQ(log.back(), "deleted");
}

// A frame with a parent winds its own child down when asked to end, instead
// of passing the request further down.
TEST_F(Runner, FrameWithAParentEndsItsChildWhenAskedToTerminate)
{
    Log outerLog;
    RecordingSubFrame outer(outerLog);
    host.parent_ = &outer;
    ASSERT_EQ(run(1), std::vector<int>{0});

    host.exitRequested_ = true;
    EXPECT_EQ(run(2), (std::vector<int>{0, FrameBase::kCancelled}));
    EXPECT_EQ(count("update(0.25)"), 1);
    EXPECT_EQ(host.child(), nullptr);
    EXPECT_FALSE(host.exitRequested_);
}

TEST_F(Runner, InitialisationTakingThreeCallsStartsOnce)
{
    configure = [](RecordingSubFrame& f) { f.initResults = {0, 0, 1}; };
    EXPECT_EQ(run(2), (std::vector<int>{0, 0}));
    EXPECT_EQ(log, (Log{"init", "init"}));
    EXPECT_EQ(run(1), std::vector<int>{0});
    EXPECT_EQ(log, (Log{"init", "init", "init", "start", "childStarted", "update(0.25)"}));
    run(3);
    EXPECT_EQ(count("start"), 1);
    EXPECT_EQ(count("childStarted"), 1);
    EXPECT_EQ(allocations, 1);
}

TEST_F(Runner, FinishingValueIsReturnedAfterTheWindDown)
{
    for (const int finish : {3, -4}) {
        log.clear();
        configure = [finish](RecordingSubFrame& f) { f.updateResults = {finish}; };
        EXPECT_EQ(run(1), std::vector<int>{finish}) << finish;
        EXPECT_EQ(
            log, (Log{"init", "start", "childStarted", "update(0.25)", "ended", "leave(0.25)", "terminate", "deleted"}))
            << finish;
    }
}

TEST_F(Runner, NegativeTerminateLeavesTheChild)
{
    configure = [](RecordingSubFrame& f) {
        f.updateResults = {2};
        f.terminateResults = {-5, 1};
    };
    EXPECT_EQ(run(1), std::vector<int>{-5});
    EXPECT_EQ(host.child(), child);
    EXPECT_EQ(count("deleted"), 0);
    EXPECT_EQ(host.runState_, 0);
    EXPECT_EQ(host.terminateState_, 0);

    // The destroyer can be asked again.
    EXPECT_EQ(host.destroySubFrame(), 1);
    EXPECT_EQ(host.child(), nullptr);
    EXPECT_EQ(log.back(), "deleted");
    EXPECT_EQ(host.destroySubFrame(), 1); // nothing left: done at once
}

TEST_F(Runner, FailedAllocationIsRetriedOnTheNextCall)
{
    int failures = 2;
    const FrameBase::SubFrameCreator flaky = [&]() -> FrameBase* {
        if (failures > 0) {
            --failures;
            return nullptr;
        }
        return child = new RecordingSubFrame(log);
    };
    EXPECT_EQ(host.runSubFrame(flaky, 0.25), 0);
    EXPECT_EQ(host.runSubFrame(flaky, 0.25), 0);
    EXPECT_EQ(host.child(), nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(host.runSubFrame(flaky, 0.25), 0);
    EXPECT_EQ(host.child(), child);
    EXPECT_EQ(log, (Log{"init", "start", "childStarted", "update(0.25)"}));
}

// Each named runner and creator of the root builds its own kind of sub-frame.
struct NamedRunner {
    SubFrameKind kind;
    int (MainFrameLocal::*run)(double);
    int (MainFrameLocal::*create)();
    const std::type_info& type;
    // The stand-ins follow their kind's script; a built sub-frame its own road.
    bool scripted = true;
    // The GE test runs until it is ended from outside, the pad configuration
    // until its menu is closed: neither is run here.
    bool endsByItself = true;
};

const NamedRunner kNamedRunners[] = {
    {SubFrameKind::Logo, &MainFrameLocal::runSubFrameLogo, &MainFrameLocal::createSubFrameLogo,
     typeid(logo::SubFrameLogo), false},
    {SubFrameKind::DownloadObb, &MainFrameLocal::runSubFrameDownloadObb, &MainFrameLocal::createSubFrameDownloadObb,
     typeid(obb::SubFrameDownloadObb), false},
    {SubFrameKind::Patch, &MainFrameLocal::runSubFramePatch, &MainFrameLocal::createSubFramePatch,
     typeid(patch::SubFramePatch), false},
    {SubFrameKind::KuvLogin, &MainFrameLocal::runSubFrameKuvLogin, &MainFrameLocal::createSubFrameKuvLogin,
     typeid(kuvlogin::SubFrameKuvLogin)},
    {SubFrameKind::Account, &MainFrameLocal::runSubFrameAccount, &MainFrameLocal::createSubFrameAccount,
     typeid(account::SubFrameAccount), false},
    {SubFrameKind::GeTest, &MainFrameLocal::runSubFrameGeTest, &MainFrameLocal::createSubFrameGeTest,
     typeid(getest::SubFrameGeTest), false, false},
    {SubFrameKind::PadConfig, &MainFrameLocal::runSubFramePadConfig, &MainFrameLocal::createSubFramePadConfig,
     typeid(padconfig::SubFramePadConfig), false, false},
};

struct MainFrameRunners : ::testing::Test {
    void TearDown() override
    {
        resetSubFrameScripts();
        // The pad-config sub-frame ends by leaving a fresh, unstarted database
        // for the logo to set up: no logo follows here, so it goes with the case.
        db::Database::destroy();
    }
    // The sub-frames write their session files under the data folder: a
    // folder of the test's own, never the working directory.
    test::RootFramePtr makeRoot() const { return test::makeRootFrame(dir_.file("exe"), dir_.file("home")); }

    test::TempDir dir_;
};

TEST_F(MainFrameRunners, EachRunnerBuildsItsOwnStandIn)
{
    const test::RootFramePtr rootFrame = makeRoot();
    MainFrameLocal& root = *rootFrame;
    for (const NamedRunner& named : kNamedRunners) {
        const auto name = subFrameKindName(named.kind);
        int created = 0;
        for (int call = 0; call < 1000 && created == 0; ++call) {
            created = (root.*named.create)();
            std::this_thread::sleep_for(std::chrono::microseconds(created == 0 ? 500 : 0));
        }
        ASSERT_EQ(created, 1) << name;
        ASSERT_NE(root.child(), nullptr) << name;
        const FrameBase& child = *root.child();
        EXPECT_EQ(typeid(child), named.type) << name;
        int destroyed = 0;
        for (int call = 0; call < 100 && destroyed == 0; ++call) {
            destroyed = root.destroySubFrame();
        }
        EXPECT_EQ(destroyed, 1) << name;
        EXPECT_EQ(root.child(), nullptr) << name;

        // The default script ends after one update with 1; a changed one is
        // taken by the next sub-frame of that kind. A built sub-frame may
        // wait for its worker a few calls.
        if (!named.endsByItself) {
            continue;
        }
        if (!named.scripted) {
            int result = 0;
            for (int call = 0; call < 1000 && result == 0; ++call) {
                result = (root.*named.run)(0.016);
                std::this_thread::sleep_for(std::chrono::microseconds(result == 0 ? 500 : 0));
            }
            EXPECT_EQ(result, 1) << name;
            continue;
        }
        EXPECT_EQ((root.*named.run)(0.016), 1) << name;
        setSubFrameScript(named.kind, SubFrameScript{.exitCode = 40 + static_cast<int>(named.kind)});
        EXPECT_EQ((root.*named.run)(0.016), 40 + static_cast<int>(named.kind)) << name;
        EXPECT_EQ(root.child(), nullptr) << name;
    }
}

TEST_F(MainFrameRunners, FactoryReplacesWhatTheCreatorBuildsUntilCleared)
{
    const test::RootFramePtr rootFrame = makeRoot();
    MainFrameLocal& root = *rootFrame;
    Log log;
    root.setSubFrameFactory(SubFrameKind::Logo, [&log]() -> FrameBase* { return new RecordingSubFrame(log); });
    ASSERT_EQ(root.createSubFrameLogo(), 1);
    const FrameBase* child = root.child();
    EXPECT_EQ(typeid(*child), typeid(RecordingSubFrame));
    EXPECT_EQ(root.destroySubFrame(), 1);

    root.setSubFrameFactory(SubFrameKind::Logo, nullptr);
    ASSERT_EQ(root.createSubFrameLogo(), 1);
    child = root.child();
    EXPECT_EQ(typeid(*child), typeid(logo::SubFrameLogo));
    EXPECT_EQ(root.destroySubFrame(), 1);
}

} // namespace
} // namespace dravel::fw::frame
