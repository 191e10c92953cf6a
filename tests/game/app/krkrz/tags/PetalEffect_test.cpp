// The falling petals: one source load per call of "petalinit", the spawn's
// draws in their order, the fall, sway and sprite frames of a petal, the
// fade of "petalopt" and the sweep of "petaluninit".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "../KagImageFolder.h"
#include "../StoryEffectStage.h"
#include "game/app/krkrz/tags/KagPetalChips.h"
#include "game/app/krkrz/tags/KagPetalPlugin.h"
#include "game/app/krkrz/base/KagRandom.h"

namespace dravel::test::storyeffects {
namespace {

using krkrz::KagPetalKind;
using krkrz::KagPetalPlugin;

// Runs the petal effect in two ways. Most tests go through the "petalinit" tag and find the plugin
// in scenario_; the draw order and fall tests build a KagPetalPlugin directly and call update()
// themselves. Either way the order is the same: sources load over several calls, the petals spawn
// on the back page, and bringPetalsForward() must run before they move. All petals draw from the
// one KagRandom sequence, so the fixture seeds it around each test.
class PetalEffect : public StoryEffectStage {
protected:
    void SetUp() override
    {
        StoryEffectStage::SetUp();
        krkrz::KagRandom::seed(1);
    }
    void TearDown() override
    {
        // Tests move the shared sequence on by different amounts, and one seeds it with 99;
        // seeding again leaves the next user a known start.
        krkrz::KagRandom::seed(1);
        StoryEffectStage::TearDown();
    }

    // Five kinds of the built-in white picture: each source is there as
    // soon as it is asked for.
    static std::shared_ptr<KagPetalPlugin> runningPlugin()
    {
        // Only the first kind has 3 frames, so a petal's frame count tells whether kind 0 or one
        // of the others was drawn.
        const std::vector<KagPetalKind> kinds = {
            {"white", 3, 120}, {"white", 5, 120}, {"white", 5, 120}, {"white", 5, 120}, {"white", 5, 120}};
        auto plugin = std::make_shared<KagPetalPlugin>(kinds);
        // Starts at 1 because the call that ends the loop is not counted in its body: five calls
        // that each add a source, then one that reports them ready, make 6.
        std::int32_t calls = 1;
        while (!plugin->loadSources(nullptr)) {
            ++calls;
        }
        EXPECT_EQ(calls, 6) << "one new source per call";
        plugin->spawnPetals();
        return plugin;
    }

    // The petal layers come to the fore page with the next page change.
    static void bringPetalsForward()
    {
        // Stands in for the page change by clearing the back flag of every layer with the prefix;
        // the layers themselves stay the same objects.
        for (const LayerRef& layer : manager().layerSet()->layers()) {
            if (layer->name().starts_with("petal_")) {
                layer->setBack(false);
            }
        }
    }

    // "petalinit" called frame after frame until the chips have loaded.
    void startThroughTag(kag::KagImageFolder& folder)
    {
        // Each chip is a horizontal strip of 64 x 64 frames, so a chip of 5 frames needs a picture
        // 320 wide.
        for (const auto& chip : mirel::app::krkrz::kPetalChips) {
            folder.addWebp(chip.image, kag::KagImageFolder::plain(64 * chip.frames, 64, 250, 180, 200),
                           64 * chip.frames, 64);
        }
        folder.start();
        KagTagRun init("petalinit", {});
        // The condition itself calls the tag, so the step function is empty. A failed ASSERT
        // leaves only this helper, which is why the tests check petalPlugin() for null afterwards.
        ASSERT_TRUE(kag::pollUntil([] {}, [&] { return init.call(scenario_, 16) != 0; }));
    }

    // Looks on the fore page only, so call bringPetalsForward() first.
    static LayerRef petalLayer(const krkrz::KagPetal& petal)
    {
        return manager().getLayer(petal.layerName().c_str(), krkrz::kForePage);
    }

    // Numbers wrap after 16, so a count of 18 would end with "petal_0" again. The names come in
    // spawn order, with "petal_10" after "petal_9".
    static std::vector<std::string> petalNames(std::size_t count)
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i) {
            names.push_back("petal_" + std::to_string(i % 17));
        }
        return names;
    }
};

