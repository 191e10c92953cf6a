// The game frame base's runner: one child made, initialised, updated until it
// yields an exit code, given its after-update hook on the next call,
// terminated and deleted; failures, allocation retries, the separate
// creation step and quitting the chain from the leaf.
#include "game/app/frame/FrameBase.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "game/app/frame/minigame/SubFrameMinigame.h"

namespace mirel::app::frame {
namespace {

using Log = std::vector<std::string>;

// Answers each step from its script; the last answer repeats. Records its
// calls in a shared log, prefixed with its name.
class ScriptedFrame : public FrameBase {
public:
    // Each list needs at least one answer, since next() reads the front without checking. The
    // defaults describe a child that initialises at once, keeps running on update answers of 0 and
    // terminates on the first request.
    struct Script {
        std::deque<std::int32_t> init{1};
        std::deque<std::int32_t> update{0};
        std::deque<std::int32_t> term{1};
    };
    ScriptedFrame(std::string name, Script script, Log& log)
        : name_(std::move(name)), script_(std::move(script)), log_(log)
    {
    }
    // This body runs before the base class destructor, so a frame logs its own deletion ahead of
    // that of a child deleted by the base.
    ~ScriptedFrame() override { log_.push_back(name_ + " deleted"); }

    std::int32_t onInitialize() override { return next("init", script_.init); }
    std::int32_t onUpdate(float) override { return next("update", script_.update); }
    std::int32_t onTerminate() override { return next("term", script_.term); }
    void onAfterUpdate(float) override { log_.push_back(name_ + " after"); }
    void onChildInitialized() override { log_.push_back(name_ + " child initialized"); }
    void onHidEventA(std::int32_t p1, std::int32_t p2, std::int32_t p3) override
    {
        log_.push_back(name_ + " hidA " + std::to_string(p1 + p2 + p3));
        // The base call is what hands the event on to the child. Logging comes first, so entries
        // read from parent to leaf.
        FrameBase::onHidEventA(p1, p2, p3);
    }

private:
    // Takes the list by reference so that popping advances the script itself. With {0, 3} the
    // calls give 0, 3, 3 and so on, because the last entry is never popped.
    std::int32_t next(const char* step, std::deque<std::int32_t>& answers)
    {
        const std::int32_t answer = answers.front();
        if (answers.size() > 1) {
            answers.pop_front();
        }
        log_.push_back(name_ + " " + step + " " + std::to_string(answer));
        return answer;
    }

