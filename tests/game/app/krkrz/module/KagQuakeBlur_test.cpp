// The Kag module's shock and blur on the null GL backend: the damped sine
// on the fore base and image layers with its margins and exemptions, and
// the blur's per-layer pass (selectors, fades, the fade-out's end) and its
// whole-stage animation.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "../KagEffectStage.h"
#include "../KagResourceFolder.h"
#include "../KagScriptedScenario.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGTagRegistry.h"
#include "game/app/krkrz/transition/KAGTransStage.h"

namespace dravel::test::kageffects {
namespace {

// One full turn over a shock's length, so the quarter points of the duration land on sine values
// 1, 0 and -1 and the expected offsets can be worked out by hand.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The three fixtures add nothing to EffectStage; the separate names only sort the tests into
// suites.
class KagShock : public EffectStage {};
class KagBlur : public EffectStage {};
class KagEffectUpdate : public EffectStage {};

// A scenario held on its only command, so that updates keep stepping it.
class HoldingScenario : public krkrz::KagScenario {
public:
    // Used both to register the handler and to write the script in the step loop test, so the two
    // can't drift apart.
    static constexpr const char* kTag = "kageffects_hold";

    explicit HoldingScenario(const char* name) : KagScenario(name, kNoStartLine, nullptr) {}
    // Registered through a cast to the base class's handler type, so the tag may only run on a
    // HoldingScenario object. Returning 0 is what keeps the scenario on this command.
    std::int32_t hold(krkrz::KagExecContext*, krkrz::ScenarioData*, std::int32_t) { return 0; }

private:
    // Registered while the scenario lives, so later tests see the registry as built.
    krkrz::ScopedTagRegistration tag_{kTag, static_cast<krkrz::KagTagHandler>(&HoldingScenario::hold)};
};

// The three edges of a layer's first mesh that the margins can move. The expectations below take y
// as growing upwards: a taller quad has a larger top, a lower one a smaller bottom.
struct Quad {
    float left;
    float top;
    float bottom;
};

// Vertex 0 gives the left and top edges and vertex 1 the bottom, so this relies on the mesh's
// vertex order and on the layer having at least one mesh.
Quad quadOf(const krkrz::KAGLayer& layer)
{
    const auto& v = layer.meshes()[0]->vertices();
    return {v[0].x, v[0].y, v[1].y};
}

// The clock must be set before the step, which takes its time from it; the argument is an absolute
// time, not one counted from the shock's start.
void stepShockAt(std::int32_t time)
{
    Kag::setNow(time);
    Kag::stepShock();
}

TEST_F(KagShock, DampedSineMovesForeLayersAndEndsWithPlainQuads)
{
    const LayerRef image = addLayer(1, "1");
    const Quad plainBase = quadOf(*foreBase());
    const Quad plainImage = quadOf(*image);
    const std::int32_t start = Kag::now();
    Kag::startShock(1000, kTwoPi, 10, 10, "", false, false, false, false);
    struct Step {
        std::int32_t at;
        float base;
    };
    // The offset is amplitude * sin(angle * t) * (1 - t), with t the elapsed share of the
    // duration. At 250 of 1000 that is 10 * 1 * 0.75 = 7.5, at 750 it is 10 * -1 * 0.25 = -2.5.
    // Image layers move by half of it.
    for (const Step s : {Step{250, 7.5f}, Step{500, 0.0f}, Step{750, -2.5f}}) {
        SCOPED_TRACE(s.at);
        stepShockAt(start + s.at);
        EXPECT_NEAR(foreBase()->shakeOffset().x, s.base, 1e-5f);
        EXPECT_NEAR(foreBase()->shakeOffset().y, s.base, 1e-5f);
        EXPECT_NEAR(image->shakeOffset().x, s.base / 2, 1e-5f);
        EXPECT_NEAR(image->shakeOffset().y, s.base / 2, 1e-5f);
    }
    EXPECT_EQ(manager()->backBase()->shakeOffset().x, 0.0f) << "the back page stays";
    // Reaching the full duration ends the shock: the offsets return to zero, and the stage's
    // duration and start are zeroed as well.
    stepShockAt(start + 1000);
    EXPECT_EQ(foreBase()->shakeOffset().x, 0.0f);
    EXPECT_EQ(image->shakeOffset().y, 0.0f);
    EXPECT_EQ(stage().shockDuration, 0);
    EXPECT_EQ(stage().shockStart, 0);
    EXPECT_FLOAT_EQ(quadOf(*foreBase()).left, plainBase.left);
    EXPECT_FLOAT_EQ(quadOf(*image).top, plainImage.top);
}

TEST_F(KagShock, ImageMarginsIgnoredLayerAndBars)
{
    const LayerRef image = addLayer(1, "1");
    const LayerRef ignored = addLayer(1, "2");
    // Exempt by its own name, unlike layer "2", which is exempt because it is passed to
    // startShock.
    const LayerRef bar = addLayer(1, "cinescoU");
    const Quad plain = quadOf(*image);
    const Quad plainBar = quadOf(*bar);
    // The first three flags go into startShock; the last three say which edges of the image's quad
    // must have moved outwards.
    struct Case {
        const char* name;
        bool bottom;
        bool side;
        bool topBottom;
        bool wider;
        bool taller;
        bool lower;
    };
    // The flags are not independent. With bottom set, side no longer widens the quad and only the
    // lower edge moves; topBottom moves all the edges checked here, even with the other two set.
    for (const Case c :
         {Case{"none", false, false, false, false, false, false}, Case{"side", false, true, false, true, false, false},
          Case{"bottom", true, true, false, false, false, true},
          Case{"topbottom", true, true, true, true, true, true}}) {
        SCOPED_TRACE(c.name);
        // One past the current time, so each case starts after the end step of the case before it.
        const std::int32_t start = Kag::now() + 1;
        Kag::setNow(start);
        Kag::startShock(1000, kTwoPi, 40, 40, "2", false, c.bottom, c.side, c.topBottom);
        stepShockAt(start + 250);
        const Quad q = quadOf(*image);
        EXPECT_EQ(q.left < plain.left, c.wider);
        EXPECT_EQ(q.top > plain.top, c.taller);
        EXPECT_EQ(q.bottom < plain.bottom, c.lower);
        // 40 * 1 * 0.75 = 30 for the base, halved to 15 for an image, whichever margins are in
        // use.
        EXPECT_FLOAT_EQ(image->shakeOffset().x, 15.0f);
        EXPECT_EQ(ignored->shakeOffset().x, 0.0f);
        EXPECT_EQ(bar->shakeOffset().x, 0.0f);
        EXPECT_FLOAT_EQ(quadOf(*bar).left, plainBar.left);
        // Ending the shock also takes the margins off again, which the next case needs for its
        // comparison with the plain quad.
        stepShockAt(start + 1000);
        EXPECT_FLOAT_EQ(quadOf(*image).left, plain.left);
    }
}

TEST_F(KagShock, BaseMarginOnlyInThePlayModes)
{
    const Quad plain = quadOf(*foreBase());
    struct Case {
        std::int32_t playMode;
        bool useMargin;
        std::int32_t fadeStart;
        bool widened;
    };
    // Play mode 0 never widens the base here, even with useMargin. Mode 1 does so when either
    // useMargin is set or fadeStart is non-zero.
    for (const Case c :
         {Case{0, true, 0, false}, Case{1, true, 0, true}, Case{1, false, 5, true}, Case{1, false, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.playMode << " " << c.useMargin << " " << c.fadeStart);
        Kag::setPlayMode(c.playMode);
        stage().fadeStart = c.fadeStart;
        const std::int32_t start = Kag::now() + 1;
        Kag::setNow(start);
        Kag::startShock(1000, kTwoPi, 10, 10, "", c.useMargin, false, false, false);
        stepShockAt(start + 250);
        EXPECT_EQ(quadOf(*foreBase()).left < plain.left, c.widened);
        stepShockAt(start + 1000);
    }
    stage().fadeStart = 0;
}

TEST_F(KagBlur, FadeOutEndClearsLaterLayers)
{
    // Set order: fore base (category 0), image "1", then base-like layer "x".
    const LayerRef image = addLayer(1, "1");
    const LayerRef later = addLayer(0, "x");
    // Blurred by hand beforehand, so that a cleared layer can be told from one the pass left
    // alone.
    for (const LayerRef& layer : {foreBase(), later}) {
        layerLocal(*layer).blurlevel_ = 5;
        layerLocal(*layer).blurmix_ = 1.0f;
    }
    const std::int32_t start = Kag::now();
    // The first update falls at elapsed time 0, so the level is already 5 while the mix is still 0
    // / 400 = 0.
    Kag::startBlur(1, 400, 5, true, 0, 0, true);
    Kag::updateBlur();
    EXPECT_FLOAT_EQ(layerLocal(*image).blurmix_, 0.0f);
    EXPECT_EQ(layerLocal(*image).blurlevel_, 5);
    Kag::setNow(start + 400);
    Kag::updateBlur();
    ASSERT_FLOAT_EQ(layerLocal(*image).blurmix_, 1.0f);

    // The fade-out a tag sets, over 200 ms.
    stage().blurFadingIn = 0;
    stage().blurFadingOut = 1;
    stage().blurDuration = 200;
    stage().blurStart = start + 400;
    // Halfway through the fade-out: 1 - 100 / 200 = 0.5.
    Kag::setNow(start + 500);
    Kag::updateBlur();
    EXPECT_FLOAT_EQ(layerLocal(*image).blurmix_, 0.5f);
    EXPECT_EQ(layerLocal(*later).blurlevel_, 5) << "selector 1 passes over other categories";

    // The pass walks the layers in set order. Once the image reaches the end of its fade, the
    // layers after it are cleared whatever their category, while the fore base, already passed
    // over, keeps its level.
    Kag::setNow(start + 600);
    Kag::updateBlur();
    EXPECT_EQ(layerLocal(*image).blurlevel_, 0);
    EXPECT_EQ(layerLocal(*image).blurstart_, start + 600);
    EXPECT_EQ(layerLocal(*later).blurlevel_, 0) << "after the end every later layer is cleared";
    EXPECT_EQ(layerLocal(*later).blurmix_, 0.0f);
    EXPECT_EQ(layerLocal(*foreBase()).blurlevel_, 5) << "an earlier layer of another category keeps its blur";
    EXPECT_EQ(stage().blurFadingOut, 0);
    EXPECT_EQ(stage().blurPage, 2);
    EXPECT_EQ(stage().blurColorBlend, 0);
    EXPECT_EQ(stage().blurLevel, 0);
    EXPECT_EQ(stage().blurStart, 0);
}

TEST_F(KagBlur, PerLayerSelectorsHeldBasesAndBars)
{
    const LayerRef image = addLayer(1, "1");
    const LayerRef hidden = addLayer(1, "2");
    hidden->setVisible(false);
    const LayerRef bar = addLayer(1, "cinescoD");
    // Preset once and not reset in the loop, so the first pass must clear it, not merely skip it.
    layerLocal(*bar).blurlevel_ = 3;
    struct Case {
        std::int32_t selector;
        bool base;
        bool image;
    };
    // Selector 0 takes the bases, 1 the images, 2 both, and an unknown value such as 7 neither.
    // The hidden layer stays unblurred throughout.
    for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true}, Case{7, false, false}}) {
        SCOPED_TRACE(c.selector);
        for (const LayerRef& layer : {foreBase(), image, hidden}) {
            layerLocal(*layer).blurlevel_ = 0;
        }
        Kag::startBlur(c.selector, 0, 6, true, 0, 0, false);
        Kag::updateBlur();
        EXPECT_EQ(layerLocal(*foreBase()).blurlevel_ == 6, c.base);
        EXPECT_EQ(layerLocal(*image).blurlevel_ == 6, c.image);
        EXPECT_EQ(layerLocal(*hidden).blurlevel_, 0);
        EXPECT_EQ(layerLocal(*bar).blurlevel_, 0);
    }
    // A base that a transition holds is cleared while the kind is 0.
    foreBase()->meshes()[0]->holdWords = {1, 1};
    // Starts at the blurred level, so that a 0 afterwards proves the pass cleared it.
    layerLocal(*foreBase()).blurlevel_ = 6;
    Kag::startBlur(2, 0, 6, true, 0, 0, false);
    Kag::updateBlur();
    EXPECT_EQ(layerLocal(*foreBase()).blurlevel_, 0);
    // The sixth argument is the kind; with 1 the held base is blurred like any other.
    Kag::startBlur(2, 0, 6, true, 0, 1, false);
    Kag::updateBlur();
    EXPECT_EQ(layerLocal(*foreBase()).blurlevel_, 6);
    EXPECT_EQ(layerLocal(*foreBase()).blurkind_, 1);
    foreBase()->meshes()[0]->holdWords = {0, 0};
}

