/*
 * Checks what NodeTimeLine::load makes of a timeline element: the frame rate, key times, track
 * kinds, limits and label ids. Each case builds XML from the helpers, loads it through
 * LoadedTimeLine and inspects the result, mostly without playing anything. Where log output
 * matters, a CapturingSink is created before loading, because the messages are sent during the
 * load. Exact message counts matter as much as the text, since some faults must be logged and
 * others skipped in silence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "TimeLineTestSupport.h"
#include "../../../tvngui/src/timeline/AnimationTrack.h"
#include "tvn/gui/GuiNames.h"

namespace {

using dravel::test::CapturingSink;
using dravel::test::kAlphaType;
using dravel::test::kChipIndexType;
using dravel::test::kColorType;
using dravel::test::kLabelType;
using dravel::test::kMessageType;
using dravel::test::kTextColorType;
using dravel::test::kTransformType;
using dravel::test::LoadedTimeLine;
using dravel::test::qid;
using dravel::test::RecordingNode;
using dravel::test::xmlAlpha;
using dravel::test::xmlKey;
using dravel::test::xmlLabel;
using dravel::test::xmlList;
using dravel::test::xmlListWith;
using dravel::test::xmlTimeLine;
using tvn::gui::AnimationTrackKind;

// Reads the kinds by index, so the result also shows track order; the label track is not among the
// indexed tracks and never appears here.
std::vector<AnimationTrackKind> kindsOf(const tvn::gui::NodeTimeLine& timeLine)
{
    std::vector<AnimationTrackKind> kinds;
    for (std::int32_t i = 0; i < timeLine.getTrackCount(); ++i) {
        kinds.push_back(timeLine.getTrack(i)->getKind());
    }
    return kinds;
}

// A missing, zero, negative, denormal or NaN rate becomes 30 with one
// warning naming the node.
TEST(TimelineLoad, FpsBelowTheSmallestNormalFloatBecomes30)
{
    // The limit is the smallest normal float, about 1.1755e-38: 1e-40 falls below it and is
    // replaced, while 1.2e-38 lies just above and is kept. NaN needs its own row because a plain
    // "less than" test is false for it and would let it through.
    const struct {
        const char* fps;
        float expected;
        bool warned;
    } cases[] = {
        {"", 30.0f, true},    {"0", 30.0f, true},   {"-24", 30.0f, true},         {"1e-40", 30.0f, true},
        {"nan", 30.0f, true}, {"60", 60.0f, false}, {"1.2e-38", 1.2e-38f, false},
    };
    for (const auto& c : cases) {
        CapturingSink sink;
        RecordingNode node("button_ok");
        LoadedTimeLine loaded(xmlTimeLine({}, c.fps), &node);
        EXPECT_EQ(loaded.timeLine.getFps(), c.expected) << c.fps;
        EXPECT_EQ(sink.texts().size(), c.warned ? 1u : 0u) << c.fps;
        if (c.warned) {
            EXPECT_TRUE(sink.contains("[tvngui] 未解決のFPS : button_ok ")) << c.fps;
        }
    }
}

TEST(TimelineLoad, KeyTimesAreFramesOverFps)
{
    RecordingNode node;
    LoadedTimeLine loaded(xmlTimeLine({xmlList(kAlphaType, {xmlAlpha(0, 0), xmlAlpha(12, 1)})}, "24"), &node);
    ASSERT_EQ(loaded.timeLine.getTrackCount(), 1);
    // Frame 12 at 24 frames per second is 12/24 = 0.5 s, which a float holds exactly, so no
    // tolerance is needed.
    EXPECT_EQ(loaded.timeLine.getTrack(0)->keyAt(1).time, 0.5f);
}

TEST(TimelineLoad, SevenKindsByTheirTypeKeys)
{
    CapturingSink sink;
    RecordingNode node;
    const std::string key = xmlKey("0", "");
    // The label list comes second in the file yet leaves no gap: the message list after it becomes
    // track 1. The kinds are deliberately mixed, so sorting them or storing them by kind would
    // fail the comparison.
    LoadedTimeLine loaded(
        xmlTimeLine({xmlList(kTextColorType, {key}), xmlList(kLabelType, {key}), xmlList(kMessageType, {key}),
                     xmlList(kTransformType, {key}), xmlList(kColorType, {key}), xmlList(kAlphaType, {key}),
                     xmlList(kChipIndexType, {key})}),
        &node);
    // File order; the label list is kept apart.
    EXPECT_EQ(kindsOf(loaded.timeLine),
              (std::vector<AnimationTrackKind>{AnimationTrackKind::TextColor, AnimationTrackKind::Message,
                                               AnimationTrackKind::Transform, AnimationTrackKind::Color,
                                               AnimationTrackKind::Alpha, AnimationTrackKind::ChipIndex}));
    ASSERT_NE(loaded.timeLine.getLabelTrack(), nullptr);
    EXPECT_TRUE(sink.texts().empty());
}

// Lists the loader cannot use are skipped; only type faults are logged.
TEST(TimelineLoad, UnusableListsAreSkipped)
{
    CapturingSink sink;
    RecordingNode node;
    // The loader takes this generated name for the alpha kind but rejects the literal "Alpha"
    // below, so the readable word itself does not select a kind.
    const std::string alphaName = dravel::test::forgePrintableCrc("Kind", kAlphaType);
    const std::vector<std::string> keys{xmlAlpha(0, 1)};
    LoadedTimeLine loaded(
        xmlTimeLine({xmlListWith("other=\"1\" xsi:type=\"" + alphaName + "\"", keys), // type not first
                     xmlListWith("", keys),                                           // no type
                     xmlListWith("xsi:type=\"\"", keys),                              // empty type
                     xmlListWith("xsi:type=\"Alpha\"", keys),                         // unknown type
                     xmlListWith("xsi:type=\"" + alphaName + "\"", {}),               // Keys without keys
                     "<AnimationKeyFrameListBase xsi:type=\"" + alphaName + "\"/>",   // no Keys
                     "<Other xsi:type=\"" + alphaName + "\"><Keys>" + keys[0] + "</Keys></Other>",
                     xmlListWith("xsi:type=\"" + alphaName + "\"", keys)}),
        &node);
    // Only the last of the eight lists is usable. The two messages belong to the empty type and
    // the unknown one; a missing type, a type that is not the first attribute, absent keys and a
    // foreign element name are passed over silently.
    EXPECT_EQ(loaded.timeLine.getTrackCount(), 1);
    EXPECT_EQ(sink.texts().size(), 2u);
    EXPECT_TRUE(sink.contains("[tvngui] 未解決のキーフレームタイプ :  "));
    EXPECT_TRUE(sink.contains("[tvngui] 未解決のキーフレームタイプ : Alpha "));
}

// Nine alpha lists meet a limit of seven: those with keys at frames 0 to 6 stay, so track 6 has
// its key at 6/30 s, and the last two are dropped. Label lists do not count towards the limit, as
// the one placed after all the alpha lists is still read.
TEST(TimelineLoad, AtMostSevenTracksAndOneLabelTrack)
{
    CapturingSink sink;
    RecordingNode node("crowded");
    std::vector<std::string> lists{xmlList(kLabelType, {xmlLabel(0, "Play", "first")})};
    for (int i = 0; i < 9; ++i) {
        lists.push_back(xmlList(kAlphaType, {xmlAlpha(i, 0)}));
    }
    lists.push_back(xmlList(kLabelType, {xmlLabel(0, "Play", "second")}));
    LoadedTimeLine loaded(xmlTimeLine(lists), &node);
    EXPECT_EQ(loaded.timeLine.getTrackCount(), tvn::gui::NodeTimeLine::kMaxTracks);
    EXPECT_EQ(loaded.timeLine.getTrack(6)->keyAt(0).time, 6.0f / 30.0f);
    EXPECT_EQ(sink.texts().size(), 2u);
    EXPECT_TRUE(sink.contains("crowded"));
    // A later label list replaces the earlier.
    EXPECT_EQ(loaded.timeLine.findLabel(qid("first")), nullptr);
    EXPECT_NE(loaded.timeLine.findLabel(qid("second")), nullptr);
}

TEST(TimelineLoad, LabelIdsFollowTheLongNameSetting)
{
    // The name must exceed fifteen characters, or the two settings could not be told apart by id.
    // Looking a label up needs the same setting it was loaded with, hence the failed search with
    // the opposite one.
    const std::string label = "a_label_longer_than_fifteen";
    for (const bool hash : {false, true}) {
        RecordingNode node;
        LoadedTimeLine loaded(xmlTimeLine({xmlList(kLabelType, {xmlLabel(0, "Play", label)})}), &node, hash);
        EXPECT_NE(loaded.timeLine.findLabel(tvn::gui::makeQID(label.c_str(), hash)), nullptr) << hash;
        EXPECT_EQ(loaded.timeLine.findLabel(tvn::gui::makeQID(label.c_str(), !hash)), nullptr) << hash;
    }
}

// A null element still leaves the node stored and the timeline usable: preparing, advancing and
// applying must all cope with having no label track and no tracks, and play() must report failure.
TEST(TimelineLoad, WithoutAnElementNothingIsRead)
{
    RecordingNode node;
    tvn::gui::NodeTimeLine timeLine;
    timeLine.load(&node, nullptr, &timeLine, false);
    EXPECT_EQ(timeLine.getNode(), &node);
    EXPECT_EQ(timeLine.getTrackCount(), 0);
    EXPECT_EQ(timeLine.getLabelTrack(), nullptr);
    timeLine.prepare();
    EXPECT_FALSE(timeLine.isPlaying());
    EXPECT_FALSE(timeLine.play(qid("")));
    timeLine.advance(1.0f);
    timeLine.applyStart();
    EXPECT_TRUE(node.calls.empty());
}

} // namespace
