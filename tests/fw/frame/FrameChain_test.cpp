// The child-frame protocol, chain dispatch and the root's exit handling.
#include "dravel/fw/frame/FrameBase.h"
#include "dravel/fw/frame/MainFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dravel::fw::frame {
namespace {

// A child that records every call and answers from scripted results.
class ScriptedFrame : public FrameBase {
public:
    explicit ScriptedFrame(std::vector<std::string>& log) : log_(log) {}
    ~ScriptedFrame() override { log_.push_back("deleted"); }

    int onInitialize() override { return next("init", initResults); }
    void onStart() override { log_.push_back("start"); }
    int pollLeave(float) override { return next("leave", leaveResults); }
    int onUpdate(float) override { return next("update", updateResults); }
    void onUpdateEnded() override { log_.push_back("ended"); }
    int onTerminate() override { return next("terminate", terminateResults); }
    void onKeyDown(int, int, bool& handled) override
    {
        log_.push_back("key");
        handled = handlesKeys;
    }

    std::vector<int> initResults{1};
    std::vector<int> updateResults{0};
    std::vector<int> leaveResults{1};
    std::vector<int> terminateResults{1};
    bool handlesKeys = false;

private:
    int next(const char* name, std::vector<int>& results)
    {
        log_.push_back(name);
        const int result = results.front();
        if (results.size() > 1) {
            results.erase(results.begin());
        }
        return result;
    }

    std::vector<std::string>& log_;
};

class Parent : public FrameBase {
public:
    int onInitialize() override { return 1; }
    int onUpdate(float) override { return 0; }
    int onTerminate() override { return 1; }
    ~Parent() override { delete child_; }
    void onChildStarted() override { ++childStarts; }
    int childStarts = 0;
};

struct FrameChain : ::testing::Test {
    std::vector<std::string> log;
    Parent parent;
    ScriptedFrame* child = nullptr;

    FrameBase::ChildFactory factory()
    {
        return [this]() -> FrameBase* {
            child = new ScriptedFrame(log);
            configure(*child);
            return child;
        };
    }
    std::function<void(ScriptedFrame&)> configure = [](ScriptedFrame&) {};

    // Runs the runner until it returns non-zero; at most `limit` calls.
    int runToEnd(int limit = 20)
    {
        const auto make = factory();
        for (int i = 0; i < limit; ++i) {
            if (const int result = parent.runChild(make, 0.016f); result != 0) {
                return result;
            }
        }
        return 0;
    }
};

TEST_F(FrameChain, ChildInitFails)
{
    configure = [](ScriptedFrame& f) { f.initResults = {0, -7}; };
    EXPECT_EQ(runToEnd(), -7);
    EXPECT_EQ(log, (std::vector<std::string>{"init", "init", "deleted"}));
    EXPECT_EQ(parent.child(), nullptr);
    EXPECT_EQ(parent.runState_, 0);
    EXPECT_EQ(parent.childStarts, 0);
}

TEST_F(FrameChain, RunsTheWholeProtocolAndReturnsTheExitCode)
{
    configure = [](ScriptedFrame& f) {
        f.updateResults = {0, 0, 42};
        f.leaveResults = {0, 1};
        f.terminateResults = {0, 1};
    };
    EXPECT_EQ(runToEnd(), 42);
    EXPECT_EQ(log, (std::vector<std::string>{"init", "start", "update", "update", "update", "ended", "leave",
                                             "leave", "terminate", "terminate", "deleted"}));
    EXPECT_EQ(parent.childStarts, 1);
    EXPECT_EQ(parent.child(), nullptr);
    EXPECT_EQ(parent.runState_, 0);
}

TEST_F(FrameChain, ExitRequestEndsWithTheStoredCodeWithoutUpdating)
{
    const auto make = factory();
    ASSERT_EQ(parent.runChild(make, 0.0f), 0); // created and started
    ASSERT_TRUE(child->started_);
    parent.exitCode_ = 9;
    child->exitRequested_ = true;
    int result = 0;
    for (int i = 0; i < 5 && result == 0; ++i) {
        result = parent.runChild(make, 0.0f);
    }
    EXPECT_EQ(result, 9);
    EXPECT_EQ(std::count(log.begin(), log.end(), "update"), 0);
}

TEST_F(FrameChain, PausedParentSkipsTheChildUpdate)
{
    const auto make = factory();
    parent.runChild(make, 0.0f);
    parent.paused_ = true;
    parent.runChild(make, 0.0f);
    parent.runChild(make, 0.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "update"), 0);
    parent.paused_ = false;
    parent.runChild(make, 0.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "update"), 1);
}

TEST_F(FrameChain, FailedTerminationStillDeletesTheChild)
{
    configure = [](ScriptedFrame& f) {
        f.updateResults = {3};
        f.terminateResults = {-5};
    };
    EXPECT_EQ(runToEnd(), -5);
    EXPECT_EQ(log.back(), "deleted");
    EXPECT_EQ(parent.child(), nullptr);
}

TEST_F(FrameChain, InputStopsAtTheFirstFrameThatHandlesIt)
{
    std::vector<std::string> innerLog;
    auto* first = new ScriptedFrame(log);
    auto* second = new ScriptedFrame(innerLog);
    parent.child_ = first;
    first->child_ = second;

    auto deliverKey = [](FrameBase& f, bool& handled) { f.onKeyDown(1, 2, handled); };
    EXPECT_FALSE(dispatchInput(parent, deliverKey));
    EXPECT_EQ(innerLog, std::vector<std::string>{"key"});

    first->handlesKeys = true;
    EXPECT_TRUE(dispatchInput(parent, deliverKey));
    EXPECT_EQ(innerLog.size(), 1u);

    // The default input hook 2 answers true and lets the walk go on.
    bool answer = false;
    int visited = 0;
    EXPECT_FALSE(dispatchInput(parent, [&](FrameBase& f, bool& handled) {
        ++visited;
        f.onInputEvent2(0, 0, &answer, handled);
    }));
    EXPECT_TRUE(answer);
    EXPECT_EQ(visited, 2);

    parent.child_ = nullptr;
    delete second;
    delete first;
}

// The root's exit request (window close) terminates the hosted frame and
// then ends the loop with 1.
TEST_F(FrameChain, RootExitRequestTerminatesTheChildThenEnds)
{
    MainFrame root(nullptr);
    root.setApplicationFactory(factory());
    ASSERT_EQ(root.onInitialize(), 1);
    EXPECT_EQ(root.onUpdate(0.016f), 0);
    ASSERT_NE(root.child(), nullptr);

    root.exitRequested_ = true;
    int result = 0;
    int calls = 0;
    while (result == 0 && calls < 10) {
        result = root.onUpdate(0.016f);
        ++calls;
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(root.child(), nullptr);
    EXPECT_EQ(log.back(), "deleted");
    EXPECT_EQ(root.onTerminate(), 1);
}

TEST_F(FrameChain, RootEndsWhenTheHostedFrameQuits)
{
    configure = [](ScriptedFrame& f) { f.updateResults = {0, 4}; };
    MainFrame root(nullptr);
    root.setApplicationFactory(factory());
    root.onInitialize();
    int result = 0;
    for (int i = 0; i < 10 && result == 0; ++i) {
        result = root.onUpdate(0.016f);
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(root.child(), nullptr);
}

} // namespace
} // namespace dravel::fw::frame
