// The mosaic pulse: the fore base without a capture, or a named fore layer
// with one; a script's zero time still ends.
#include <gtest/gtest.h>

#include "../StoryEffectStage.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"

namespace dravel::test::storyeffects {
namespace {

using PrickTags = StoryEffectStage;

TEST_F(PrickTags, BaseOrNamedLayer)
{
    ASSERT_EQ(run("prick"), 1);
    EXPECT_EQ(layerLocal(*fore()).prickduration_, 100);
    EXPECT_EQ(layerLocal(*fore()).prickmaxsize_, 16);
    EXPECT_EQ(layerLocal(*fore()).prickstart_, kStart);

    ASSERT_EQ(run("prickT", {{"time", "0"}, {"maxsize", "40"}, {"mode", "2"}}), 1);
    EXPECT_EQ(layerLocal(*fore()).prickduration_, 1) << "below 1 ms the draw would divide by zero";
    EXPECT_EQ(layerLocal(*fore()).prickmaxsize_, 40);

    // Any script size draws: the block size is worked out in doubles and
    // clamped before it becomes an integer.
    for (const char* size : {"-2147483648", "2147483647"}) {
        ASSERT_EQ(run("prick", {{"maxsize", size}, {"time", "100"}}), 1);
        krkrz::Kag::setNow(kStart + 50);
        fore()->draw({0.0f, 0.0f, 0.0f});
        krkrz::Kag::setNow(kStart);
    }

    const LayerRef named = KagStageSnapshot::add("7", krkrz::kForePage);
    const LayerRef backNamed = KagStageSnapshot::add("8", krkrz::kBackPage);
    fore()->endPrick();
    ASSERT_EQ(run("prick", {{"mode", "1"}, {"layer", "7"}, {"time", "250"}}), 1);
    EXPECT_EQ(layerLocal(*named).prickduration_, 250);
    EXPECT_EQ(layerLocal(*named).prickstart_, kStart);
    EXPECT_EQ(layerLocal(*fore()).prickduration_, 0) << "mode 1 leaves the base alone";

    ASSERT_EQ(run("prick", {{"mode", "1"}, {"layer", "8"}}), 1);
    EXPECT_EQ(layerLocal(*backNamed).prickduration_, 0) << "only a fore layer";
    EXPECT_EQ(layerLocal(*fore()).prickduration_, 0);
}

} // namespace
} // namespace dravel::test::storyeffects