TEST_F(KagBlur, WholeStageAnimationReusedThenFinished)
{
    const std::int32_t start = Kag::now();
    // A false fourth argument selects the whole-stage animation instead of the per-layer pass. The
    // pointer taken next keeps the animation readable after the stage has dropped it.
    Kag::startBlur(2, 0, 8, false, 0, 0, false);
    const auto blur = Kag::currentBlur();
    ASSERT_NE(blur, nullptr);
    Kag::updateBlur();
    EXPECT_FLOAT_EQ(blur->interp(), 1.0f) << "time 0 is at full strength at once";

    Kag::setNow(start + 100);
    // Starting again while a blur runs keeps the same animation object and restarts its timing
    // from now: at start + 300, (300 - 100) / 400 = 0.5.
    Kag::startBlur(2, 400, 8, false, 0, 0, false);
    EXPECT_EQ(Kag::currentBlur(), blur);
    EXPECT_EQ(Kag::transAnimationCount(), 1u);
    Kag::setNow(start + 300);
    Kag::updateBlur();
    EXPECT_FLOAT_EQ(blur->interp(), 0.5f) << "the fade-in restarted";

    // The immediate end: the next update finishes the animation and idles.
    Kag::endBlurAtOnce();
    Kag::updateBlur();
    EXPECT_TRUE(blur->finished());
    EXPECT_EQ(blur->level(), 0);
    EXPECT_EQ(Kag::currentBlur(), nullptr);
    EXPECT_EQ(stage().blurFadingOut, 0);
    // A finished animation reports 1 from update.
    EXPECT_EQ(blur->update(), 1);

    // Per-layer mode finishes a running whole-stage blur.
    Kag::startBlur(2, 0, 8, false, 0, 0, false);
    const auto second = Kag::currentBlur();
    // The switch finishes the old animation inside startBlur itself, with no updateBlur in
    // between.
    Kag::startBlur(2, 0, 8, true, 0, 0, false);
    EXPECT_TRUE(second->finished());
    EXPECT_EQ(Kag::currentBlur(), nullptr);

    Kag::setBlur(std::make_shared<krkrz::KAGTransBlur>(0, start));
    EXPECT_NE(Kag::currentBlur(), nullptr);
    Kag::clearBlur();
    EXPECT_EQ(Kag::currentBlur(), nullptr);
}

