// The haze tags (what "haze" inserts, the layer "_haze" chooses, how
// "stophaze" winds each haze down, the waits, the copy to the back page,
// "retainHaze" outside the play modes) and the heart-tone tags (period,
// sound and colour on the fore base layer, its wait and the combination).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../KagStageSnapshot.h"
#include "../KagTagRun.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"

namespace dravel::test::hazetags {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using kag::KagStageSnapshot;
using kag::KagTagRun;
using krkrz::KAGAttributeMap;
using krkrz::KAGLayer;
using krkrz::KagScenario;
using LayerRef = std::shared_ptr<KAGLayer>;

// Must not be 0: a layer's hazeStart() of 0 means that no haze runs, so a haze begun at time 0
// would look as if it had ended.
constexpr std::int32_t kStart = 604800000;

// Shared by the haze and heart-tone tests under two alias names. run() looks at what a tag does to
// the layers, inserted() at what it adds to the schedule, and startHaze() puts a layer in mid-haze
// without a tag. The layers' internal fields are reached through layerLocal().
class HazeStage : public ::testing::Test {
protected:
    void SetUp() override { Kag::setNow(kStart); }

    // Builds a fresh command each time. The default of 0 stands for the first call, the one in
    // which "stophaze" and "clearhaze" act; a test passes 16 to look at a later one.
    std::int32_t run(const char* tag, KAGAttributeMap attributes, std::int32_t elapsed = 0)
    {
        KagTagRun command(tag, std::move(attributes));
        return command.call(scenario_, elapsed);
    }

    // Runs only `tag` itself and answers the commands it inserted, with
    // their attributes.
    std::vector<std::pair<std::string, KAGAttributeMap>> inserted(const char* tag, KAGAttributeMap attributes)
    {
        KagTagRun command(tag, std::move(attributes));
        // Keeps the inserted commands from running, so an inserted "_haze" starts nothing on the
        // stage. RetainHazeOnlyInPlayMode counts on this between its steps.
        command.only(tag);
        EXPECT_EQ(command.call(scenario_, 0), 1);
        return command.insertedCommands();
    }

    static LayerRef fore() { return KagStageSnapshot::manager().foreBase(); }
    static LayerRef back() { return KagStageSnapshot::manager().backBase(); }

    static std::size_t layerCount() { return KagStageSnapshot::manager().layerSet()->layers().size(); }

    // A haze as the layer has advanced it: `state` and `level`, endless
    // unless `duration` is given.
    static void startHaze(KAGLayer& layer, std::int32_t state, float level, std::int32_t duration = -1)
    {
        // Takes its start time from the current clock, so setNow() has to come first. State and
        // level are written afterwards, so that nothing the setup does to them can replace the
        // values the test asked for.
        layer.setupWaves(duration, {}, false, 0, false);
        layerLocal(layer).hazestate_ = state;
        layerLocal(layer).hazelevel_ = level;
    }

    KagStageSnapshot stage_;
    KagScenario scenario_{"haze.ks", KagScenario::kNoStartLine, {}};
};

using HazeTags = HazeStage;
using HeartToneTags = HazeStage;

TEST_F(HazeTags, HazeInsertsBackgroundOnlyForBaseWithStorage)
{
    auto commands =
        inserted("haze", {{"storage", "bg01"}, {"layer", "base"}, {"flipud", "true"}, {"waves", "(1,2,3)"}});
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].first, "imageex");
    // The picture command gets a selection: storage and flipud go along but waves does not, and
    // the page defaults to the back. The "_haze" that follows receives the full map.
    EXPECT_EQ(commands[0].second,
              (KAGAttributeMap{{"layer", "base"}, {"page", "back"}, {"storage", "bg01"}, {"flipud", "true"}}));
    EXPECT_EQ(commands[1].first, "_haze");
    EXPECT_EQ(commands[1].second.at("waves"), "(1,2,3)") << "the whole map goes on";

    commands = inserted("haze", {{"storage", "bg01"}, {"layer", "base"}, {"page", "fore"}});
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].second.at("page"), "fore") << "the script's page wins";

    // Either condition alone is not enough: a storage on layer "0" and a base layer without
    // storage both skip the picture and go straight to "_haze".
    for (const KAGAttributeMap& attributes : {KAGAttributeMap{{"layer", "0"}, {"storage", "bg01"}},
                                              KAGAttributeMap{{"layer", "base"}}, KAGAttributeMap{}}) {
        commands = inserted("haze", attributes);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].first, "_haze");
    }
}