TEST_F(PetalEffect, InitWaitsOneLoadPerCall)
{
    kag::KagImageFolder folder;
    for (const auto& chip : mirel::app::krkrz::kPetalChips) {
        folder.addWebp(chip.image, kag::KagImageFolder::plain(64 * chip.frames, 64, 250, 180, 200), 64 * chip.frames,
                       64);
    }
    folder.start();
    // Layers present before the tag are subtracted below, so that only the sources are counted.
    const std::size_t before = manager().layerSet()->layers().size();
    KagTagRun command("petalinit", {});
    std::int32_t waits = 0;
    std::size_t sources = 0;
    std::int32_t result = 0;
    // Bounds the loop: a load that never finishes fails the check on result instead of hanging the
    // test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (result == 0 && std::chrono::steady_clock::now() < deadline) {
        result = command.call(scenario_, waits == 0 ? 0 : 16);
        // Counts only while the tag still waits. The finishing call also adds the 17 petal layers,
        // which would break the limit of one new layer per call.
        if (result == 0) {
            ++waits;
            const std::size_t now = manager().layerSet()->layers().size() - before;
            EXPECT_LE(now, sources + 1) << "at most one new load per call";
            sources = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_EQ(result, 1);
    // Sources rise by at most one per waiting call, so reaching five takes at least five waits; a
    // slow loader adds more.
    EXPECT_GE(waits, 5);
    EXPECT_EQ(sources, 5u);
    ASSERT_NE(scenario_.petalPlugin(), nullptr);
    EXPECT_EQ(namesStartingWith("petal_"), petalNames(17));
    for (const LayerRef& layer : manager().layerSet()->layers()) {
        if (layer->name().starts_with("petal_")) {
            EXPECT_TRUE(layer->isBack());
            EXPECT_FALSE(layer->isVisible());
            EXPECT_NE(layer->getTexture(0), nullptr) << "the source's picture";
        }
    }
}

TEST_F(PetalEffect, DrawOrderOfRandomNumbers)
{
    krkrz::KagRandom::seed(99);
    std::vector<float> r;
    // Five numbers for each of 17 petals, in the order kind, x, y, layer order, fall speed.
    for (int i = 0; i < 17 * 5; ++i) {
        r.push_back(static_cast<float>(krkrz::KagRandom::next()) / 32767.0f);
    }
    // Seeding again replays the numbers recorded in r. Anything that drew a number between here
    // and the spawn, loading included, would shift every expectation below.
    krkrz::KagRandom::seed(99);
    const auto plugin = runningPlugin();
    ASSERT_EQ(plugin->petals().size(), 17u);
    for (std::size_t i = 0; i < 17; ++i) {
        const krkrz::KagPetal& petal = *plugin->petals()[i];
        const float* draw = &r[i * 5];
        // A draw of 0.5 gives 2.5, cut to kind 2. A draw of exactly 1.0 would give 5, past the
        // last kind, hence the limit of 4.
        const auto kind = std::min<std::size_t>(static_cast<std::size_t>(5.0f * draw[0]), 4);
        EXPECT_EQ(petal.kind().frames, kind == 0 ? 3 : 5);
        EXPECT_FLOAT_EQ(petal.x(), draw[1] * 780.0f + 10.0f);
        // A draw of 0.5 gives 290 + 10 - 600 = -300, above the screen. Petal 0 has a fixed start,
        // yet its y number is still used up; otherwise the later petals would not line up with i *
        // 5.
        EXPECT_FLOAT_EQ(petal.y(), i == 0 ? -10.0f : draw[2] * 580.0f + 10.0f - 600.0f);
        EXPECT_FLOAT_EQ(petal.startY(), petal.y());
        EXPECT_EQ(petal.order(), draw[3] > 0.3f ? 8000 : 10);
        EXPECT_FLOAT_EQ(petal.vy(), 2.1f + draw[4] * 0.2f);
        EXPECT_GE(petal.y(), -590.0f);
        EXPECT_LE(petal.y(), -10.0f);
        const LayerRef layer = manager().getLayer(petal.layerName().c_str(), krkrz::kBackPage);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->z(), static_cast<float>(petal.order()));
        EXPECT_EQ(layer->frameCount(), petal.kind().frames);
    }
}

