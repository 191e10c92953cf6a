// The slide tags: the opening slide's new base over the back picture, the
// composite that loads the next picture first, and the closing slide that
// waits for its picture before it starts.
#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../KagImageFolder.h"
#include "../StoryEffectStage.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/loader/Loader.h"

namespace dravel::test::storyeffects {
namespace {

using SlideTags = StoryEffectStage;

LayerRef layerNamed(const char* name)
{
    // Null when the fore page has no layer of that name; the closing test uses this to see whether
    // its slide exists yet.
    return KagStageSnapshot::manager().getLayer(name, krkrz::kForePage);
}

TEST_F(SlideTags, OpenSlidesTheForePictureAwayOverTheBackOne)
{
    showPicture(*fore(), "old");
    showPicture(*back(), "new");
    // Both textures are taken before the tag runs, because it changes the fore base: afterwards
    // fore() shows the new picture and the old one is found only on the meshes.
    const auto oldPicture = fore()->getTexture(0);
    const auto newPicture = back()->getTexture(0);
    // Type 1 makes the slide vertical, and accel ends up as the slide's power.
    KagTagRun command("slideopen", {{"type", "1"}, {"time", "300"}, {"accel", "2"}});
    ASSERT_EQ(command.call(scenario_, 0), 0) << "waits for the slide";
    const LayerRef slide = fore();
    ASSERT_NE(slide->getTexture(0), oldPicture) << "a new fore base";
    EXPECT_EQ(slide->kind(), krkrz::kBaseLayerKind);
    EXPECT_EQ(slide->name(), "base");
    EXPECT_FALSE(layerLocal(*slide).slideclose_);
    EXPECT_TRUE(layerLocal(*slide).slidevertical_);
    EXPECT_EQ(layerLocal(*slide).slidetime_, 300);
    EXPECT_EQ(layerLocal(*slide).slidepower_, 2);
    EXPECT_EQ(layerLocal(*slide).slidestart_, kStart);
    EXPECT_EQ(slide->getTexture(0), newPicture);
    // At least three meshes are needed, as indices 1 and 2 are read next. They carry the old
    // picture, while the layer's own texture is already the new one.
    ASSERT_GE(slide->meshes().size(), 3u);
    EXPECT_EQ(slide->meshes()[1]->getTexture(0), oldPicture);
    EXPECT_EQ(slide->meshes()[2]->getTexture(0), oldPicture);

    // The end is measured on the module's clock from slidestart_, not on the elapsed time passed
    // in: both calls pass 16, but the one at 299 ms waits and the one at 300 ms is done.
    Kag::setNow(kStart + 299);
    EXPECT_EQ(command.call(scenario_, 16), 0);
    Kag::setNow(kStart + 300);
    EXPECT_EQ(command.call(scenario_, 16), 1);
    EXPECT_EQ(fore(), slide) << "a later call starts nothing new";
}

// A script's zero time still ends: the draw divides by it.
TEST_F(SlideTags, ZeroTimeEndsOnTheNextFrame)
{
    showPicture(*fore(), "old");
    showPicture(*back(), "new");
    KagTagRun command("slideopen", {{"time", "0"}});
    EXPECT_EQ(command.call(scenario_, 0), 0);
    // A time of 0 is raised to 1, so the slide is over one millisecond after its start.
    EXPECT_EQ(layerLocal(*fore()).slidetime_, 1);
    Kag::setNow(kStart + 1);
    EXPECT_EQ(command.call(scenario_, 16), 1);
}

// The composite does no work of its own here; it inserts other commands behind itself and is done
// at once. The order matters: the picture must be on the back page before the slide uncovers it.
TEST_F(SlideTags, OpenComboLoadsTheNextPictureFirst)
{
    KagTagRun command("slideopencomboT", {{"nextimage", "bg_blue"}, {"imcond", "1"}, {"time", "50"}});
    // Only the composite itself runs, so the commands it inserted can be read from the schedule
    // unexecuted.
    command.only("slideopencomboT");
    ASSERT_EQ(command.call(scenario_, 0), 1);
    ASSERT_EQ(command.commandNames(), (std::vector<std::string>{"slideopencomboT", "imageex", "slideopen"}));
    const auto& commands = command.schedule().commands();
    // The span is composite, load, slide: the second entry is the load and the last one the slide.
    // The load is sent to the back page's base.
    const KAGAttributeMap& load = (*std::next(commands.begin()))->attributes();
    EXPECT_STREQ(krkrz::findAttribute(load, "storage"), "bg_blue");
    EXPECT_STREQ(krkrz::findAttribute(load, "layer"), "base");
    EXPECT_STREQ(krkrz::findAttribute(load, "page"), "back");
    EXPECT_STREQ(krkrz::findAttribute(load, "imcond"), "1");
    EXPECT_EQ(krkrz::findAttribute(load, "time"), nullptr) << "only the picture's attributes";
    EXPECT_STREQ(krkrz::findAttribute((*std::prev(commands.end()))->attributes(), "time"), "50");

    // Without "nextimage" no load is inserted and the slide follows directly.
    KagTagRun plain("slideopencombo", {});
    plain.only("slideopencombo");
    ASSERT_EQ(plain.call(scenario_, 0), 1);
    EXPECT_EQ(plain.commandNames(), (std::vector<std::string>{"slideopencombo", "slideopen"}));
}

// The tag first loads into a hidden layer of its own and creates the slide, layer "9", only when
// that load has ended. Nothing is added to the folder, so the picture cannot be found: a load that
// ends without a picture also lets the slide start.
TEST_F(SlideTags, CloseWaitsForNextImage)
{
    kag::KagImageFolder folder;
    const auto loader = std::make_shared<mirel::app::loader::Loader>();
    mirel::app::loader::Loader::setInstance(loader);
    KagTagRun command("slideclosecombo", {{"nextimage", "x_missing"}, {"time", "200"}, {"type", "0"}});
    const std::size_t layers = manager().layerSet()->layers().size();
    // The second call with 0 matters: a repeated first frame must not start another load, which
    // the layer count below would show.
    for (const std::int32_t elapsed : {0, 0, 16, 32}) {
        EXPECT_EQ(command.call(scenario_, elapsed), 0) << "the loader's worker has not started";
    }
    const LayerRef loading = scenario_.pendingCharaLayer();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->isVisible());
    EXPECT_EQ(manager().layerSet()->layers().size(), layers + 1) << "one load, however often called";
    EXPECT_EQ(layerNamed("9"), nullptr) << "no slide before the picture is there";

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!loader->startWorker()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Every call answers 0, also the one that creates the slide, because the slide itself still
    // has to run.
    while (layerNamed("9") == nullptr && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(command.call(scenario_, 48), 0);
    }
    const LayerRef closing = layerNamed("9");
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(scenario_.pendingCharaLayer(), nullptr);
    // The layer used for loading leaves the stage once the slide has taken over.
    EXPECT_FALSE(inStage(loading));
    EXPECT_TRUE(layerLocal(*closing).slideclose_);
    EXPECT_EQ(closing->z(), 20000.0f);
    EXPECT_EQ(layerLocal(*closing).slidetime_, 200);
    EXPECT_EQ(layerLocal(*closing).slidestart_, kStart);
    // The clock was not moved while the picture loaded, so the slide started at kStart and its 200
    // ms end here.
    Kag::setNow(kStart + 200);
    EXPECT_EQ(command.call(scenario_, 64), 1);
    while (!loader->stopWorker() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace
} // namespace dravel::test::storyeffects