TEST_F(HazeTags, StartChoosesLayer)
{
    // Without a layer: the fore "haze" layer showing "white", made once.
    const std::size_t before = layerCount();
    ASSERT_EQ(run("_haze", {{"time", "3000"}}), 1);
    ASSERT_EQ(layerCount(), before + 1);
    const LayerRef haze = Kag::getLayer("haze", krkrz::kForePage);
    ASSERT_NE(haze, nullptr);
    EXPECT_EQ(haze->storage(), "white");
    EXPECT_EQ(haze->hazeStart(), kStart);
    EXPECT_EQ(layerLocal(*haze).hazeholdtime_, 3000);
    EXPECT_TRUE(layerLocal(*haze).hazecapture_) << "a haze over all layers";
    Kag::setNow(kStart + 10);
    ASSERT_EQ(run("_haze", {}), 1);
    // The second call finds the layer by name, restarts its haze at the new time and replaces the
    // 3000 ms by -1, which stands for endless.
    EXPECT_EQ(layerCount(), before + 1) << "the existing haze layer is reused";
    EXPECT_EQ(haze->hazeStart(), kStart + 10);
    EXPECT_EQ(layerLocal(*haze).hazeholdtime_, -1) << "endless without time";
    EXPECT_FALSE(KagStageSnapshot::manager().pendingclear_);

    ASSERT_EQ(run("_haze", {{"page", "back"}}), 1);
    const LayerRef backHaze = Kag::getLayer("haze", krkrz::kBackPage);
    ASSERT_NE(backHaze, nullptr);
    EXPECT_GT(backHaze->hazeStart(), 0);
    EXPECT_TRUE(KagStageSnapshot::manager().pendingclear_) << "the back-haze mark";
    // Reset by hand, so that the mark set by the back-page haze does not stay on for the calls
    // below.
    KagStageSnapshot::manager().pendingclear_ = false;

    ASSERT_EQ(run("_haze", {{"layer", "base"}, {"page", "back"}}), 1);
    EXPECT_GT(back()->hazeStart(), 0);
    EXPECT_EQ(fore()->hazeStart(), 0);
    // A haze on one named layer does not capture; that is kept for the separate "haze" layer,
    // which lies over the others.
    EXPECT_FALSE(layerLocal(*back()).hazecapture_);

    const LayerRef named = KagStageSnapshot::add("3", krkrz::kForePage);
    // The name "&no" is not looked up literally: it stands for the layer name held in this field,
    // so the haze lands on layer "3".
    KagStageSnapshot::manager().foundlayer_ = "3";
    ASSERT_EQ(run("_haze", {{"layer", "&no"}, {"mode", "1"}}), 1);
    EXPECT_GT(named->hazeStart(), 0);
    EXPECT_EQ(layerLocal(*named).hazetype_, 1);

    // A name nobody has, in story mode 1 without storage: nothing happens.
    KagStageSnapshot::manager().storymode_ = 1;
    const std::size_t count = layerCount();
    EXPECT_EQ(run("_haze", {{"layer", "7"}}), 1);
    // The tag still reports 1, so the script goes on, but neither a "haze" layer nor a layer "7"
    // has been made.
    EXPECT_EQ(layerCount(), count);
}

TEST_F(HazeTags, StophazeInvisibleEndsAtOnce)
{
    const LayerRef unseen = KagStageSnapshot::add("0", krkrz::kForePage);
    const LayerRef shown = KagStageSnapshot::add("1", krkrz::kForePage);
    const LayerRef timed = KagStageSnapshot::add("2", krkrz::kForePage);
    // Three situations for one "stophaze": a haze still at level 0, an endless one at full
    // strength, and one with a fixed 5000 ms.
    startHaze(*unseen, 1, 0.0f);
    startHaze(*shown, 2, 1.0f);
    startHaze(*timed, 1, 0.5f, 5000);
    Kag::setNow(kStart + 700);

    ASSERT_EQ(run("stophaze", {}), 1);
    EXPECT_EQ(unseen->hazeStart(), 0) << "never visible: ended at once";
    EXPECT_EQ(shown->hazeStart(), kStart);
    EXPECT_TRUE(shown->isHazeIdle());
    EXPECT_EQ(layerLocal(*shown).hazeouttime_, 1) << "1 ms without time";
    // The hold time is cut to what has already passed, 700 ms since the start, so the fade out
    // begins now. hazeStart() stays as it was, because the end is reckoned from it.
    EXPECT_EQ(layerLocal(*shown).hazeholdtime_, 700) << "an endless haze ends now";
    EXPECT_EQ(layerLocal(*timed).hazeholdtime_, 5000) << "a timed haze keeps its duration";
    EXPECT_EQ(layerLocal(*timed).hazeouttime_, 1);
    EXPECT_EQ(run("whaze", {}), 0) << "the fading hazes still run";

    struct Case {
        const char* time;
        std::int32_t fadeOut;
    };
    // A fade out of 0 or less becomes 1 ms, the same as with no time given.
    for (const Case& c : {Case{"2000", 2000}, Case{"0", 1}, Case{"-5", 1}}) {
        // Started anew for each case, since the previous "stophaze" has already put this haze into
        // its fade out.
        startHaze(*shown, 2, 1.0f);
        ASSERT_EQ(run("stophaze", {{"time", c.time}}), 1);
        EXPECT_EQ(layerLocal(*shown).hazeouttime_, c.fadeOut) << c.time;
    }
    startHaze(*shown, 2, 1.0f);
    ASSERT_EQ(run("stophaze", {{"time", "2000"}}, 16), 1);
    EXPECT_FALSE(shown->isHazeIdle()) << "acts only in the first call";

    // stopHaze() ends a haze without a fade. The unseen one ended earlier, so with these two gone
    // no haze is left and "whaze" lets the script pass.
    shown->stopHaze();
    timed->stopHaze();
    EXPECT_EQ(run("whaze", {}), 1);
}

