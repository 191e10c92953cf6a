// The sub-frame runner's protocol and the chain's input dispatch.
#include "dravel/fw/frame/FrameBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingSubFrame.h"

namespace dravel::fw::frame {
namespace {

using testing::Log;
using testing::RecordingSubFrame;

// Drives a parent's runSubFrame call by call with scripted children, and checks the order of a
// child's life from init to deletion and how input walks down the child_ links. The runner answers
// 0 while the child goes on and a non-zero result once it is over. Child calls are recorded in log
// and the parent's own hooks in hostLog, so each side can be checked alone.
struct FrameChain : ::testing::Test {
    Log log;
    Log hostLog;
    RecordingSubFrame parent{hostLog};
    // Dangles once the runner has deleted the child, so use it only while the run is going on.
    RecordingSubFrame* child = nullptr;
    std::function<void(RecordingSubFrame&)> configure = [](RecordingSubFrame&) {};

    FrameBase::SubFrameCreator creator()
    {
        return [this]() -> FrameBase* {
            child = new RecordingSubFrame(log);
            configure(*child);
            return child;
        };
    }

    // Runs the runner until it returns non-zero; at most `limit` calls.
    int runToEnd(int limit = 20)
    {
        const auto make = creator();
        for (int i = 0; i < limit; ++i) {
            if (const int result = parent.runSubFrame(make, 0.016); result != 0) {
                return result;
            }
        }
        // Zero here means the limit ran out with the child still unfinished.
        return 0;
    }

    long count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
};

TEST_F(FrameChain, ChildInitFails)
{
    // Zero from init means "ask again"; the negative result ends the run at once, so the child is
    // deleted without start, leave or terminate.
    configure = [](RecordingSubFrame& f) { f.initResults = {0, -7}; };
    EXPECT_EQ(runToEnd(), -7);
    EXPECT_EQ(log, (Log{"init", "init", "deleted"}));
    EXPECT_EQ(parent.child(), nullptr);
    EXPECT_EQ(parent.runState_, 0);
    EXPECT_EQ(parent.createState_, 0);
    EXPECT_TRUE(hostLog.empty()); // no child-started hook
}

TEST_F(FrameChain, RunsTheWholeProtocolAndReturnsTheExitCode)
{
    // Zero repeats a phase: {0, 0, 42} gives three updates and {0, 1} two leaves. The 42 is held
    // through both closing phases.
    configure = [](RecordingSubFrame& f) {
        f.updateResults = {0, 0, 42};
        f.leaveResults = {0, 1};
        f.terminateResults = {0, 1};
    };
    EXPECT_EQ(runToEnd(), 42);
    EXPECT_EQ(log, (Log{"init", "start", "update(0.016)", "update(0.016)", "update(0.016)", "ended", "leave(0.016)",
                        "leave(0.016)", "terminate", "terminate", "deleted"}));
    EXPECT_EQ(hostLog, Log{"childStarted"});
    EXPECT_EQ(parent.child(), nullptr);
    EXPECT_EQ(parent.runState_, 0);
    EXPECT_EQ(parent.exitCode_, 0);
}

TEST_F(FrameChain, ExitRequestEndsWithTheStoredCodeWithoutUpdating)
{
    const auto make = creator();
    ASSERT_EQ(parent.runSubFrame(make, 0.0), 0); // created, started, updated once
    ASSERT_TRUE(child->started_);
    // The code is stored on the parent, the request on the child.
    parent.exitCode_ = 9;
    child->exitRequested_ = true;
    int result = 0;
    for (int i = 0; i < 5 && result == 0; ++i) {
        result = parent.runSubFrame(make, 0.0);
    }
    EXPECT_EQ(result, 9);
    // The one update comes from the first call, so a pending exit request is seen before another
    // update.
    EXPECT_EQ(count("update(0)"), 1);
}

TEST_F(FrameChain, InputStopsAtTheFirstFrameThatHandlesIt)
{
    Log innerLog;
    auto* first = new RecordingSubFrame(log);
    auto* second = new RecordingSubFrame(innerLog);
    parent.child_ = first;
    first->child_ = second;

    auto deliverKey = [](FrameBase& f, bool& handled) { f.onKeyDown(1, 2, handled); };
    EXPECT_FALSE(dispatchInput(parent, deliverKey));
    EXPECT_EQ(innerLog, Log{"key(1,2)"});

    first->handlesKeys = true;
    EXPECT_TRUE(dispatchInput(parent, deliverKey));
    EXPECT_EQ(innerLog.size(), 1u);

    // The default pad-hold request answers true and lets the walk go on.
    bool answer = false;
    int visited = 0;
    EXPECT_FALSE(dispatchInput(parent, [&](FrameBase& f, bool& handled) {
        ++visited;
        f.onPadHoldChangeRequest(0, 0, &answer, handled);
    }));
    EXPECT_TRUE(answer);
    // Two visits in a chain of three: the walk begins below the parent passed in.
    EXPECT_EQ(visited, 2);

    // A frame deletes the child it links to, so a link left here would make the parent delete
    // first again.
    parent.child_ = nullptr;
    delete first; // and the second below it, while innerLog lives
}

} // namespace
} // namespace dravel::fw::frame
