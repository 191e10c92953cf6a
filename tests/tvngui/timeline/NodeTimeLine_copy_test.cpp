/*
 * Checks that a timeline made by cloneFrom, and a label track passed to setLabelTrack, stand apart
 * from their source. Each test loads a small XML timeline, prepares it and brings it to a known
 * state, then copies it and drives the copy. prepare() starts the first range of a loaded
 * timeline; the clones are never prepared, so whatever they can play came over in the copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
using tvn::gui::NodeTimeLine;

// At 60 frames per second the first range runs from 0 to 30/60 = 0.5 s, and the second loops
// between 40/60, about 0.667 s, and 60/60 = 1 s.
std::string labelsAndAlpha(const char* first, const char* second)
{
    return xmlTimeLine({xmlList(kLabelType, {xmlLabel(0, "Play", first), xmlLabel(30, "Stop", "end"),
                                             xmlLabel(40, "Play", second), xmlLabel(60, "Jump", "back", second)}),
                        xmlList(kAlphaType, {xmlAlpha(0, 0.0f), xmlAlpha(30, 1.0f)})},
                       "60");
}

TEST(TimelineCopy, CloneKeepsPositionButNotPlayback)
{
    RecordingNode node;
    LoadedTimeLine source(labelsAndAlpha("in", "loop"), &node);
    source.timeLine.prepare();
    source.timeLine.setSpeed(3.0f);
    // Speed 3 turns 0.1 s into 0.3 s, short of the Stop at 0.5 s, so the source is copied in
    // mid-range.
    source.timeLine.advance(0.1f);
    ASSERT_FLOAT_EQ(source.timeLine.getTime(), 0.3f);

    RecordingNode other;
    std::unique_ptr<NodeTimeLine> copy = source.timeLine.cloneFrom(&other, nullptr);
    EXPECT_EQ(copy->getNode(), &other);
    EXPECT_EQ(copy->getCurrentLabel(), qid("in"));
    EXPECT_EQ(copy->getFps(), 60.0f);
    EXPECT_FLOAT_EQ(copy->getTime(), 0.3f);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_FALSE(copy->isEnded());
    ASSERT_EQ(copy->getTrackCount(), 1);
    EXPECT_TRUE(copy->getTrack(0)->equals(*source.timeLine.getTrack(0)));
    EXPECT_EQ(copy->getTrack(0)->getOwner(), copy.get());

    // The copy plays on its own, at speed 1, with its end labels linked.
    NodeTimeLine* self = copy.get();
    std::unique_ptr<NodeTimeLine> clocked = copy->cloneFrom(&other, self);
    ASSERT_TRUE(clocked->play(qid("loop")));
    EXPECT_TRUE(clocked->isLooping());
    clocked->advance(0.2f);
    EXPECT_FLOAT_EQ(clocked->getTime(), 40.0f / 60.0f + 0.2f);
    // The last step reached about 0.867 s; this one would reach 1.067 s, past the Jump at 1 s, so
    // time returns to the label and the overshoot is dropped.
    clocked->advance(0.2f);
    EXPECT_FLOAT_EQ(clocked->getTime(), 40.0f / 60.0f);
    EXPECT_FLOAT_EQ(source.timeLine.getTime(), 0.3f);
}

TEST(TimelineCopy, CloneCarriesTheEndedFlag)
{
    RecordingNode node;
    RecordingBehavior behavior;
    LoadedTimeLine source(labelsAndAlpha("in", "loop"), &node);
    source.timeLine.prepare();
    source.timeLine.advance(1.0f);
    ASSERT_TRUE(source.timeLine.isEnded());
    std::unique_ptr<NodeTimeLine> copy = source.timeLine.cloneFrom(&node, nullptr);
    // Registered only after the copy is made, so an event recorded here could come only from the
    // clone.
    copy->addListener(&behavior);
    EXPECT_TRUE(copy->isEnded());
    // It has no range to end: the next advance just clears the flag.
    copy->advance(0.1f);
    EXPECT_FALSE(copy->isEnded());
    EXPECT_TRUE(behavior.events.empty());
}

TEST(TimelineCopy, SetLabelTrackTakesACopy)
{
    RecordingNode node;
    RecordingBehavior behavior;
    LoadedTimeLine target(labelsAndAlpha("a", "b"), &node);
    target.timeLine.addListener(&behavior);
    target.timeLine.prepare();
    ASSERT_TRUE(target.timeLine.isPlaying());

    // Its own track: nothing happens.
    target.timeLine.setLabelTrack(target.timeLine.getLabelTrack());
    EXPECT_TRUE(target.timeLine.isPlaying());

    {
        LoadedTimeLine source(labelsAndAlpha("x", "y"), &node);
        source.timeLine.prepare();
        // The source is destroyed at the end of this block, so play() below works only if the
        // labels and their links were copied rather than pointed to.
        target.timeLine.setLabelTrack(source.timeLine.getLabelTrack());
    }
    // The range of the old track is dropped without an end call.
    EXPECT_FALSE(target.timeLine.isPlaying());
    EXPECT_EQ(target.timeLine.findLabel(qid("a")), nullptr);
    ASSERT_TRUE(target.timeLine.play(qid("y")));
    EXPECT_TRUE(target.timeLine.isLooping());
    target.timeLine.advance(0.4f);
    EXPECT_FLOAT_EQ(target.timeLine.getTime(), 40.0f / 60.0f);

    // The range "y" is still looping here, so the empty event list below also covers removing a
    // track in mid-play.
    target.timeLine.setLabelTrack(nullptr);
    EXPECT_EQ(target.timeLine.getLabelTrack(), nullptr);
    EXPECT_FALSE(target.timeLine.play(qid("y")));
    EXPECT_TRUE(behavior.events.empty());
}

} // namespace