TEST_F(HazeTags, ClearhazeEndsEveryHaze)
{
    const LayerRef a = KagStageSnapshot::add("0", krkrz::kForePage);
    const LayerRef b = KagStageSnapshot::add("0", krkrz::kBackPage);
    startHaze(*a, 2, 1.0f);
    startHaze(*b, 1, 0.0f);
    // With an elapsed time of 16 the tag reports 1 and changes nothing, as the "whaze" after it
    // shows by still waiting.
    ASSERT_EQ(run("clearhaze", {}, 16), 1);
    EXPECT_EQ(run("whaze", {}), 0) << "only the first call acts";
    ASSERT_EQ(run("clearhaze", {}), 1);
    // No fade here, unlike "stophaze": even the haze at full strength ends at once, and on both
    // pages.
    EXPECT_EQ(a->hazeStart(), 0);
    EXPECT_EQ(b->hazeStart(), 0);
    EXPECT_EQ(run("whaze", {}), 1);
}

TEST_F(HazeTags, HazeBackCopiesToBackTwin)
{
    const LayerRef foreLayer = KagStageSnapshot::add("2", krkrz::kForePage);
    const LayerRef backLayer = KagStageSnapshot::add("2", krkrz::kBackPage);
    startHaze(*foreLayer, 2, 1.0f);
    // Set to a recognisable value after the start, so finding it on the twin shows that the
    // current settings were copied and not just a new haze begun.
    layerLocal(*foreLayer).hazeupper_ = 0.25f;
    ASSERT_EQ(run("haze_back", {}), 1);
    EXPECT_EQ(backLayer->hazeStart(), foreLayer->hazeStart());
    EXPECT_FLOAT_EQ(layerLocal(*backLayer).hazeupper_, 0.25f);

    // The base layer's twin is the back base; "hazeTrans" then transitions.
    foreLayer->stopHaze();
    startHaze(*fore(), 2, 1.0f);
    layerLocal(*fore()).hazelower_ = 0.75f;
    // The copy is done by "hazeTrans" itself before the inserted transition gets to run, and its
    // attributes are handed on unchanged.
    const auto commands = inserted("hazeTrans", {{"method", "crossfade"}, {"time", "500"}});
    EXPECT_FLOAT_EQ(layerLocal(*back()).hazelower_, 0.75f);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first, "transex_w");
    EXPECT_EQ(commands[0].second, (KAGAttributeMap{{"method", "crossfade"}, {"time", "500"}}));
}

TEST_F(HazeTags, RetainHazeOnlyInPlayMode)
{
    Kag::setPlayMode(0);
    const std::size_t before = layerCount();
    EXPECT_TRUE(inserted("retainHaze", {}).empty()) << "not even a haze starts";
    EXPECT_EQ(layerCount(), before);

    Kag::setPlayMode(1);
    // No layer "0" has been added yet and no haze is running, so the tag behaves like "haze". As
    // the inserted "_haze" is not executed, the stage is still without a haze below.
    const auto commands = inserted("retainHaze", {{"layer", "0"}});
    ASSERT_EQ(commands.size(), 1u) << "no haze runs: as haze";
    EXPECT_EQ(commands[0].first, "_haze");

    const LayerRef running = KagStageSnapshot::add("0", krkrz::kForePage);
    startHaze(*running, 2, 1.0f);
    EXPECT_TRUE(inserted("retainHaze", {{"layer", "0"}}).empty());
    // An unchanged start time shows that the haze was not restarted; the tag sets a mark on it and
    // inserts nothing.
    EXPECT_EQ(running->hazeStart(), kStart) << "the running haze is kept";
    EXPECT_EQ(layerLocal(*running).hazeretain_, 1) << "and marked retained";
}

