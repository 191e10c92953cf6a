// The TV-off family: the picture the tag names (or the fore base) switched
// off, the fore pictures cleared, the waits for every TV-off, and the
// composites that end on a black or a given base picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../StoryEffectStage.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"

namespace dravel::test::storyeffects {
namespace {

class TvOffTags : public StoryEffectStage {
protected:
    // Runs `tag` alone and answers its span's commands.
    std::vector<std::shared_ptr<krkrz::ScenarioData>> expand(const char* tag, KAGAttributeMap attributes)
    {
        KagTagRun command(tag, std::move(attributes));
        command.only(tag);
        EXPECT_EQ(command.call(scenario_, 0), 1);
        const auto& commands = command.schedule().commands();
        return {commands.begin(), commands.end()};
    }

    static std::string attribute(const krkrz::ScenarioData& data, const char* key)
    {
        const char* value = krkrz::findAttribute(data.attributes(), key);
        return value != nullptr ? value : "(none)";
    }

    static LayerRef picture(const char* name, char code)
    {
        const LayerRef layer = KagStageSnapshot::add(name, krkrz::kForePage);
        layer->setPositionCode(static_cast<std::uint16_t>(code));
        return layer;
    }
};

TEST_F(TvOffTags, FoldcomboShowsBlackTwice)
{
    const auto commands = expand("foldcomboT", {{"time", "700"}, {"mode", "2"}});
    ASSERT_EQ(commands.size(), 5u);
    const char* names[] = {"foldcomboT", "fold", "wfold", "imageex", "image4demo"};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i]->name, names[i]);
    }
    EXPECT_EQ(attribute(*commands[1], "time"), "700");
    EXPECT_EQ(attribute(*commands[2], "mode"), "2");
    for (const auto& shown : {commands[3], commands[4]}) {
        EXPECT_EQ(attribute(*shown, "page"), "fore");
        EXPECT_EQ(attribute(*shown, "layer"), "base");
        EXPECT_EQ(attribute(*shown, "storage"), "black");
        EXPECT_EQ(attribute(*shown, "time"), "(none)");
    }
}

TEST_F(TvOffTags, BroadencomboShowsTheGivenPicture)
{
    const auto commands = expand("broadencombo", {{"storage", "bg_blue"}, {"time", "300"}});
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[1]->name, "broaden");
    EXPECT_EQ(commands[2]->name, "wbroaden");
    EXPECT_EQ(attribute(*commands[1], "storage"), "bg_blue");
    for (const auto& shown : {commands[3], commands[4]}) {
        EXPECT_EQ(attribute(*shown, "storage"), "bg_blue");
        EXPECT_EQ(attribute(*shown, "time"), "(none)");
    }
    const auto bare = expand("broadencomboT", {});
    ASSERT_EQ(bare.size(), 5u);
    EXPECT_EQ(attribute(*bare[4], "storage"), "(none)");
    EXPECT_EQ(attribute(*bare[4], "page"), "fore");
}

// Without a storage the fore base switches off; every fore picture goes
// but those placed absolute, haze, noise or superpose; "black" follows
// once no TV-off is left.
TEST_F(TvOffTags, ComboSwitchesTheForeBaseOffThenShowsBlack)
{
    showPicture(*fore(), "bg_red");
    const LayerRef character = picture("chara", 'c');
    const LayerRef kept = picture("bar", 'a');
    const LayerRef backPicture = KagStageSnapshot::add("other", krkrz::kBackPage);
    KagTagRun command("tvoffcomboT", {{"time", "400"}});
    EXPECT_EQ(command.call(scenario_, 0), 0);
    const LayerRef base = fore();
    ASSERT_NE(layerLocal(*base).transanim_, nullptr);
    EXPECT_TRUE(base->isVisible());
    EXPECT_FALSE(inStage(character));
    EXPECT_TRUE(inStage(kept));
    EXPECT_TRUE(inStage(backPicture));
    EXPECT_EQ(run("wfold"), 0);
    EXPECT_EQ(run("wbroaden"), 0);
    EXPECT_EQ(command.call(scenario_, 16), 0) << "the TV-off runs";
    EXPECT_NE(base->storage(), "black");

    layerLocal(*base).transanim_.reset();
    EXPECT_EQ(run("wfold"), 1);
    EXPECT_EQ(command.call(scenario_, 32), 1);
    EXPECT_EQ(base->storage(), "black");
}

// A storage that a fore picture shows: that layer switches off instead.
TEST_F(TvOffTags, FoldTakesThePictureShowingTheStorage)
{
    const LayerRef shown = picture("chara", 'c');
    shown->setStorageName("face_a");
    shown->setVisible(false);
    EXPECT_EQ(run("fold", {{"storage", "face_a"}}), 1);
    EXPECT_NE(layerLocal(*shown).transanim_, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(layerLocal(*fore()).transanim_, nullptr);
    EXPECT_EQ(scenario_.pendingCharaLayer(), nullptr);
}

} // namespace
} // namespace dravel::test::storyeffects
