// The noise tags: the page's noise layer with the tag's level, colour mode
// and switches, carried to the back page, and taken away again.
#include <gtest/gtest.h>

#include "../StoryEffectStage.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/tags/KAGStoryEffectRules.h"

namespace dravel::test::storyeffects {
namespace {

using NoiseTags = StoryEffectStage;

// Runs the noise commands and reads their effect from the one layer called "noise" that each page
// may hold; noiseOf() looks it up and answers null when the page has none. A repeated "noise"
// changes the layer already there, so a pointer taken earlier shows the new settings. Removal only
// takes the layer off the stage, so tests fetch their pointers beforehand and can still read the
// layer's fields afterwards.
LayerRef noiseOf(std::int32_t page)
{
    return KagStageSnapshot::manager().getLayer("noise", page);
}

TEST_F(NoiseTags, MonocroOnlyForOne)
{
    struct Case {
        KAGAttributeMap attributes;
        bool monochrome;
    };
    // A missing attribute counts as monochrome. Otherwise the leading number decides: "1x" reads
    // as 1 and is on, while "yes" has no number and is off.
    const Case cases[] = {
        {{}, true},
        {{{"monocro", "1"}}, true},
        {{{"monocro", "0"}}, false},
        {{{"monocro", "2"}}, false},
        {{{"monocro", "yes"}}, false},
        {{{"monocro", "1x"}}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(krkrz::noiseMonochrome(c.attributes), c.monochrome);
        // The layer stays between rows, so the command must write the switch each time, off as
        // well as on.
        ASSERT_EQ(run("noise", c.attributes), 1);
        const LayerRef layer = noiseOf(krkrz::kForePage);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layerLocal(*layer).noisemono_, c.monochrome) << "through the tag";
    }
}

TEST_F(NoiseTags, DefaultsAndSwitchesOnTheChosenPage)
{
    ASSERT_EQ(run("noise"), 1);
    const LayerRef fore = noiseOf(krkrz::kForePage);
    ASSERT_NE(fore, nullptr);
    EXPECT_EQ(layerLocal(*fore).noiselevel_, 128);
    EXPECT_EQ(layerLocal(*fore).noisestart_, kStart);
    EXPECT_FALSE(layerLocal(*fore).noisedodge_);
    EXPECT_FALSE(layerLocal(*fore).noiseflag_);
    EXPECT_FALSE(fore->isLayerFore());
    EXPECT_EQ(fore->z(), 9999.0f);
    EXPECT_EQ(noiseOf(krkrz::kBackPage), nullptr) << "fore page unless told";

    ASSERT_EQ(
        run("noiseT",
            {{"page", "back"}, {"opacity", "400"}, {"type", "ltDodge"}, {"layerfore", "true"}, {"dodgetrans", "1"}}),
        1);
    const LayerRef back = noiseOf(krkrz::kBackPage);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->isVisible());
    EXPECT_EQ(layerLocal(*back).noiselevel_, 255) << "clamped";
    EXPECT_TRUE(layerLocal(*back).noisedodge_);
    EXPECT_TRUE(layerLocal(*back).noiseflag_);
    EXPECT_TRUE(back->isLayerFore());

    // Only the exact words switch on.
    ASSERT_EQ(run("noise", {{"type", "ltdodge"}, {"layerfore", "True"}, {"dodgetrans", "2"}, {"opacity", "-5"}}), 1);
    EXPECT_FALSE(layerLocal(*fore).noisedodge_);
    EXPECT_FALSE(fore->isLayerFore());
    EXPECT_FALSE(layerLocal(*fore).noiseflag_);
    EXPECT_EQ(layerLocal(*fore).noiselevel_, 0);

    // The once form leaves the fore flag and turns the dodge transition off.
    fore->setLayerFore(true);
    layerLocal(*fore).noiseflag_ = true;
    ASSERT_EQ(run("noise_onceT", {{"time", "500"}, {"opacity", "20"}}), 1);
    EXPECT_TRUE(fore->isLayerFore());
    EXPECT_FALSE(layerLocal(*fore).noiseflag_);
    EXPECT_FALSE(layerLocal(*fore).noiseonce_);
    EXPECT_EQ(layerLocal(*fore).noiselevel_, 20);
}

TEST_F(NoiseTags, BackCopyAndRemovals)
{
    ASSERT_EQ(run("noise_back"), 1);
    EXPECT_EQ(noiseOf(krkrz::kBackPage), nullptr) << "nothing without a fore noise layer";

    ASSERT_EQ(run("noise", {{"opacity", "77"}, {"monocro", "0"}, {"dodgetrans", "1"}}), 1);
    // Moves the clock so that the copy's start time can be told from the fore layer's: the copy
    // takes its settings from there but begins at the present time.
    Kag::setNow(kStart + 500);
    ASSERT_EQ(run("noise_back", {{"transonce", "true"}}), 1);
    const LayerRef back = noiseOf(krkrz::kBackPage);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(layerLocal(*back).noiselevel_, 77);
    EXPECT_FALSE(layerLocal(*back).noisemono_);
    EXPECT_TRUE(layerLocal(*back).noiseflag_);
    EXPECT_TRUE(layerLocal(*back).noiseonce_);
    EXPECT_EQ(layerLocal(*back).noisestart_, kStart + 500);

    ASSERT_EQ(run("noise_noback"), 1);
    EXPECT_FALSE(inStage(back));
    // Looked up before "noise_off", because the stage no longer finds it afterwards.
    const LayerRef fore = noiseOf(krkrz::kForePage);
    ASSERT_EQ(run("noise_off"), 1);
    EXPECT_FALSE(inStage(fore));
    EXPECT_FALSE(fore->isVisible());

    ASSERT_EQ(run("noise"), 1);
    ASSERT_EQ(run("noise", {{"page", "back"}}), 1);
    // Taken while both layers are still on the stage; the single "stopnoiseT" must then remove the
    // two and set their start times to 0.
    const LayerRef both[] = {noiseOf(krkrz::kForePage), noiseOf(krkrz::kBackPage)};
    ASSERT_EQ(run("stopnoiseT"), 1);
    for (const LayerRef& layer : both) {
        EXPECT_FALSE(inStage(layer));
        EXPECT_EQ(layerLocal(*layer).noisestart_, 0);
    }
    EXPECT_EQ(run("stopnoise"), 1) << "nothing left to stop";
}

} // namespace
} // namespace dravel::test::storyeffects