TEST_F(HeartToneTags, SoundByPeriod)
{
    struct Case {
        const char* time;
        std::int32_t period;
        const char* sound;
    };
    // Periods below 500 are raised to 500, and without a time it is 1200. The sound follows from
    // the resulting period: se029 below 1000, se028 from 1000, se030 from 1500, and none from 9999
    // on. The cases sit on both sides of these limits.
    const Case cases[] = {
        {nullptr, 1200, "se028.fcd"}, {"400", 500, "se029.fcd"},   {"999", 999, "se029.fcd"},
        {"1000", 1000, "se028.fcd"},  {"1499", 1499, "se028.fcd"}, {"1500", 1500, "se030.fcd"},
        {"9998", 9998, "se030.fcd"},  {"9999", 9999, ""},          {"10000", 10000, ""},
        {"-3", 500, "se029.fcd"},
    };
    for (const Case& c : cases) {
        // A null time leaves the attribute out altogether, which is a different case from an empty
        // or unreadable value.
        KAGAttributeMap attributes;
        if (c.time != nullptr) {
            attributes.emplace("time", c.time);
        }
        ASSERT_EQ(run("hearttone", attributes), 1);
        const std::string label = c.time != nullptr ? c.time : "(none)";
        EXPECT_EQ(layerLocal(*fore()).hearttime_, c.period) << label;
        EXPECT_EQ(layerLocal(*fore()).heartsound_, c.sound) << label;
    }
}

TEST_F(HeartToneTags, StartsOnForeBaseWithColour)
{
    ASSERT_EQ(fore()->getTexture(0), nullptr);
    // Set beforehand, so the later check shows that starting a tone clears it.
    layerLocal(*fore()).heartsounded_ = true;
    ASSERT_EQ(run("hearttone", {{"count", "3"}, {"mode", "2"}, {"clear", "0"}}), 1);
    const LayerRef base = fore();
    EXPECT_NE(base->getTexture(0), nullptr) << "white on an empty base";
    EXPECT_FALSE(layerLocal(*base).heartsounded_);
    EXPECT_EQ(layerLocal(*base).heartcount_, 3);
    EXPECT_EQ(layerLocal(*base).heartstart_, kStart);
    EXPECT_EQ(layerLocal(*base).heartmode_, 2);
    // Follows from clear="0"; without that attribute the flag is true, as the colour cases below
    // show.
    EXPECT_FALSE(layerLocal(*base).heartrelease_);
    EXPECT_EQ(layerLocal(*base).heartcolor_, 0x800000FFu);
    EXPECT_EQ(run("whearttone", {}), 0);
    // Sets the remaining count to 0 directly instead of letting the beats run; the wait ends on
    // that.
    layerLocal(*base).heartcount_ = 0;
    EXPECT_EQ(run("whearttone", {}), 1);

    struct Case {
        const char* color;
        std::uint32_t value;
    };
    // A colour counts when it starts with "0x" and then gets 0x80 as its top byte: "0x12" becomes
    // 0x80000012. "FF0000" without the prefix leaves the default 0x800000FF, and a prefix with no
    // hex digit after it gives 0xFFFFFFFF.
    for (const Case& c : {Case{"FF0000", 0x800000FFu}, Case{"0xFF0000", 0x80FF0000u}, Case{"0x12", 0x80000012u},
                          Case{"0x", 0xFFFFFFFFu}, Case{"0xZZ", 0xFFFFFFFFu}}) {
        ASSERT_EQ(run("hearttone", {{"color", c.color}}), 1);
        EXPECT_EQ(layerLocal(*fore()).heartcolor_, c.value) << c.color;
        EXPECT_EQ(layerLocal(*fore()).heartcount_, 1);
        EXPECT_TRUE(layerLocal(*fore()).heartrelease_);
    }
}

TEST_F(HeartToneTags, ComboInsertsBeatAndWait)
{
    const auto commands = inserted("hearttonecombo", {{"count", "3"}});
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].first, "hearttone");
    EXPECT_EQ(commands[1].first, "whearttone");
    // Beat and wait both receive the attributes as written, the count included, and the beat comes
    // first so that the wait has a tone to wait for.
    for (const auto& command : commands) {
        EXPECT_EQ(command.second, (KAGAttributeMap{{"count", "3"}}));
    }
}

} // namespace
} // namespace dravel::test::hazetags
