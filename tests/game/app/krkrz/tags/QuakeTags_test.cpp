// The quake and shock tags on the null GL backend (1920 x 1080, so the
// script scale is 1.8): the screen quake's start, scale and skip on the way
// to a jump, "wq" and "stopquake"; the layer quakes and their stop; the
// shock's axes by layer mode, its defaults and its wait; the text lock.
#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <utility>

#include "../KagEffectStage.h"
#include "../KagTagRun.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/transition/KAGTransStage.h"

namespace dravel::test::kageffects {
namespace {

using kag::KagTagRun;
using krkrz::KAGAttributeMap;

// Drives the tags through run(), which makes a new command for each use and calls it once with no
// time passed. A result of 1 means the script may go on, 0 that it has to wait. Effects are then
// read from shared state: the current quake and animation list, the shake fields of single layers,
// and the stage's shock values. Time moves only where a test sets the clock.
class QuakeTags : public EffectStage {
protected:
    std::int32_t run(const char* tag, KAGAttributeMap attributes = {}, bool skipping = false)
    {
        KagTagRun command(tag, std::move(attributes), skipping);
        return command.call(scenario_, 0);
    }

    krkrz::KagScenario scenario_{"quake.ks", krkrz::KagScenario::kNoStartLine, {}};
};

TEST_F(QuakeTags, TimedQuakeSkippedOnJump)
{
    struct Case {
        const char* time;
        bool skipping;
        bool starts;
    };
    // Only a quake with a length is dropped while skipping; one with time 0 starts either way.
    for (const Case c :
         {Case{"1000", false, true}, Case{"1000", true, false}, Case{"0", true, true}, Case{"0", false, true}}) {
        SCOPED_TRACE(testing::Message() << "time " << c.time << " skipping " << c.skipping);
        // Ends the quake of the case before, which would otherwise be found where none should
        // start.
        Kag::stopQuake();
        EXPECT_EQ(run("quake", {{"time", c.time}, {"vmax", "10"}, {"hmax", "20"}}, c.skipping), 1);
        const auto quake = Kag::currentQuake();
        ASSERT_EQ(quake != nullptr, c.starts);
        if (quake != nullptr) {
            // The cut comes before the doubling: an amplitude of 7 would give 12.6, then 12, then
            // 24, not 25.
            EXPECT_EQ(quake->vamp(), 36) << "2 x trunc(10 x 1.8)";
            EXPECT_EQ(quake->hamp(), 72) << "2 x trunc(20 x 1.8)";
        }
    }
}

TEST_F(QuakeTags, NewQuakeReplacesRunningOneAndStopquakeEndsIt)
{
    run("quake", {{"vmax", "10"}});
    run("quakeT", {{"hmax", "5"}});
    std::int32_t quakes = 0;
    // The list can hold other animations too, so quakes are picked out by asQuake().
    for (const auto& animation : module().animations) {
        quakes += animation->asQuake() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(quakes, 1);
    ASSERT_NE(Kag::currentQuake(), nullptr);
    // 5 x 1.8 = 9, doubled to 18, shows that the second quake is the one left running.
    EXPECT_EQ(Kag::currentQuake()->hamp(), 18);
    EXPECT_EQ(run("stopquake"), 1);
    EXPECT_EQ(Kag::currentQuake(), nullptr);
    EXPECT_EQ(Kag::quakeX(), 0);
}

TEST_F(QuakeTags, WqWaitsForTheQuakeOnlyInPlayModes)
{
    run("quake", {{"vmax", "10"}});
    EXPECT_EQ(run("wq"), 1) << "outside the play modes wq never waits";
    // The same running quake now holds the script: only the play mode has changed since the call
    // above.
    Kag::setPlayMode(1);
    EXPECT_EQ(run("wq"), 0);
    run("stopquake");
    EXPECT_EQ(run("wq"), 1);
}

TEST_F(QuakeTags, LayerQuakeFindsLayersAndStopsOnlyForAll)
{
    const LayerRef picture = addLayer(1, "3");
    picture->setStorageName("chara_a01_smile");
    // The page picks between the two bases, so the fore base must stay still.
    EXPECT_EQ(run("lquake", {{"layer", "base"}, {"page", "back"}, {"vmax", "4"}, {"hmax", "6"}}), 1);
    const LayerRef& back = manager()->backBase();
    EXPECT_TRUE(layerLocal(*back).shake_);
    EXPECT_EQ(layerLocal(*back).shakex_, 6) << "layer amplitudes are not scaled";
    EXPECT_EQ(layerLocal(*back).shakey_, 4);
    EXPECT_FALSE(layerLocal(*foreBase()).shake_);

    run("lquake", {{"storage", "a01"}, {"vmax", "2"}});
    EXPECT_TRUE(layerLocal(*picture).shake_) << "storage matches by substring";
    run("lquake", {{"storage", "nothing"}, {"vmax", "2"}});

    // Neither a layer's own name, nor "base", nor "all" in capitals stops anything; both layers
    // have to go on shaking after each word.
    for (const char* word : {"base", "ALL", "3"}) {
        run("stoplquake", {{"layer", word}});
        EXPECT_TRUE(layerLocal(*back).shake_) << word;
        EXPECT_TRUE(layerLocal(*picture).shake_) << word;
    }
    // Leaving the attribute out does not mean all layers.
    run("stoplquake");
    EXPECT_TRUE(layerLocal(*back).shake_);
    run("stoplquake", {{"layer", "all"}});
    EXPECT_FALSE(layerLocal(*back).shake_);
    EXPECT_FALSE(layerLocal(*picture).shake_);
}

TEST_F(QuakeTags, ShockAxesFollowLayerMode)
{
    run("shock", {{"vmax", "10"}, {"hmax", "3"}, {"sidemargin", "1"}, {"ignore", "2"}});
    // Shock amplitudes are scaled and cut but not doubled as the quake's are: 10 gives 18, and 3
    // gives 5.4, cut to 5.
    EXPECT_EQ(stage().shockAmpX, 18) << "layer mode 0: vmax swings sideways";
    EXPECT_EQ(stage().shockAmpY, 5);
    EXPECT_EQ(stage().shockSideMargin, 1);
    EXPECT_EQ(stage().shockUseMargin, 0);
    EXPECT_EQ(stage().shockIgnore, "2");

    // In this mode the axes swap: the same vmax of 10 now gives 18 on Y.
    krkrz::KAGService::instance().setStoryMode(1);
    run("shockT", {{"vmax", "10"}, {"hmax", "3"}}, true);
    EXPECT_EQ(stage().shockAmpX, 5) << "also started on the way to a jump";
    EXPECT_EQ(stage().shockAmpY, 18);
    // The margin of 1 from the first shock does not carry over when the attribute is left out.
    EXPECT_EQ(stage().shockSideMargin, 0);
}

TEST_F(QuakeTags, ShockDefaultsAndWshock)
{
    Kag::setNow(5000);
    run("shock");
    EXPECT_EQ(stage().shockDuration, 1000);
    EXPECT_FLOAT_EQ(stage().shockFrequency, 2.0f * std::numbers::pi_v<float>);
    EXPECT_EQ(stage().shockAmpX, 0);
    EXPECT_EQ(run("wshock"), 0) << "a shock without amplitude still lasts its time";
    // With the default 1000 ms a shock begun at 5000 still runs at 5999 and is over at 6000
    // exactly.
    Kag::setNow(5999);
    Kag::stepShock();
    EXPECT_EQ(run("wshock"), 0);
    Kag::setNow(6000);
    Kag::stepShock();
    EXPECT_EQ(run("wshock"), 1);

    // No length: recorded still, over at the next step instead of for good.
    run("shock", {{"time", "0"}, {"vmax", "10"}});
    // With a length, vmax 10 would give 18 here; a shock of no length gets no swing at all.
    EXPECT_EQ(stage().shockAmpX, 0);
    Kag::setNow(6001);
    Kag::stepShock();
    EXPECT_EQ(run("wshock"), 1);
    // The base must end up unshifted, with no sideways offset left on the picture.
    EXPECT_EQ(foreBase()->shakeOffset().x, 0.0f);
}

TEST_F(QuakeTags, LocktextshowingSetsTheTextLock)
{
    // Checked first, since a lock already set would let the test pass without the tag doing
    // anything.
    ASSERT_FALSE(story().textShowingLock);
    EXPECT_EQ(run("locktextshowing"), 1);
    EXPECT_TRUE(story().textShowingLock);
}

} // namespace
} // namespace dravel::test::kageffects
