// The root frame's per-frame update around the boot states: the frame step,
// the analytics hand-over, update listeners, deferred screen-size work,
// function keys, and the patch-check requests of a resume.
#include "TestRootFrame.h"

#include "dravel/fw/input/Keys.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "TempDir.h"
#include "fw/util/RootFrameSwitches.h"
#include "dravel/fw/debug/R2velManager.h"
#include "dravel/fw/frame/ScriptedSubFrame.h"
#include "dravel/fw/time/SteadyClock.h"

namespace dravel::fw::frame {
namespace {

// A sub-frame that records its hooks; its resolution answers are scripted.
class ProbeSubFrame : public FrameBase {
public:
    // The log is borrowed, not owned. In the fixture log_ is declared after frame_ and so is
    // destroyed before it, which means a hook that can run while the frame is being destroyed must
    // not write to it; onTerminate writes nothing.
    explicit ProbeSubFrame(std::vector<std::string>& log) : log_(log) {}
    int onInitialize() override { return 1; }
    int onUpdate(float) override
    {
        // The answer 0 keeps the probe running, so a test sees it end only through something
        // outside it.
        log_.push_back("frame");
        return 0;
    }
    int onTerminate() override { return 1; }
    int onResolutionChanging(int w, int h) override
    {
        log_.push_back("changing " + std::to_string(w) + "x" + std::to_string(h));
        // As the tests below show, 0 means "not yet, ask again", 1 means done, and a negative
        // answer gives the sequence up.
        return next(changingAnswers);
    }
    int onResolutionChanged(int w, int h) override
    {
        log_.push_back("changed " + std::to_string(w) + "x" + std::to_string(h));
        return next(changedAnswers);
    }

    std::vector<int> changingAnswers{1};
    std::vector<int> changedAnswers{1};

private:
    // Takes the first answer and drops it unless it is the last one, which then repeats: {0, 1}
    // yields 0, 1, 1 and so on. The vector must not be empty, since front() has no element to
    // return then.
    static int next(std::vector<int>& answers)
    {
        const int answer = answers.front();
        if (answers.size() > 1) {
            answers.erase(answers.begin());
        }
        return answer;
    }
    std::vector<std::string>& log_;
};

class RootUpdate : public ::testing::Test {
protected:
    // Also called by hand in the middle of a test to get a fresh root frame; it does not clear
    // log_.
    void SetUp() override
    {
        frame_ = test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
        frame_->screenWidth_ = 640;
        frame_->screenHeight_ = 360;
        // The standby screen is the probe, so its hooks can be watched.
        frame_->setSubFrameFactory(SubFrameKind::Standby, [this] {
            // probe_ merely observes the newest probe; the pointer goes to the frame that asked
            // for it.
            probe_ = new ProbeSubFrame(log_);
            // The answers are copied when the standby is created, so a test has to set
            // changingAnswers_ before the first update.
            probe_->changingAnswers = changingAnswers_;
            return probe_;
        });
    }

    // Runs a single update and returns the steps its listener heard. The listener stays registered
    // and refers to the local vector, so the frame must not be updated again after this call.
    std::vector<float> stepsOf(float dt, int frameRateMode, float speedRate)
    {
        std::vector<float> steps;
        frame_->frameRateMode_ = frameRateMode;
        frame_->speedRate_ = speedRate;
        frame_->addInputListener(frame_->updateListeners_, [&steps](float step) { steps.push_back(step); });
        frame_->onUpdate(dt);
        return steps;
    }

