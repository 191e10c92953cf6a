#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../../../tvngui/src/timeline/AnimationTracks.h"
#include "CapturingSink.h"
#include "TimeLineTestSupport.h"
#include "../../../tvngui/src/timeline/AnimationTrack.h"
#include "../../../tvngui/src/timeline/Easing.h"
#include "tvn/gui/NodeTimeLine.h"

namespace {

using dravel::test::CapturingSink;
using dravel::test::RecordingNode;
using dravel::test::ScopedMemoryFiles;
using dravel::test::xmlAlpha;
using dravel::test::xmlKey;
using dravel::test::xmlLabel;
using tvn::gui::AnimationKey;
using Track = tvn::gui::AnimationTrack;
using tvn::gui::AnimationTrackKind;
using tvn::gui::GutDocument;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Tracks made by the factory from a `Keys` element at 30 fps; the documents
// stay alive with the fixture.
class AnimationTrack : public ::testing::Test {
protected:
    std::unique_ptr<Track> make(AnimationTrackKind kind, const std::vector<std::string>& keys)
    {
        std::string xml = "<Keys>";
        for (const std::string& key : keys) {
            xml += key;
        }
        return Track::create(kind, nullptr, read(xml + "</Keys>"), {30.0f, false});
    }

    // The first element of an XML layout text.
    const tvn::gui::GutElement& read(const std::string& xml)
    {
        const std::string name = "keys" + std::to_string(documents_.size()) + ".gut";
        files_.access.files[name] = xml;
        documents_.push_back(std::make_unique<GutDocument>());
        EXPECT_EQ(documents_.back()->load(name.c_str(), true), GutDocument::kSuccess);
        return *documents_.back()->getFirstEntry();
    }

    // Keys at 0, 1 and 2 s.
    std::unique_ptr<Track> threeKeys()
    {
        return make(AnimationTrackKind::Alpha, {xmlAlpha(0, 0.0f), xmlAlpha(30, 0.5f), xmlAlpha(60, 1.0f)});
    }

    // The current key's time, or −1 for none.
    static float found(Track& track, float time)
    {
        const AnimationKey* key = track.keyAtTime(nullptr, 0.0f, time);
        return key != nullptr ? key->time : -1.0f;
    }