TEST_F(KagEffectUpdate, StepLoopRunsTheBlurAndTheShock)
{
    kag::KagResourceFolder folder;
    folder.write("hold.ks", std::string("@") + HoldingScenario::kTag + "\n");
    // Must exist before the load, since constructing it registers the tag the script uses.
    const auto scenario = std::make_shared<HoldingScenario>("hold.ks");
    scenario->load(nullptr, krkrz::KagScenario::kNoStartLine);
    ASSERT_NE(scenario->track(), nullptr);
    Kag::setRunningScenario(scenario);
    Kag::advanceClock(0.1f, false);

    const LayerRef image = addLayer(1, "1");
    Kag::startBlur(1, 0, 6, true, 0, 0, false);
    // So long a shock is still in the sine's first rising stretch after one update, so the offset
    // is positive. Only its sign and the image's half share are checked, not an exact value.
    Kag::startShock(100000, kTwoPi, 100, 100, "", false, false, false, false);
    Kag::update(0.1f);
    EXPECT_EQ(layerLocal(*image).blurlevel_, 6);
    EXPECT_FLOAT_EQ(layerLocal(*image).blurmix_, 1.0f);
    EXPECT_GT(foreBase()->shakeOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(image->shakeOffset().x, foreBase()->shakeOffset().x / 2);
    // Detaches the scenario from Kag before the test's own reference goes, as its lifetime also
    // bounds the tag's registration.
    Kag::setRunningScenario(nullptr);
}

} // namespace
} // namespace dravel::test::kageffects