    std::string name_;
    Script script_;
    // Held by reference and written to even in the destructor, so the log must outlive the frame.
    // The tests declare it before the owner for that reason.
    Log& log_;
};

// The owner of the runner under test: never run by a runner itself.
class Owner : public ScriptedFrame {
public:
    explicit Owner(Log& log) : ScriptedFrame("owner", {}, log) {}
};

// The script is captured by value, so each frame made starts from the full script, however far an
// earlier one got. The log is captured by reference and the name as a bare pointer, so both must
// outlive the factory.
FrameBase::ChildFactory scripted(const char* name, ScriptedFrame::Script script, Log& log)
{
    return [=, &log]() -> FrameBase* { return new ScriptedFrame(name, script, log); };
}

// Collects the result of each call up to and including the first non-zero one, which may be a
// negative failure. The limit on calls keeps a child that never ends from hanging the test.
std::vector<std::int32_t> runUntilDone(FrameBase& owner, const FrameBase::ChildFactory& make, int maxCalls = 20)
{
    std::vector<std::int32_t> results;
    for (int i = 0; i < maxCalls; ++i) {
        results.push_back(owner.runSubFrame(1.0f / 60, make));
        if (results.back() != 0) {
            break;
        }
    }
    return results;
}

TEST(GameRunner, AfterUpdateNextCall)
{
    Log log;
    Owner owner(log);
    const auto make = scripted("child", {{1}, {3}, {1}}, log);

    EXPECT_EQ(owner.runSubFrame(0.0f, make), 0);
    EXPECT_EQ(log, (Log{"child init 1", "owner child initialized", "child update 3"}))
        << "the hook does not run in the call whose update finished the child";
    // The exit code can already be read here, although the runner answered 0 because the
    // termination is still to come.
    EXPECT_EQ(owner.childResult(), 3);
    log.clear();

    EXPECT_EQ(owner.runSubFrame(0.0f, make), 1);
    EXPECT_EQ(log, (Log{"child after", "child term 1", "child deleted"}));
    EXPECT_EQ(owner.child(), nullptr);
    EXPECT_EQ(owner.childResult(), 3);
}

TEST(GameRunner, StepResultsFollowTheChildsAnswers)
{
    struct Case {
        const char* what;
        ScriptedFrame::Script script;
        std::vector<std::int32_t> results;
        std::int32_t childResult;
    };
    // In the first case call 1 gets init 0, call 2 gets init 1 and goes straight on to update 0,
    // call 3 gets update 3, call 4 gets term 0 and call 5 gets term 1. That makes four zeros and a
    // 1, with 3 kept as the child's result.
    const Case cases[] = {
        {"initialise and terminate wait once", {{0, 1}, {0, 3}, {0, 1}}, {0, 0, 0, 0, 1}, 3},
        {"termination asked again while it answers 0", {{1}, {2}, {0, 0, 1}}, {0, 0, 0, 1}, 2},
        {"a failed update ends the child without an exit code", {{1}, {-4}, {1}}, {0, 1}, 0},
        {"a failed initialisation is returned", {{-2}, {1}, {1}}, {-2}, 0},
        {"a failed termination is returned", {{1}, {5}, {-3}}, {0, -3}, 5},
    };
    for (const Case& c : cases) {
        Log log;
        Owner owner(log);
        EXPECT_EQ(runUntilDone(owner, scripted("child", c.script, log)), c.results) << c.what;
        EXPECT_EQ(owner.childResult(), c.childResult) << c.what;
        EXPECT_EQ(owner.child(), nullptr) << c.what << ": the child is gone after every ending";
        // Deletion has to be the last entry even after a failed initialisation, where the child is
        // never asked to terminate.
        EXPECT_EQ(log.back(), "child deleted") << c.what;
    }
}

TEST(GameRunner, FailedEndingsDeleteTheChildAndRestartTheRunner)
{
    Log log;
    Owner owner(log);
    dravel::test::CapturingSink sink;
    EXPECT_EQ(runUntilDone(owner, scripted("child", {{1}, {1}, {-3}}, log)), (std::vector<std::int32_t>{0, -3}));
    EXPECT_TRUE(sink.contains("child termination failed (-3)")) << "a child that cannot end is logged, not kept";

    // Back at the start: the next call makes a fresh child.
    log.clear();
    // A factory with another name shows that a new child is really made. Its log has no term
    // entry, because a failed initialisation leads straight to deletion.
    EXPECT_EQ(owner.runSubFrame(0.0f, scripted("next", {{-7}, {1}, {1}}, log)), -7);
    EXPECT_EQ(log, (Log{"next init -7", "next deleted"}));
    log.clear();
    EXPECT_EQ(owner.runSubFrame(0.0f, scripted("again", {{1}, {0}, {1}}, log)), 0);
    EXPECT_EQ(log.front(), "again init 1");
}

TEST(GameRunner, AllocationFailureIsRetried)
{
    Log log;
    Owner owner(log);
    // Two refusals give the first two zeros. The third call makes the child, initialises it and
    // gets update 4, still answering 0, and the fourth terminates it and answers 1.
    int refusals = 2;
    const FrameBase::ChildFactory make = [&]() -> FrameBase* {
        if (refusals > 0) {
            --refusals;
            return nullptr;
        }
        return new ScriptedFrame("child", {{1}, {4}, {1}}, log);
    };
    EXPECT_EQ(runUntilDone(owner, make), (std::vector<std::int32_t>{0, 0, 0, 1}));
    EXPECT_EQ(owner.childResult(), 4);
}

TEST(GameRunner, CreateAndInitializeRunsOnlyTheCreation)
{
    Log log;
    Owner owner(log);
    const auto make = scripted("child", {{0, 1}, {6}, {1}}, log);
    EXPECT_EQ(owner.createAndInitialize(make), 0);
    EXPECT_EQ(owner.createAndInitialize(make), 1);
    EXPECT_EQ(owner.createAndInitialize(make), 1) << "an initialised child is not made again";
    // Three calls leave only two init entries, so the third answered 1 without asking the child
    // again. The owner's hook ran once, and no update was made.
    EXPECT_EQ(log, (Log{"child init 0", "child init 1", "owner child initialized"}));
    log.clear();
    EXPECT_EQ(runUntilDone(owner, make), (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(log.front(), "child update 6") << "the runner goes on with the update";

    // The earlier child has ended by now, so this factory is used. The failure code comes back
    // unchanged and the child is deleted at once.
    EXPECT_EQ(owner.createAndInitialize(scripted("bad", {{-9}, {1}, {1}}, log)), -9);
    EXPECT_EQ(owner.child(), nullptr);
}

TEST(GameRunner, PlaceholderMinigameEndsInTwoCalls)
{
    Log log;
    Owner owner(log);
    EXPECT_EQ(owner.runSubFrame<minigame::SubFrameMinigame>(0.0f), 0);
    EXPECT_NE(owner.child(), nullptr);
    EXPECT_EQ(owner.runSubFrame<minigame::SubFrameMinigame>(0.0f), 1);
    EXPECT_EQ(owner.childResult(), 1);
    EXPECT_EQ(owner.child(), nullptr);
}

// Root -> scene -> scene's child: the scene runs its own child from its update.
class Scene : public ScriptedFrame {
public:
    // The base class keeps its log reference private, so the scene holds a second one for the
    // leaf's factory.
    explicit Scene(Log& log) : ScriptedFrame("scene", {{1}, {0}, {1}}, log), log_(log) {}
    // Replaces the scripted update, so the {0} in the scene's script is never read. The result of
    // running the leaf becomes the scene's own update answer, which is how an ending in the leaf
    // reaches the runner above.
    std::int32_t onUpdate(float dt) override { return runSubFrame(dt, scripted("leaf", {{1}, {0}, {1}}, log_)); }

private:
    Log& log_;
};

TEST(GameRunner, QuitTearsDownLeafFirst)
{
    Log log;
    Owner root(log);
    const FrameBase::ChildFactory make = [&]() -> FrameBase* { return new Scene(log); };
    // One call on the root is enough to build the whole chain, as the scene's first update follows
    // its initialisation in the same call and creates the leaf.
    EXPECT_EQ(root.runSubFrame(0.0f, make), 0);
    ASSERT_NE(root.child(), nullptr);
    ASSERT_NE(root.child()->child(), nullptr);

    root.requestQuit();
    std::vector<std::int32_t> results = runUntilDone(root, make);
    EXPECT_EQ(results.back(), FrameBase::kRunQuit);
    // Two further calls show that the answer after the quit is a lasting state and not given just
    // once.
    results.push_back(root.runSubFrame(0.0f, make));
    results.push_back(root.runSubFrame(0.0f, make));
    // Only the last three results are compared, so the number of calls the teardown takes is left
    // open. The two results added above and at least one from the loop keep end() - 3 in range.
    EXPECT_EQ(std::vector<std::int32_t>(results.end() - 3, results.end()),
              (std::vector<std::int32_t>{FrameBase::kRunQuit, FrameBase::kRunAfterQuit, FrameBase::kRunAfterQuit}));

    Log endings;
    // Keeps only terminations and deletions, dropping the update and hook entries whose number
    // depends on how many calls the quit took.
    for (const std::string& line : log) {
        if (line.find("term") != std::string::npos || line.find("deleted") != std::string::npos) {
            endings.push_back(line);
        }
    }
    EXPECT_EQ(endings, (Log{"leaf term 1", "leaf deleted", "scene term 1", "scene deleted"}));
    EXPECT_EQ(root.child(), nullptr);
}

TEST(GameRunner, AFrameDeletedMidRunTakesItsChildAlong)
{
    Log log;
    {
        Owner owner(log);
        owner.runSubFrame(0.0f, scripted("child", {{1}, {0}, {1}}, log));
        ASSERT_NE(owner.child(), nullptr);
        log.clear();
    }
    // The child is deleted without a term entry, so destroying the owner skips the orderly
    // termination. The owner comes first because its own destructor body runs before the base's.
    EXPECT_EQ(log, (Log{"owner deleted", "child deleted"}));
}

TEST(GameRunner, BaseDefaultsAndEventForwarding)
{
    Log log;
    Owner root(log);
    const FrameBase::ChildFactory make = [&]() -> FrameBase* { return new Scene(log); };
    root.runSubFrame(0.0f, make);
    log.clear();

    root.onHidEventA(1, 2, 3);
    EXPECT_EQ(log, (Log{"owner hidA 6", "scene hidA 6", "leaf hidA 6"})) << "each frame passes it to its child";
    log.clear();
    // ScriptedFrame does not override this event, so no frame in the chain writes an entry for it.
    root.onHidEventB(1, 2, 3);
    EXPECT_TRUE(log.empty());

    // The scene and leaf are still in place, so these answers are those of a frame with a running
    // child.
    FrameBase& base = root;
    const std::int32_t xs[] = {1, 2};
    const std::int32_t ys[] = {3, 4};
    EXPECT_EQ(base.asStoryFrame(), nullptr);
    EXPECT_FALSE(base.onTouchBegin(xs, ys, 2, 4));
    EXPECT_FALSE(base.onTouchEnd(xs, ys, 2, 4));
    EXPECT_FALSE(base.onAltTouchBegin(xs, ys, 2, 4));
    EXPECT_FALSE(base.onAltTouchEnd(xs, ys, 2, 4));
    EXPECT_FALSE(base.onTouchMove(xs, ys, 2));
    EXPECT_FALSE(base.onTouchCancel(xs, ys, 2));
    EXPECT_FALSE(base.onPointerMove(1, 2, 0));
    EXPECT_FALSE(base.onWheel(1.0f));
    EXPECT_FALSE(base.onSignalA());
    EXPECT_FALSE(base.onSignalB());
    EXPECT_EQ(base.onResizeBegin(1920, 1080, 0, 0), 1);
    EXPECT_EQ(base.onResizeEnd(1920, 1080, 0, 0), 1);
}

} // namespace
} // namespace mirel::app::frame