    RecordingNode node_;

private:
    ScopedMemoryFiles files_;
    std::vector<std::unique_ptr<GutDocument>> documents_;
};

// After its end a track gives its last key once, and again only after a time
// inside its range; NaN matches nothing.
TEST_F(AnimationTrack, PastEndOnce)
{
    std::unique_ptr<Track> track = threeKeys();
    const struct {
        float time;
        float expected;
    } steps[] = {
        {kNaN, -1.0f}, {1.5f, 1.0f},  {2.0f, 2.0f}, {-0.1f, -1.0f}, {3.0f, 2.0f},
        {3.5f, -1.0f}, {4.0f, -1.0f}, {1.2f, 1.0f}, {3.5f, 2.0f},   {kNaN, -1.0f},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(found(*track, step.time), step.expected) << "at " << step.time;
    }
    EXPECT_EQ(make(AnimationTrackKind::Alpha, {})->keyAtTime(nullptr, 0.0f, 0.0f), nullptr);
}

TEST_F(AnimationTrack, CopiesDoNotCarryThePastEndFlag)
{
    std::unique_ptr<Track> track = threeKeys();
    ASSERT_EQ(found(*track, 3.0f), 2.0f);
    std::unique_ptr<Track> clone = track->clone(nullptr);
    EXPECT_EQ(found(*clone, 3.5f), 2.0f);
    EXPECT_EQ(found(*track, 3.5f), -1.0f);

    std::unique_ptr<Track> copy = make(AnimationTrackKind::Alpha, {xmlAlpha(0, 0.0f)});
    copy->copyFrom(*track, nullptr);
    EXPECT_EQ(copy->keyCount(), 3);
    EXPECT_EQ(found(*copy, 3.5f), 2.0f);
    // The copy's keys are its own: they reach their neighbours through it.
    EXPECT_EQ(copy->getNextKey(copy->keyAt(0)), &copy->keyAt(1));
    EXPECT_EQ(copy->keyAt(1).track, copy.get());

    // A track of another class is no source.
    std::unique_ptr<Track> chips = make(AnimationTrackKind::ChipIndex, {xmlKey("0", "")});
    chips->copyFrom(*track, nullptr);
    EXPECT_EQ(chips->keyCount(), 1);
    EXPECT_EQ(chips->getKind(), AnimationTrackKind::ChipIndex);
}

TEST_F(AnimationTrack, EqualsComparesKeyTimesAndLabels)
{
    const auto alpha = [this](std::vector<std::string> keys) { return make(AnimationTrackKind::Alpha, keys); };
    const auto labels = [this](std::vector<std::string> keys) { return make(AnimationTrackKind::Label, keys); };

    EXPECT_TRUE(
        alpha({xmlAlpha(0, 0.1f), xmlAlpha(30, 0.2f)})->equals(*alpha({xmlAlpha(0, 0.9f), xmlAlpha(30, 0.8f)})));
    EXPECT_FALSE(
        alpha({xmlAlpha(0, 0.1f), xmlAlpha(30, 0.2f)})->equals(*alpha({xmlAlpha(0, 0.1f), xmlAlpha(31, 0.2f)})));
    EXPECT_FALSE(alpha({xmlAlpha(0, 0.1f)})->equals(*alpha({xmlAlpha(0, 0.1f), xmlAlpha(30, 0.2f)})));
    EXPECT_TRUE(alpha({})->equals(*alpha({})));
    EXPECT_FALSE(alpha({})->equals(*make(AnimationTrackKind::ChipIndex, {})));
    // NaN times never match, not even a copy of themselves.
    std::unique_ptr<Track> nan = alpha({xmlKey("nan", "<Alpha>1</Alpha>")});
    EXPECT_FALSE(nan->equals(*nan->clone(nullptr)));

    EXPECT_TRUE(labels({xmlLabel(0, "Play", "a"), xmlLabel(30, "Stop", "b")})
                    ->equals(*labels({xmlLabel(0, "Play", "a"), xmlLabel(30, "Stop", "b")})));
    EXPECT_FALSE(labels({xmlLabel(0, "Play", "a"), xmlLabel(30, "Stop", "b")})
                     ->equals(*labels({xmlLabel(0, "Play", "c"), xmlLabel(30, "Stop", "b")})));
    EXPECT_FALSE(labels({xmlLabel(0, "Jump", "a", "x")})->equals(*labels({xmlLabel(0, "Jump", "a", "y")})));
    EXPECT_FALSE(labels({xmlLabel(0, "Play", "a")})->equals(*labels({xmlLabel(0, "Trigger", "a")})));
}

// 0.2 at frame 0 to 1.0 at frame 30: linear halfway at 0.5 s, the last value
// once more after the end, then nothing; "None" holds until the next key.
TEST_F(AnimationTrack, AlphaEasesTowardsTheNextKey)
{
    std::unique_ptr<Track> linear = make(AnimationTrackKind::Alpha, {xmlAlpha(0, 0.2f), xmlAlpha(30, 1.0f)});
    std::unique_ptr<Track> none =
        make(AnimationTrackKind::Alpha, {xmlAlpha(0, 0.2f, "None"), xmlAlpha(30, 1.0f, "None")});
    std::unique_ptr<Track> easeIn =
        make(AnimationTrackKind::Alpha, {xmlAlpha(0, 0.0f, "EasingIn"), xmlAlpha(30, 1.0f)});
    for (float t : {0.5f, 0.9f, 1.0f, 1.5f, 2.0f}) {
        linear->apply(&node_, 0.0f, t);
        none->apply(&node_, 0.0f, t);
        easeIn->apply(&node_, 0.0f, t);
    }
    EXPECT_EQ(node_.calls, (std::vector<std::string>{"alpha 0.6", "alpha 0.2", "alpha 0.125", "alpha 0.92", "alpha 0.2",
                                                     "alpha 0.729", "alpha 1", "alpha 1", "alpha 1", "alpha 1",
                                                     "alpha 1", "alpha 1"}));
    // Without a node nothing is applied (and nothing breaks).
    linear->apply(nullptr, 0.0f, 0.5f);
}

TEST_F(AnimationTrack, ColourKeysApplyThreeChannelsAndHonourTheSuppressingFlag)
{
    std::unique_ptr<Track> track = make(
        AnimationTrackKind::Color,
        {xmlKey("0", "<InterpolationType>Linear</InterpolationType><AddColor><R>0.5</R><G>0.25</G></AddColor>"),
         xmlKey("30", "<AddColor><R>1</R><G>1</G><B>1</B></AddColor><MulColor><R>0</R><G>0</G><B>0</B></MulColor>")});
    track->apply(&node_, 0.0f, 0.0f);
    track->apply(&node_, 0.0f, 0.5f);
    node_.setMulColorSuppressed(true);
    track->apply(&node_, 0.0f, 0.5f);
    // Two children read as (r, g, 0); a key without MulColor multiplies by one.
    EXPECT_EQ(node_.calls, (std::vector<std::string>{"add 0.5 0.25 0", "mul 1 1 1", "add 0.75 0.625 0.5",
                                                     "mul 0.5 0.5 0.5", "add 0.75 0.625 0.5"}));
}

TEST_F(AnimationTrack, ChipIndexStepsAndValuesComeOnlyAfterFrame)
{
    std::unique_ptr<Track> chips =
        make(AnimationTrackKind::ChipIndex, {xmlKey("0",
                                                    "<InterpolationType>Linear</InterpolationType>"
                                                    "<ChipIndex>3</ChipIndex>"),
                                             xmlKey("30", "<ChipIndex>7</ChipIndex>")});
    chips->apply(&node_, 0.0f, 0.1f);
    chips->apply(&node_, 0.0f, 0.9f);
    chips->apply(&node_, 0.0f, 1.0f);
    // A value before Frame is not read; a key without Frame reads nothing.
    std::unique_ptr<Track> alpha =
        make(AnimationTrackKind::Alpha, {"<AnimationKey><Alpha>0.7</Alpha><Frame>0</Frame></AnimationKey>",
                                         "<AnimationKey><Alpha>0.9</Alpha></AnimationKey>"});
    alpha->apply(&node_, 0.0f, 0.0f);
    EXPECT_EQ(alpha->keyAt(1).time, 0.0f);
    EXPECT_EQ(node_.calls, (std::vector<std::string>{"chip 3", "chip 3", "chip 7", "alpha 0"}));
}

TEST_F(AnimationTrack, UnknownInterpolationIsLoggedAndHolds)
{
    CapturingSink sink;
    std::unique_ptr<Track> track =
        make(AnimationTrackKind::Alpha, {xmlAlpha(0, 0.0f, "Wobble"), xmlAlpha(30, 1.0f), xmlAlpha(60, 0.0f, "")});
    EXPECT_EQ(track->keyAt(0).interpolation, 0);
    EXPECT_EQ(track->keyAt(2).interpolation, 0);
    EXPECT_EQ(sink.texts().size(), 2u);
    EXPECT_TRUE(sink.contains("[tvngui] 未解決の補間タイプ"));
    EXPECT_EQ(track->keyAt(1).interpolation, 1);
}

// Keys given in code: each template's frame over the owning timeline's rate
// is the key's time, its value the key's; the track takes the kind of its
// class and forgets its earlier keys.
TEST_F(AnimationTrack, InitFromTemplates)
{
    constexpr auto kLinear = static_cast<std::int32_t>(tvn::gui::Interpolation::Linear);
    tvn::gui::NodeTimeLine timeLine;
    timeLine.load(&node_, &read("<TimeLine><Fps>60</Fps></TimeLine>"), nullptr, false);
    ASSERT_EQ(timeLine.getFps(), 60.0f);

    tvn::gui::AlphaTrack alpha;
    alpha.initFromTemplates(&timeLine, {{{kLinear, 0.0f}, 0.2f}, {{kLinear, 60.0f}, 1.0f}});
    EXPECT_EQ(alpha.getKind(), AnimationTrackKind::Alpha);
    EXPECT_EQ(alpha.getOwner(), &timeLine);
    ASSERT_EQ(alpha.keyCount(), 2);
    EXPECT_EQ(alpha.keyAt(1).time, 1.0f);
    EXPECT_EQ(alpha.keyAt(1).track, &alpha);
    alpha.apply(&node_, 0.0f, 0.5f);

    tvn::gui::ChipIndexTrack chips;
    chips.initFromTemplates(&timeLine, {{{kLinear, 0.0f}, 3}});
    chips.apply(&node_, 0.0f, 0.7f);

    tvn::gui::ColorTrack colours;
    colours.initFromTemplates(&timeLine, {{{kLinear, 0.0f}, {0.5f, 0.25f, 0.0f}, {0.0f, 0.5f, 1.0f}}});
    colours.apply(&node_, 0.0f, 0.0f);

    tvn::gui::TextColorTrack text;
    text.initFromTemplates(&timeLine, {{{kLinear, 0.0f}, {1, 0, 1}}});
    text.apply(&node_, 0.0f, 0.0f);
    EXPECT_EQ(node_.calls,
              (std::vector<std::string>{"alpha 0.6", "chip 3", "add 0.5 0.25 0", "mul 0 0.5 1", "text ff00ff"}));

    // Labels link to their ends once numbered, as a prepared timeline's do.
    using tvn::gui::LabelType;
    tvn::gui::LabelTrack labels;
    labels.initFromTemplates(&timeLine, {{{0, 0.0f}, LabelType::Play, orlet::OlQID("a"), {}},
                                         {{0, 30.0f}, LabelType::Stop, orlet::OlQID("b"), {}}});
    labels.reindex();
    EXPECT_EQ(labels.find(orlet::OlQID("b")), 1);
    EXPECT_EQ(labels.label(0).endKey_, &labels.label(1));
    EXPECT_EQ(labels.keyAt(1).time, 0.5f);

    // A track read from a layout is replaced whole.
    std::unique_ptr<Track> loaded = threeKeys();
    auto& reused = static_cast<tvn::gui::AlphaTrack&>(*loaded);
    reused.initFromTemplates(nullptr, {{{kLinear, 15.0f}, 0.5f}});
    ASSERT_EQ(reused.keyCount(), 1);
    EXPECT_EQ(reused.keyAt(0).time, 0.5f) << "frame 15 at the default 30 a second";
    reused.initFromTemplates(nullptr, {});
    EXPECT_EQ(reused.keyCount(), 0);
}

} // namespace