TEST_F(PetalEffect, HiddenWithinFifthOfSecond)
{
    // No effect runs yet, and the tag still has to finish with 1 so that a script can go on.
    ASSERT_EQ(run("petalopt", {{"backvisible", "false"}}), 1) << "nothing without the effect";
    kag::KagImageFolder folder;
    startThroughTag(folder);
    const auto& running = scenario_.petalPlugin();
    ASSERT_NE(running, nullptr);
    bringPetalsForward();

    ASSERT_EQ(run("petalopt", {{"backvisible", "False"}}), 1);
    running->update(0.1f);
    EXPECT_FLOAT_EQ(running->opacity(), 1.0f) << "only the exact words change the target";

    ASSERT_EQ(run("petalopt", {{"backvisible", "false"}}), 1);
    running->update(0.1f);
    // The opacity moves by 5 per second towards its target: 0.1 s takes 1.0 to 0.5. The layer gets
    // 0.5 x 255 = 127.5, cut to 127.
    EXPECT_FLOAT_EQ(running->opacity(), 0.5f);
    const LayerRef first = petalLayer(*running->petals()[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->opacity(), 127);
    running->update(0.1f);
    EXPECT_FLOAT_EQ(running->opacity(), 0.0f);
    EXPECT_EQ(first->opacity(), 0);
    running->update(0.1f);
    EXPECT_FLOAT_EQ(running->opacity(), 0.0f) << "stops at the target";

    ASSERT_EQ(run("petalopt", {{"backvisible", "true"}}), 1);
    running->update(0.15f);
    EXPECT_FLOAT_EQ(running->opacity(), 0.75f);
    // From 0.75 another 0.15 s would reach 1.5, so this step checks the stop at the upper target.
    running->update(0.15f);
    EXPECT_FLOAT_EQ(running->opacity(), 1.0f);
    EXPECT_EQ(first->opacity(), 255);
}

TEST_F(PetalEffect, FallSwayAndFrames)
{
    const auto plugin = runningPlugin();
    const krkrz::KagPetal& petal = *plugin->petals()[1];
    const float y = petal.y();
    plugin->update(0.5f);
    EXPECT_FLOAT_EQ(petal.y(), y) << "a petal on the back page stays";

    bringPetalsForward();
    plugin->update(0.1f);
    // The fall is speed x seconds x 20: a petal with speed 2.1 drops 4.2 in this step.
    EXPECT_FLOAT_EQ(petal.y(), y + petal.vy() * 0.1f * 20.0f);
    EXPECT_EQ(petal.frame(), 0);
    plugin->update(0.1f);
    EXPECT_EQ(petal.frame(), 1) << "0.2 s over 0.15";
    plugin->update(0.1f);
    EXPECT_EQ(petal.frame(), 1) << "the excess was dropped";
    // Each step of 0.16 s is longer than the 0.15 s of a frame and moves on by exactly one, as the
    // excess is dropped. Two whole rounds therefore end on the frame they began with.
    for (int i = 0; i < 2 * petal.kind().frames; ++i) {
        plugin->update(0.16f);
    }
    EXPECT_EQ(petal.frame(), 1) << "wrapped around to frame 0 and on";
    EXPECT_EQ(petalLayer(petal)->meshes()[0]->currentFrame(), 1);

    bool restarted = false;
    // A petal falls at least 2.1 x 20 = 42 per second, so sixty steps cover about 2520, far more
    // than the way down from -590. Falling only raises y, so a smaller y marks the restart.
    for (int i = 0; i < 60 && !restarted; ++i) {
        const float before = petal.y();
        plugin->update(1.0f);
        restarted = petal.y() < before;
    }
    ASSERT_TRUE(restarted);
    EXPECT_FLOAT_EQ(petal.y(), petal.startY());
    // A restart keeps the start height but x stays within the same 10 to 790 that the spawn draws
    // from.
    EXPECT_GE(petal.x(), 10.0f);
    EXPECT_LE(petal.x(), 790.0f);
}

TEST_F(PetalEffect, UninitSweepsEveryPetalLayer)
{
    kag::KagImageFolder folder;
    startThroughTag(folder);
    ASSERT_NE(scenario_.petalPlugin(), nullptr);
    const std::size_t before = manager().layerSet()->layers().size();
    KagTagRun again("petalinit", {});
    EXPECT_EQ(again.call(scenario_, 0), 1) << "the sources are there";
    EXPECT_EQ(manager().layerSet()->layers().size(), before) << "names repeat; the back page has them";
    bringPetalsForward();
    // The petals are now on the fore page; attaching them again must find those layers rather than
    // add a second set of 17.
    scenario_.petalPlugin()->reattachPetals();
    EXPECT_EQ(namesStartingWith("petal_").size(), 17u) << "fore layers count with the flag";
    ASSERT_EQ(run("petalopt"), 1);
    EXPECT_EQ(namesStartingWith("petal_").size(), 17u);

    // The effect did not create this layer. It carries the prefix, so the sweep by name below has
    // to remove it as well.
    KagStageSnapshot::add("petal_extra", krkrz::kForePage);
    EXPECT_EQ(run("petal_changeopacity", {{"endopacity", "0"}, {"time", "500"}}), 1);
    EXPECT_EQ(run("petalnoexchange"), 1);
    EXPECT_FLOAT_EQ(scenario_.petalPlugin()->opacity(), 1.0f) << "both change nothing";

    EXPECT_TRUE(Kag::moduleState().frameHook) << "the effect moves from the module's frame hook";
    ASSERT_EQ(run("petaluninit"), 1);
    EXPECT_EQ(scenario_.petalPlugin(), nullptr);
    EXPECT_TRUE(namesStartingWith("petal_").empty());
    EXPECT_EQ(manager().layerSet()->layers().size(), 2u) << "the sources went too";
    EXPECT_FALSE(Kag::moduleState().frameHook) << "the hook leaves with the effect";
    EXPECT_EQ(Kag::moduleState().animations.size(), animationsAtStart());
    // With the effect gone both tags still finish with 1, so a script may repeat them.
    EXPECT_EQ(run("petaluninit"), 1);
    EXPECT_EQ(run("petalopt", {{"backvisible", "true"}}), 1);
}

} // namespace
} // namespace dravel::test::storyeffects
