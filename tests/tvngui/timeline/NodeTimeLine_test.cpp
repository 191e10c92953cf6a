/*
 * Checks how a timeline moves through its labelled ranges and what it tells its listeners. Played
 * loads and prepares a timeline, which starts the first range; tests then pick ranges with play(),
 * step time with advance() and compare the times with the recorded events. Reaching a Stop takes
 * two advances: the first holds time at the end and sets the ended flag, the next sends the end
 * call and stops playing. Times follow from 30 frames per second, so frame 30 is 1 s.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "TimeLineTestSupport.h"
#include "../../../tvngui/src/timeline/AnimationTrack.h"

namespace {

using dravel::test::kAlphaType;
using dravel::test::kLabelType;
using dravel::test::LoadedTimeLine;
using dravel::test::qid;
using dravel::test::RecordingBehavior;
using dravel::test::RecordingNode;
using dravel::test::xmlAlpha;
using dravel::test::xmlLabel;
using dravel::test::xmlList;
using dravel::test::xmlTimeLine;
using ::testing::FloatEq;
using ::testing::Pointwise;

// A prepared timeline of one label list (and optionally more lists) with a
// recording behaviour listening.
struct Played {
    // Member order matters: loaded is built with the address of node, and timeLine refers into
    // loaded. Destruction runs in reverse, so the node and the listener outlive the timeline that
    // points to them.
    RecordingNode node;
    RecordingBehavior behavior;
    LoadedTimeLine loaded;
    tvn::gui::NodeTimeLine& timeLine = loaded.timeLine;

    explicit Played(const std::vector<std::string>& labels, const std::vector<std::string>& lists = {})
        : loaded(withLabels(labels, lists), &node)
    {
        // Listening starts before prepare(), so an event sent while preparing would be recorded as
        // well.
        timeLine.addListener(&behavior);
        timeLine.prepare();
    }

    // Static because it runs in the initializer list, before any member exists. The label list
    // goes in front of the other lists.
    static std::string withLabels(const std::vector<std::string>& labels, std::vector<std::string> lists)
    {
        lists.insert(lists.begin(), xmlList(kLabelType, labels));
        return xmlTimeLine(lists);
    }

    // The time after each of `steps` advances by dt.
    std::vector<float> advance(int steps, float dt)
    {
        // Calls continue from where the last one left the timeline, so a test can split one run
        // into several checks.
        std::vector<float> times;
        for (int i = 0; i < steps; ++i) {
            timeLine.advance(dt);
            times.push_back(timeLine.getTime());
        }
        return times;
    }
};

TEST(Timeline, StopRangeEndsOnce)
{
    Played p({xmlLabel(0, "Play", "in"), xmlLabel(30, "Stop", "in_end")});
    ASSERT_TRUE(p.timeLine.isPlaying());
    EXPECT_EQ(p.timeLine.getCurrentLabel(), qid("in"));
    EXPECT_FALSE(p.timeLine.isLooping());

    EXPECT_THAT(p.advance(2, 0.4f), Pointwise(FloatEq(), std::vector<float>{0.4f, 0.8f}));
    EXPECT_FALSE(p.timeLine.isEnded());
    // 0.8 + 0.4 would be 1.2 s, but time is held at the Stop. The range still counts as playing,
    // which leaves one frame to show the final keys before the end call.
    EXPECT_THAT(p.advance(1, 0.4f), Pointwise(FloatEq(), std::vector<float>{1.0f}));
    EXPECT_TRUE(p.timeLine.isEnded());
    EXPECT_TRUE(p.timeLine.isPlaying());
    EXPECT_TRUE(p.behavior.events.empty());

    p.advance(1, 0.4f);
    EXPECT_FALSE(p.timeLine.isPlaying());
    EXPECT_FALSE(p.timeLine.isEnded());
    // Further advances neither move the time nor repeat the end call.
    p.advance(3, 0.4f);
    EXPECT_EQ(p.behavior.events, (std::vector<std::string>{"end in"}));
    EXPECT_EQ(p.timeLine.getTime(), 1.0f);
}

TEST(Timeline, JumpLoopsWithoutEnd)
{
    Played p({xmlLabel(0, "Play", "intro"), xmlLabel(15, "Play", "loop"), xmlLabel(30, "Jump", "loop_end", "loop"),
              xmlLabel(45, "Stop", "after")});
    ASSERT_TRUE(p.timeLine.play(qid("loop")));
    EXPECT_TRUE(p.timeLine.isLooping());
    EXPECT_EQ(p.timeLine.getTime(), 0.5f);
    // From 0.9 the next step would reach 1.1 s, past the Jump at 1 s, so time goes back to exactly
    // 0.5 s; the extra 0.1 s is not carried into the new pass.
    EXPECT_THAT(p.advance(6, 0.2f), Pointwise(FloatEq(), std::vector<float>{0.7f, 0.9f, 0.5f, 0.7f, 0.9f, 0.5f}));
    // A jump resets the previous time to 0 instead of leaving it at 0.9.
    EXPECT_EQ(p.timeLine.getPreviousTime(), 0.0f);
    EXPECT_TRUE(p.timeLine.isPlaying());
    EXPECT_FALSE(p.timeLine.isEnded());
    EXPECT_TRUE(p.behavior.events.empty());
    // Stopping by hand does send the end call, named after the label that was played, not after
    // the Jump that closes the range.
    p.timeLine.stop();
    EXPECT_EQ(p.behavior.events, (std::vector<std::string>{"end loop"}));
}

// Triggers fire in (previous time, time] from the range's label on, so one on
// the range's first frame is not sent by the first advance.
TEST(Timeline, TriggersFireOnceInTheOpenClosedInterval)
{
    Played p({xmlLabel(0, "Trigger", "before"), xmlLabel(6, "Play", "a"), xmlLabel(6, "Trigger", "at_start"),
              xmlLabel(12, "Trigger", "t1"), xmlLabel(15, "Trigger", "t2"), xmlLabel(30, "Stop", "a_end"),
              xmlLabel(30, "Trigger", "at_end")});
    ASSERT_TRUE(p.timeLine.play(qid("a")));
    // Time goes from 0.2 to 0.4 s: "at_start" sits at 0.2, the open end, and is left out, while
    // "t1" sits at 0.4, the closed end, and fires.
    p.advance(1, 0.2f);
    EXPECT_EQ(p.behavior.events, (std::vector<std::string>{"trigger t1"}));
    p.advance(1, 0.2f);
    // These steps reach 0.8 s, then 1 s, then send the end call. "at_end" is listed after the Stop
    // but shares its time, so it still fires, and before the end.
    p.advance(3, 0.2f);
    EXPECT_EQ(p.behavior.events, (std::vector<std::string>{"trigger t1", "trigger t2", "trigger at_end", "end a"}));
}

TEST(Timeline, PlayFindsTheFirstLabelOrChangesNothing)
{
    Played p({xmlLabel(0, "Play", "a"), xmlLabel(15, "Play", "b"), xmlLabel(20, "Stop", "b_end"),
              xmlLabel(25, "Play", "b"), xmlLabel(30, "Stop", "end")});
    EXPECT_EQ(p.timeLine.getCurrentLabel(), qid("a"));
    ASSERT_TRUE(p.timeLine.play(qid("b")));
    EXPECT_EQ(p.timeLine.getTime(), 0.5f);
    // Moves off the label's own time, so the failed play() below can be seen to leave even the
    // position alone.
    p.advance(1, 0.1f);

    EXPECT_FALSE(p.timeLine.play(qid("nope")));
    EXPECT_EQ(p.timeLine.getCurrentLabel(), qid("b"));
    EXPECT_TRUE(p.timeLine.isPlaying());
    EXPECT_FLOAT_EQ(p.timeLine.getTime(), 0.6f);
    EXPECT_EQ(p.timeLine.findLabel(qid("nope")), nullptr);
    ASSERT_NE(p.timeLine.findLabel(qid("b")), nullptr);
    EXPECT_EQ(p.timeLine.findLabel(qid("b"))->time, 0.5f);

    // Playing another range sends no end for the one it replaces.
    ASSERT_TRUE(p.timeLine.play(qid("a")));
    EXPECT_TRUE(p.behavior.events.empty());
}

// A range starting at a "Stop", or a label with no end, plays one frame.
TEST(Timeline, LabelsWithoutEndPlayOneFrame)
{
    dravel::test::CapturingSink sink;
    Played p({xmlLabel(0, "Play", "a"), xmlLabel(30, "Stop", "a_end"), xmlLabel(40, "Play", "open"),
              xmlLabel(45, "Trigger", "open_t")});
    EXPECT_EQ(sink.texts().size(), 2u);
    EXPECT_TRUE(sink.contains("未解決： 終了ラベルのないデータ"));

    for (const char* label : {"a_end", "open"}) {
        ASSERT_TRUE(p.timeLine.play(qid(label)));
        const float start = p.timeLine.getTime();
        // The start label acts as its own end: the first advance leaves time in place and raises
        // the ended flag, whatever the step, and the second sends the end call.
        p.advance(1, 0.5f);
        EXPECT_EQ(p.timeLine.getTime(), start);
        EXPECT_TRUE(p.timeLine.isEnded());
        p.advance(1, 0.5f);
        EXPECT_FALSE(p.timeLine.isPlaying());
    }
    EXPECT_EQ(p.behavior.events, (std::vector<std::string>{"end a_end", "end open"}));
}

TEST(Timeline, JumpToAMissingLabelHoldsAtTheEnd)
{
    Played p({xmlLabel(0, "Play", "a"), xmlLabel(30, "Jump", "a_end", "missing")});
    // Looping is reported because the range closes with a Jump, even though its target cannot be
    // found. A looping range can therefore still end, here on the third advance.
    EXPECT_TRUE(p.timeLine.isLooping());
    EXPECT_THAT(p.advance(3, 0.6f), Pointwise(FloatEq(), std::vector<float>{0.6f, 1.0f, 1.0f}));
    EXPECT_EQ(p.behavior.events, (std::vector<std::string>{"end a"}));
}

TEST(Timeline, PauseSpeedAndListeners)
{
    Played p({xmlLabel(0, "Play", "a"), xmlLabel(60, "Stop", "a_end")});
    p.timeLine.setPaused(true);
    EXPECT_THAT(p.advance(2, 0.5f), Pointwise(FloatEq(), std::vector<float>{0.0f, 0.0f}));
    // Playing a range does not lift the pause; only setPaused(false) does.
    ASSERT_TRUE(p.timeLine.play(qid("a")));
    EXPECT_TRUE(p.timeLine.isPaused());
    p.timeLine.setPaused(false);
    p.timeLine.setSpeed(2.0f);
    EXPECT_THAT(p.advance(2, 0.25f), Pointwise(FloatEq(), std::vector<float>{0.5f, 1.0f}));

    // One registration per listener; a removed one hears nothing.
    RecordingBehavior other;
    // Already registered by Played, so this must add nothing; a second entry would record "end a"
    // twice for one stop.
    p.timeLine.addListener(&p.behavior);
    p.timeLine.addListener(&other);
    p.timeLine.stop();
    // Nothing is playing any more, so a second stop sends no event.
    p.timeLine.stop();
    p.timeLine.removeListener(&p.behavior);
    ASSERT_TRUE(p.timeLine.play(qid("a")));
    p.timeLine.stop();
    EXPECT_EQ(p.behavior.events, (std::vector<std::string>{"end a"}));
    EXPECT_EQ(other.events, (std::vector<std::string>{"end a", "end a"}));
}

// Tracks follow their clock: another timeline's time, and only while it plays.
TEST(Timeline, TracksApplyAtTheClocksTime)
{
    Played clock({xmlLabel(0, "Play", "a"), xmlLabel(30, "Stop", "a_end")});
    RecordingNode node;
    LoadedTimeLine follower(xmlTimeLine({xmlList(kAlphaType, {xmlAlpha(0, 0.0f), xmlAlpha(30, 1.0f)})}), &node,
                            &clock.timeLine);
    // Alpha runs from 0 to 1 over 1 s, so the clock's 0.25 s gives 0.25. The follower is never
    // advanced itself, and the single recorded call shows that its second applyStart(), after the
    // clock has stopped, does nothing.
    clock.timeLine.advance(0.25f);
    follower.timeLine.applyStart();
    clock.timeLine.stop();
    follower.timeLine.applyStart();
    EXPECT_EQ(node.calls, (std::vector<std::string>{"alpha 0.25"}));

    // With no clock nothing is applied.
    RecordingNode alone;
    LoadedTimeLine unclocked(xmlTimeLine({xmlList(kAlphaType, {xmlAlpha(0, 0.5f)})}), &alone, nullptr);
    unclocked.timeLine.applyStart();
    unclocked.timeLine.applyCurrent();
    EXPECT_TRUE(alone.calls.empty());
}

} // namespace