    // Declared ahead of frame_, so the folder is removed only after the frame that was given paths
    // in it has gone.
    test::TempDir dir_;
    test::RootFramePtr frame_;
    std::vector<std::string> log_;
    std::vector<int> changingAnswers_{1};
    ProbeSubFrame* probe_ = nullptr;
};

// The first three fields go in, the last is the step the listeners must receive.
struct StepCase {
    float dt;
    int frameRateMode;
    float speedRate;
    float step;
};

class RootUpdateStep : public RootUpdate, public ::testing::WithParamInterface<StepCase> {};

TEST_P(RootUpdateStep, StepIsClampedFixedAndScaled)
{
    const StepCase& c = GetParam();
    const std::vector<float> steps = stepsOf(c.dt, c.frameRateMode, c.speedRate);
    // The size check comes first because steps[0] is read next; it also proves that one update
    // calls a listener once.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FLOAT_EQ(steps[0], c.step);
}

// Mode 0 caps dt at 0.1 and then applies the speed: 0.5 at speed 2 gives 0.2, where scaling before
// the cap would give 0.1. Modes 1 and 2 ignore dt and use 1/30 and 1/60, which the speed still
// scales: 1/60 at 0.5 is 0.5/60.
INSTANTIATE_TEST_SUITE_P(Table, RootUpdateStep,
                         ::testing::Values(StepCase{0.5f, 0, 1.0f, 0.1f}, StepCase{0.5f, 0, 2.0f, 0.2f},
                                           StepCase{0.02f, 0, 1.0f, 0.02f}, StepCase{0.5f, 1, 1.0f, 1.0f / 30},
                                           StepCase{0.001f, 2, 1.0f, 1.0f / 60}, StepCase{0.001f, 2, 0.5f, 0.5f / 60}));

TEST_F(RootUpdate, OneAnalyticsRequestPerUpdate)
{
    frame_->adManager_->setInitialized(true);
    frame_->hiscoreRequests_.push({"ach_first", 1});
    frame_->hiscoreRequests_.push({"ach_second", 1});
    dravel::test::CapturingSink sink;
    frame_->onUpdate(0.016f);
    EXPECT_TRUE(sink.contains("AdManager event track <ach_first> arg = 1"));
    // The sink keeps what it captured, so the absence of the second request has to be checked
    // before the next update sends it.
    EXPECT_FALSE(sink.contains("AdManager event track <ach_second>"));
    frame_->onUpdate(0.016f);
    EXPECT_TRUE(sink.contains("AdManager event track <ach_second> arg = 1"));
}

TEST_F(RootUpdate, BridgeExitRequestEndsTheRunningSubFrame)
{
    struct Case {
        int request;
        int result;
        bool standbyLeft;
    };
    // Request 1 ends the standby and lets the boot go on, so onUpdate still returns 0; request -1
    // comes out of onUpdate as -1 and leaves the boot state at 0.
    for (const Case& c : {Case{1, 0, true}, Case{-1, -1, false}}) {
        SCOPED_TRACE(c.request);
        // Each case needs a root frame whose boot state is back at 0, because the first case moves
        // it on.
        SetUp();
        debug::R2velManager& bridge = debug::R2velManager::createInstance(true);
        const auto updates = [this] { return std::count(log_.begin(), log_.end(), "frame"); };
        // This update has to come before the request, so that the request meets a standby that is
        // already running.
        ASSERT_EQ(frame_->onUpdate(0.016f), 0);
        ASSERT_EQ(updates(), 1) << "the standby runs";
        bridge.setExitRequest(c.request);
        // The runner winds the standby down over a few frames.
        int result = 0;
        // For request 1 the result stays 0, so the change of boot state is what stops the loop.
        // Going on would update whatever follows the standby. The limit of 10 keeps a failure from
        // hanging the test.
        for (int frame = 0; frame < 10 && result == 0 && frame_->bootState_ == 0; ++frame) {
            result = frame_->onUpdate(0.016f);
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(updates(), 1) << "the ended sub-frame is not updated again";
        EXPECT_EQ(frame_->bootState_ != 0, c.standbyLeft) << "a positive result moves the boot states on";
        EXPECT_EQ(bridge.takeExitRequest(), 0) << "the request is taken";
        debug::R2velManager::releaseInstance();
        // The log belongs to the fixture and survives SetUp, so the next case would otherwise
        // count this one's updates too.
        log_.clear();
    }
}

TEST_F(RootUpdate, BridgeExitRequestWaitsForTheNextSubFrame)
{
    debug::R2velManager& bridge = debug::R2velManager::createInstance(true);
    // Before the first update no sub-frame runs: the standby starts in it.
    bridge.setExitRequest(-1);
    int result = 0;
    // The request must outlast the update that creates the standby; if it were dropped when no
    // sub-frame runs, the result would stay 0 for all ten frames.
    for (int frame = 0; frame < 10 && result == 0; ++frame) {
        result = frame_->onUpdate(0.016f);
    }
    EXPECT_EQ(result, -1) << "the shutdown ends the standby that started after it";
    EXPECT_EQ(bridge.takeExitRequest(), 0);
    debug::R2velManager::releaseInstance();
}

TEST_F(RootUpdate, EveryUpdateFeedsTheFiveFrameStatistics)
{
    using Root = MainFrameLocal;
    const auto& statistics = frame_->frameStatistics_;
    frame_->updateTime_ = 0.004f;
    frame_->drawTime_ = 0.006f;
    frame_->frameTime_ = 0.02f;
    // Steps of 0.1 s: the tenth closes the first second.
    for (int update = 0; update < 10; ++update) {
        frame_->onUpdate(0.1f);
    }
    // The last two are the frame rate, 1 / 0.02 = 50, and the possible rate, 1 / (0.004 + 0.006) =
    // 100. Each float is widened before the arithmetic, because rounding in float first would miss
    // the tolerance of EXPECT_DOUBLE_EQ.
    const double expected[] = {0.004f, 0.006f, 0.02f, 1.0 / static_cast<double>(0.02f),
                               1.0 / (static_cast<double>(0.004f) + static_cast<double>(0.006f))};
    for (int i = 0; i < Root::kFrameStatisticsCount; ++i) {
        const debug::PeriodStatistics& one = statistics[static_cast<std::size_t>(i)];
        EXPECT_EQ(one.periods, 1) << i;
        // Ten updates were made but nine samples count: the update that closes a period adds
        // nothing to it.
        EXPECT_EQ(one.lastCount, 9) << i;
        EXPECT_DOUBLE_EQ(one.lastMax, expected[i]) << i;
        EXPECT_DOUBLE_EQ(one.lastAverage(), expected[i]) << i;
    }

    // Nothing measured: both rates are 0 rather than a division by zero.
    frame_->updateTime_ = 0.0f;
    frame_->drawTime_ = 0.0f;
    frame_->frameTime_ = 0.0f;
    // Nine updates close the second period where the first took ten. Its maximum of 0 also shows
    // that the tenth update's sample, still 50 or 100, was not carried over into it.
    for (int update = 0; update < 9; ++update) {
        frame_->onUpdate(0.1f);
    }
    for (const int rate : {Root::kStatisticsFrameRate, Root::kStatisticsPossibleRate}) {
        const debug::PeriodStatistics& one = statistics[static_cast<std::size_t>(rate)];
        EXPECT_EQ(one.periods, 2) << rate;
        EXPECT_EQ(one.lastMax, 0.0) << rate;
        EXPECT_EQ(one.lastSum, 0.0) << rate;
    }
}

TEST_F(RootUpdate, UpdateListenersRunAroundTheFramesAndHonourThePause)
{
    frame_->onUpdate(0.016f); // the standby sub-frame starts
    log_.clear();
    // The number sets the order, not the registration: -5 and 0 run before the sub-frame, 5 after
    // it, although 5 is registered first.
    frame_->addInputListener(
        frame_->updateListeners_, [this](float) { log_.push_back("after"); }, 5);
    frame_->addInputListener(
        frame_->updateListeners_, [this](float) { log_.push_back("before"); }, -5);
    // The final true keeps this listener running while the frame is paused; the other two leave it
    // out and fall silent.
    frame_->addInputListener(
        frame_->updateListeners_, [this](float) { log_.push_back("paused too"); }, 0, true);
    frame_->onUpdate(0.016f);
    EXPECT_EQ(log_, (std::vector<std::string>{"before", "paused too", "frame", "after"}));

    log_.clear();
    frame_->paused_ = true;
    frame_->onUpdate(0.016f);
    EXPECT_EQ(log_, (std::vector<std::string>{"paused too"})) << "a paused chain is not updated either";
}

TEST_F(RootUpdate, StartedSubFrameGetsItsScreenSizeSequenceRetriedUntilDone)
{
    changingAnswers_ = {0, 1};
    frame_->onUpdate(0.016f);
    // The sub-frame is updated first and told its screen size afterwards, within the same update.
    // The answer 0 holds back "changed" until "changing" has been accepted.
    EXPECT_EQ(log_, (std::vector<std::string>{"frame", "changing 640x360"}));
    // started_ is still false although the sub-frame has been updated once, so the flag does not
    // tell whether updates have begun.
    EXPECT_FALSE(probe_->started_);
    log_.clear();
    frame_->onUpdate(0.016f);
    EXPECT_EQ(log_, (std::vector<std::string>{"frame", "changing 640x360", "changed 640x360"}));
    log_.clear();
    frame_->onUpdate(0.016f);
    EXPECT_EQ(log_, (std::vector<std::string>{"frame"})) << "a finished sequence is not run again";
}

TEST_F(RootUpdate, NegativeAnswerAbandonsTheScreenSizeSequence)
{
    // The single answer would repeat, so a second attempt would show up as another "changing"
    // entry in the log.
    changingAnswers_ = {-1};
    frame_->onUpdate(0.016f);
    frame_->onUpdate(0.016f);
    EXPECT_EQ(log_, (std::vector<std::string>{"frame", "changing 640x360", "frame"}));
}

TEST_F(RootUpdate, RemoteKeysArePlayedThroughTheKeyEntryInDebugModeOnly)
{
    frame_->initialized_ = true;
    frame_->debugMode_ = false;
    frame_->queueRemoteKeyAction(input::kKeyPress, input::kKeyF8, 0);
    frame_->onUpdate(0.016f);
    frame_->onUpdate(0.016f);
    EXPECT_EQ(frame_->frameRateMode_, 0) << "outside debug mode a remote key waits";
    frame_->debugMode_ = true;
    // The release is queued between the two presses to show that it neither counts as a press nor
    // blocks the one behind it.
    frame_->queueRemoteKeyAction(input::kKeyRelease, input::kKeyF8, 0);
    frame_->queueRemoteKeyAction(input::kKeyPress, input::kKeyF8, 0);
    frame_->onUpdate(0.016f);
    // Two presses take the mode from 0 through 1 to 2. Had the press queued outside debug mode
    // been dropped, the mode would be 1.
    EXPECT_EQ(frame_->frameRateMode_, 2)
        << "the waiting press and the new one cycled the frame rate once each, in order; the release did nothing";
    EXPECT_EQ(frame_->targetFps_, 60);
    EXPECT_EQ(test::hostOf(*frame_).windowEvents().size(), 0u);
}

// The first five fields set up the resume; requested and light are the checker's flags expected
// after it.
struct ResumeCase {
    int64_t minimisedNs;
    bool enablePatch;
    bool suppressed;
    bool busy;
    bool alreadyRequested;
    bool requested;
    bool light;
};

class RootResume : public RootUpdate, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(RootResume, PatchCheckRequestFollowsTheTimeAway)
{
    const ResumeCase& c = GetParam();
    frame_->enablePatch_ = c.enablePatch;
    frame_->patchCheckSuppressed_ = c.suppressed;
    VersionChecker& checker = *frame_->versionChecker_;
    checker.busy = c.busy;
    checker.checkRequested = c.alreadyRequested;
    checker.lightCheck = false;
    // The counters are read through free functions and may not start at 0, so the test compares
    // against their earlier values.
    const int engineBefore = fw::util::engineSuspendCount();
    const int applicationBefore = fw::util::applicationSuspendCount();

    frame_->onSuspend();
    EXPECT_EQ(fw::util::engineSuspendCount(), engineBefore + 1);
    EXPECT_EQ(fw::util::applicationSuspendCount(), applicationBefore + 1);
    // Moves the suspend into the past instead of sleeping. It comes after onSuspend so that a time
    // stored there cannot replace it.
    checker.suspendTimeNs = time::steadyNowNs() - c.minimisedNs;
    frame_->onResume();

    EXPECT_EQ(fw::util::engineSuspendCount(), engineBefore);
    EXPECT_EQ(fw::util::applicationSuspendCount(), applicationBefore);
    // The time is used up by the resume, so a later one cannot measure from it again.
    EXPECT_EQ(checker.suspendTimeNs, VersionChecker::kNoSuspendTime);
    EXPECT_EQ(checker.checkRequested, c.requested);
    EXPECT_EQ(checker.lightCheck, c.light);
}

constexpr int64_t kSecond = 1'000'000'000;

// A full check takes the long absence, patching enabled and no suppression together; lacking one
// of them, the request is a light check. A busy checker gets no request. The limit lies somewhere
// between 30 and 120 seconds, and the table does not pin it down.
INSTANTIATE_TEST_SUITE_P(Table, RootResume,
                         ::testing::Values(ResumeCase{30 * kSecond, true, false, false, false, true, true},
                                           ResumeCase{120 * kSecond, true, false, false, false, true, false},
                                           ResumeCase{120 * kSecond, false, false, false, false, true, true},
                                           ResumeCase{120 * kSecond, true, true, false, false, true, true},
                                           ResumeCase{30 * kSecond, true, false, true, false, false, false},
                                           // A check already asked for keeps its own kind.
                                           ResumeCase{30 * kSecond, true, false, false, true, true, false}));

TEST_F(RootUpdate, ResumeWithoutASuspendTimeAsksForNothing)
{
    VersionChecker& checker = *frame_->versionChecker_;
    frame_->onSuspend();
    // Cleared after onSuspend, so the resume has no start to measure from and must not treat the
    // absence as a long one.
    checker.suspendTimeNs = VersionChecker::kNoSuspendTime;
    frame_->onResume();
    EXPECT_FALSE(checker.checkRequested);
    EXPECT_FALSE(checker.lightCheck);
}

} // namespace
} // namespace dravel::fw::frame
