// The effect operations of a layer: haze set-up and its wave texts, noise,
// prick, dash, TV-off, the transition mesh, falldown pieces and the colour
// conditions by level and kind.
#include <gtest/gtest.h>

#include <array>
#include <numbers>
#include <string>
#include <vector>

#include "../LayerFrameFixture.h"
#include "../LayerStateAccess.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/Renderer/ColorMath.h"

namespace dravel::test::kagframe {
namespace {

using krkrz::KAGAttributeMap;
using krkrz::KAGLayer;
using LayerStateAccess = mirel::app::krkrz::KAGLayerStateTestAccess;

class LayerEffects : public LayerFrameStage {
protected:
    // The colour condition belongs to the service singleton and outlives a test. Without this
    // reset, a tag or base matrix set in one test would colour the next. It is cleared before the
    // base fixture takes the stage down.
    void TearDown() override
    {
        krkrz::KAGService::instance().stateManager()->colorCondition().reset();
        LayerFrameStage::TearDown();
    }
};

TEST_F(LayerEffects, HazeWaveTexts)
{
    struct Case {
        const char* text;
        std::int32_t count;
        std::array<float, 3> last; // the last triple read
    };
    // Brackets, commas and blanks all act as separators, and runs of them collapse, so
    // "((1,,2)))(3" is the single triple 1, 2, 3. Words read as 0 but still count, which makes "a
    // b c" one triple. An incomplete triple is dropped: the "(10)" of the second text, or all of
    // "(1,2".
    const std::vector<Case> cases{
        {"(1,0,10)(2,0.5,4)", 2, {2.0f, 0.5f, 4.0f}},
        {"(1,2,3)(4,5,6)(7,8,9)(10)", 3, {7.0f, 8.0f, 9.0f}},
        {"3 0 5", 1, {3.0f, 0.0f, 5.0f}},
        {"((1,,2)))(3", 1, {1.0f, 2.0f, 3.0f}},
        {"a b c", 1, {0.0f, 0.0f, 0.0f}},
        {"   ", 0, {0.0f, 0.0f, 0.0f}},
        {"(1,2", 0, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        krkrz::HazeWaveList waves;
        // Fills every slot with 9 first, so a triple the parser failed to clear would show up in
        // the loop over the unused ones.
        waves.fill({9.0f, 9.0f, 9.0f});
        EXPECT_EQ(krkrz::parseHazeWaves(c.text, waves), c.count) << c.text;
        // With a count of 0 there is no last triple, and count - 1 would turn into a huge index.
        if (c.count > 0) {
            const krkrz::HazeWave& last = waves[static_cast<std::size_t>(c.count - 1)];
            EXPECT_EQ((std::array<float, 3>{last.factor, last.phase, last.amplitude}), c.last) << c.text;
        }
        for (std::size_t i = static_cast<std::size_t>(c.count); i < waves.size(); ++i) {
            EXPECT_EQ(waves[i].amplitude, 0.0f) << c.text << ": unused triples are zeros";
        }
    }
}

TEST_F(LayerEffects, HazeVariantPeriods)
{
    struct Case {
        std::int32_t variant;
        double periodMs;
        double wavelength; // virtual pixels
    };
    // The speed is in radians per millisecond, so a period of 4096 ms is 2π / 4096, about 0.00153.
    // The cycle runs inversely to the wavelength: 600 gives 4096, 240 gives 10240 and 120 gives
    // 20480.
    for (const Case c : {Case{0, 4096.0, 600.0}, Case{1, 2048.0, 120.0}, Case{2, 4096.0, 240.0}}) {
        auto layer = pictureLayer("0");
        // The clock is set before setupWaves, because the haze takes its start time from it.
        Kag::setNow(500);
        layer->setupWaves(3000, {}, false, c.variant, true);
        EXPECT_NEAR(2.0 * std::numbers::pi / layerLocal(*layer).hazespeed_, c.periodMs, 0.01) << c.variant;
        EXPECT_NEAR(600.0 * 4096.0 / layerLocal(*layer).hazecycle_, c.wavelength, 0.001) << c.variant;
        EXPECT_EQ(layerLocal(*layer).hazetype_, c.variant);
        EXPECT_EQ(layer->hazeStart(), 500);
        EXPECT_EQ(layerLocal(*layer).hazestate_, 1);
        EXPECT_EQ(layerLocal(*layer).hazeholdtime_, 3000);
        EXPECT_TRUE(layerLocal(*layer).hazeusesaved_);
        EXPECT_FALSE(layer->isHazeIdle());
    }
}

TEST_F(LayerEffects, HazeAttributesDefaultsAndCapture)
{
    auto layer = pictureLayer("0");
    // Only "lwaves" is given, so the other wave list falls back to one wave of amplitude 10.
    // Heights are divided by 600: upper 300 becomes 0.5, and the missing lower becomes -1 / 600.
    // The in-time of 250.9 is cut to 250, not rounded.
    layer->setupWaves(-1, {{"lwaves", "(1,0,2)(3,0,4)"}, {"upper", "300"}, {"intime", "250.9"}, {"speed", "0"}}, true,
                      0, false);
    EXPECT_EQ(layerLocal(*layer).hazewavecount_, 1);
    EXPECT_EQ(layerLocal(*layer).hazewaves_[0].amplitude, 10.0f);
    EXPECT_EQ(layerLocal(*layer).hazelwavecount_, 2);
    EXPECT_FLOAT_EQ(layerLocal(*layer).hazeupper_, 0.5f);
    EXPECT_FLOAT_EQ(layerLocal(*layer).hazelower_, -1.0f / 600.0f);
    EXPECT_EQ(layerLocal(*layer).hazecenterpow_, 1.0f);
    EXPECT_EQ(layerLocal(*layer).hazeintime_, 250);
    EXPECT_NEAR(2.0 * std::numbers::pi / layerLocal(*layer).hazespeed_, 4096.0, 0.01) << "speed 0 keeps the default";
    ASSERT_NE(layerLocal(*layer).hazebuffer_, nullptr);

    // Stopping sets the start time to 0 and lets go of the capture buffer, after which the layer
    // counts as idle.
    layer->stopHaze();
    EXPECT_EQ(layer->hazeStart(), 0);
    EXPECT_TRUE(layer->isHazeIdle());
    EXPECT_EQ(layerLocal(*layer).hazebuffer_, nullptr);
    EXPECT_EQ(layerLocal(*layer).hazestate_, 1) << "the envelope state stays";

    auto back = pictureLayer("0");
    // The page has to be set before setupWaves, which decides about the buffer on the spot. The
    // capture flag is still recorded for a back layer.
    back->setBack(true);
    back->setupWaves(-1, {}, true, 0, false);
    EXPECT_TRUE(layerLocal(*back).hazecapture_);
    EXPECT_EQ(layerLocal(*back).hazebuffer_, nullptr) << "a back layer takes no capture";
}

TEST_F(LayerEffects, NoiseOnceMarksTheLayerDead)
{
    for (const bool once : {true, false}) {
        auto source = pictureLayer("noise");
        // 60 differs from the 128 that resetNoise restores, so the checks can tell a copied level
        // from a default one.
        layerLocal(*source).noiselevel_ = 60;
        layerLocal(*source).noisedodge_ = false;
        auto layer = pictureLayer("0");
        Kag::setNow(700);
        layer->setNoiseTrans(*source, once);
        EXPECT_EQ(layerLocal(*layer).noisestart_, 700);
        EXPECT_EQ(layerLocal(*layer).noiselevel_, 60);
        EXPECT_FALSE(layerLocal(*layer).noisedodge_);
        layer->resetNoise();
        EXPECT_EQ(layerLocal(*layer).noisestart_, 0);
        EXPECT_EQ(layerLocal(*layer).noiselevel_, 128);
        // The noise is already reset here, yet a layer set up with once still reports false from
        // updateFrame. The mark therefore outlives the noise itself.
        EXPECT_EQ(layer->updateFrame(false), !once);
    }
}

TEST_F(LayerEffects, PrickReusesAnEarlierCapture)
{
    auto layer = pictureLayer("0");
    layer->startPrick(100, 8, true);
    const krkrz::FramebufferObject* capture = layerLocal(*layer).prickbuffer_.get();
    ASSERT_NE(capture, nullptr);
    // With false as the last argument an existing capture is kept, so the pointer must be the same
    // one as before.
    layer->startPrick(200, 12, false);
    EXPECT_EQ(layerLocal(*layer).prickbuffer_.get(), capture);
    layer->startPrick(200, 12, true);
    // Checked only for being present. A new buffer may be given the address of the one just freed,
    // so comparing it with the old pointer would prove nothing.
    EXPECT_NE(layerLocal(*layer).prickbuffer_, nullptr);
    layer->endPrick();
    EXPECT_EQ(layerLocal(*layer).prickbuffer_, nullptr);
    EXPECT_EQ(layerLocal(*layer).prickmaxsize_, 0);
}

TEST_F(LayerEffects, DashAndTVOffTimesAndRelease)
{
    auto layer = pictureLayer("0");
    Kag::setNow(40);
    // Without a "time" attribute the dash lasts 100 ms. It adds a second mesh beside the picture's
    // and suspends the draw offset once.
    layer->startDash(nullptr, {});
    ASSERT_NE(layerLocal(*layer).dash_, nullptr);
    EXPECT_EQ(layerLocal(*layer).dash_->duration(), 100);
    EXPECT_EQ(layerLocal(*layer).dash_->start(), 40);
    EXPECT_EQ(layer->drawOffsetSuspensions(), 1);
    EXPECT_EQ(layer->meshes().size(), 2u);
    layer->startDash(nullptr, {{"time", "350"}});
    EXPECT_EQ(layerLocal(*layer).dash_->duration(), 350);
    EXPECT_EQ(layer->drawOffsetSuspensions(), 1) << "the replaced dash lowered its raise";
    EXPECT_EQ(layerLocal(*layer).transattrs_.at("time"), "350");

    auto copy = pictureLayer("1");
    // The copy takes over the start time as well as the duration, so both dashes stay in step
    // instead of the second one starting afresh.
    copy->copyDashFrom(*layer);
    ASSERT_NE(layerLocal(*copy).dash_, nullptr);
    EXPECT_EQ(layerLocal(*copy).dash_->start(), 40);
    EXPECT_EQ(layerLocal(*copy).dash_->duration(), 350);

    // Changed after the dash was started, so the value can only reach the dash while the frame is
    // being drawn.
    layerLocal(*layer).colormatrices_[0][0] = 0.5f;
    ASSERT_TRUE(frameAt(*layer, 100));
    EXPECT_TRUE(draws().empty()) << "the dash draws the picture instead of the layer";
    EXPECT_EQ(layerLocal(*layer).dash_->colorMatrix()[0], 0.5f) << "the layer's matrix handed over";

    EXPECT_TRUE(layer->isDashRunning());
    // The dash started at 40 and lasts 350 ms, so it ends at 390 and 391 lies just past it.
    Kag::setNow(391);
    EXPECT_FALSE(layer->isDashRunning()) << "past its end";
    // Moves the clock back inside the run, so that only the stop request can explain why the dash
    // is no longer running.
    Kag::setNow(100);
    layer->requestDashStop();
    EXPECT_FALSE(layer->isDashRunning()) << "told to stop";
    EXPECT_NE(layerLocal(*layer).dash_, nullptr) << "a stop request leaves the dash with the layer";

    // Release drops the dash, its attributes and its draw offset suspension together. A second
    // call finds only the picture's own mesh and returns false.
    EXPECT_TRUE(layer->releaseTransitionMesh());
    EXPECT_EQ(layerLocal(*layer).dash_, nullptr);
    EXPECT_EQ(layer->drawOffsetSuspensions(), 0);
    EXPECT_TRUE(layerLocal(*layer).transattrs_.empty());
    EXPECT_FALSE(layer->releaseTransitionMesh()) << "one mesh: nothing removed";

    layer->startTVOff(1, {});
    EXPECT_NE(layerLocal(*layer).transanim_, nullptr);
    layer->startTVOff(3, {});
    EXPECT_EQ(layerLocal(*layer).transanim_, nullptr) << "mode 3 leaves none running";
}

TEST_F(LayerEffects, FalldownStartsInSixteenths)
{
    auto layer = pictureLayer("0");
    auto revealed = std::make_shared<krkrz::ComponentTexture>("under", 800, 600);
    auto falling = std::make_shared<krkrz::ComponentTexture>("over", 800, 600);
    // Time and start must be in place before setupFalldown, which derives the step and each
    // piece's start from them: 1600 / 16 is 100 ms per step.
    layerLocal(*layer).falldowntime_ = 1600;
    layerLocal(*layer).falldownstart_ = 5000;
    layer->setupFalldown(revealed, falling);
    ASSERT_EQ(layerLocal(*layer).falldownpieces_.size(), 128u);
    // One mesh for each of the 128 pieces, plus the picture's own, which now shows the revealed
    // texture.
    EXPECT_EQ(layer->meshes().size(), 129u);
    EXPECT_EQ(layer->getTexture(0), revealed);
    EXPECT_EQ(layerLocal(*layer).falldownstep_, 100);
    // This has the form 2h / t² with h = 600 and t = 100, the step length, which gives 0.12.
    EXPECT_FLOAT_EQ(layerLocal(*layer).falldowngravity_, 600.0f / 10000.0f * 2.0f);
    std::array<int, 16> counts{};
    std::int64_t area = 0;
    for (const krkrz::FalldownPiece& piece : layerLocal(*layer).falldownpieces_) {
        // Turns a start time into its step number. at() throws when a piece starts before 5000 or
        // after step 15, so a stray time fails the test instead of writing outside the array.
        ++counts.at(static_cast<std::size_t>((piece.starttime - 5000) / 100));
        area += static_cast<std::int64_t>(piece.width) * piece.height;
        EXPECT_EQ(piece.limit, 1200);
    }
    // Steps 1 to 13 start as many pieces as their number, 91 in all, and step 14 takes the
    // remaining 37 of the 128. The first and last steps stay empty.
    EXPECT_EQ(counts, (std::array<int, 16>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 37, 0}));
    EXPECT_EQ(area, 800 * 600) << "the pieces cover the picture";
    const krkrz::FalldownPiece& first = layerLocal(*layer).falldownpieces_[0];
    // The first falldown mesh samples exactly its rectangle of the picture.
    const krkrz::ComponentMesh& firstMesh = *layer->meshes()[1];
    ASSERT_EQ(firstMesh.vertices().size(), 4u);
    // Texture coordinates are fractions of the texture's storage size, which need not equal the
    // 800 by 600 picture, so they are scaled by the storage size to get back to pixels. Vertices 0
    // and 3 are opposite corners.
    const float sw = static_cast<float>(firstMesh.getTexture(0)->storageWidth());
    const float sh = static_cast<float>(firstMesh.getTexture(0)->storageHeight());
    EXPECT_FLOAT_EQ(firstMesh.vertices()[0].u * sw, static_cast<float>(first.x));
    EXPECT_FLOAT_EQ(firstMesh.vertices()[3].u * sw, static_cast<float>(first.x + first.width));
    EXPECT_FLOAT_EQ(firstMesh.vertices()[0].v * sh, static_cast<float>(first.y));
    EXPECT_FLOAT_EQ(firstMesh.vertices()[3].v * sh, static_cast<float>(first.y + first.height));
}

TEST_F(LayerEffects, MarkEffectLayerByWholeName)
{
    struct Case {
        const char* name;
        bool force;
        bool nocondition;
    };
    // Only the full names count: "haze2" and "cinesco1" do not match. The argument decides, not
    // the layer's own name "0". A forced condition wins over a matching name, so it has to be set
    // before the call.
    for (const Case c : {Case{"haze", false, true}, Case{"haze2", false, false}, Case{"cinesco0", false, true},
                         Case{"cinesco1", false, false}, Case{"haze", true, false}}) {
        KAGLayer layer(1, "0");
        LayerStateAccess::setForceCondition(layer, c.force);
        layer.markEffectLayer(c.name);
        EXPECT_EQ(layer.noCondition(), c.nocondition) << c.name;
    }
}

TEST_F(LayerEffects, ConditionLevelTwoByKind)
{
    // Tag and base change different diagonal entries, 0 and 5, so the product shows 0.25 and 0.5
    // side by side and proves that both matrices went in.
    krkrz::ColorMatrix tag = krkrz::kIdentityColorMatrix;
    tag[0] = 0.25f;
    krkrz::ColorMatrix base = krkrz::kIdentityColorMatrix;
    base[5] = 0.5f;
    krkrz::KAGColorCondition::setBaseColorMatrix(base);
    krkrz::KAGColorCondition::setColorMatrix(tag, 2, false);
    krkrz::KAGService::instance().stateManager()->colorCondition().tagname_ = "sepia";

    KAGLayer figure(0, "0");
    KAGLayer character(1, "1");
    // A value that neither matrix contains, so any write to the character's matrix would be
    // noticed.
    krkrz::ColorMatrix untouched = krkrz::kIdentityColorMatrix;
    untouched[10] = 0.75f;
    layerLocal(character).colormatrices_[0] = untouched;
    figure.applyConditionMatrix();
    character.applyConditionMatrix();
    krkrz::ColorMatrix expected{};
    krkrz::Matrix4::multiply(expected.data(), base.data(), tag.data());
    EXPECT_EQ(layerLocal(figure).colormatrices_[0], expected);
    EXPECT_FLOAT_EQ(layerLocal(figure).colormatrices_[0][0], 0.25f);
    EXPECT_FLOAT_EQ(layerLocal(figure).colormatrices_[0][5], 0.5f);
    EXPECT_EQ(layerLocal(character).colormatrices_[0], untouched) << "kind 1 is not covered by level 2";

    Kag::setPlayMode(1);
    krkrz::ColorConditionRecord record;
    record.tint = {255, 0, 0};
    record.tintamount = 51;
    // A leftover value that must go: the figure is covered by the level 2 tag, so its record
    // matrix is put back to identity instead of tinted.
    layerLocal(figure).colormatrices_[3][1] = 7.0f;
    figure.applyConditionColor(&record);
    character.applyConditionColor(&record);
    EXPECT_EQ(layerLocal(figure).colormatrices_[3], krkrz::kIdentityColorMatrix);
    // An amount of 51 out of 255 is 0.2. The layer keeps 0.8 of its own colour, and 0.2 of the red
    // tint is added through entry 12; entry 13 stays 0 because the tint has no green.
    EXPECT_FLOAT_EQ(layerLocal(character).colormatrices_[3][0], 1.0f - 51.0f / 255.0f);
    EXPECT_FLOAT_EQ(layerLocal(character).colormatrices_[3][12], 51.0f / 255.0f);
    EXPECT_FLOAT_EQ(layerLocal(character).colormatrices_[3][13], 0.0f);

    Kag::setPlayMode(0);
    // The same record that tinted the character a moment ago now gives identity; only the play
    // mode has changed.
    character.applyConditionColor(&record);
    EXPECT_EQ(layerLocal(character).colormatrices_[3], krkrz::kIdentityColorMatrix) << "a colour tag outside play mode";
}

TEST_F(LayerEffects, ConditionWithoutColourTagUsesBaseAndRecord)
{
    krkrz::ColorMatrix base = krkrz::kIdentityColorMatrix;
    base[0] = 0.5f;
    krkrz::KAGColorCondition::setBaseColorMatrix(base);
    struct Case {
        std::int32_t kind;
        const char* name;
        float expectedRed;
    };
    // The base matrix reaches kind 0 and the kind 1 layer "haze", but kind 2 and "cinescoU" get
    // identity.
    for (const Case c : {Case{0, "0", 0.5f}, Case{2, "0", 1.0f}, Case{1, "cinescoU", 1.0f}, Case{1, "haze", 0.5f}}) {
        KAGLayer layer(c.kind, c.name);
        // Starts from 3, which is none of the expected results, so a matrix left unwritten would
        // fail even where identity is expected.
        layerLocal(layer).colormatrices_[0][0] = 3.0f;
        layer.applyConditionMatrix();
        EXPECT_FLOAT_EQ(layerLocal(layer).colormatrices_[0][0], c.expectedRed) << c.kind << " " << c.name;
    }

    KAGLayer layer(1, "1");
    krkrz::ColorConditionRecord record;
    record.tint = {0, 0, 255};
    // Full amount: 255 / 255 is 1, so nothing of the layer's own colour is left and the blue
    // offset in entry 14 is 1.
    record.tintamount = 255;
    layer.applyConditionColor(&record);
    EXPECT_FLOAT_EQ(layerLocal(layer).colormatrices_[3][0], 0.0f);
    EXPECT_FLOAT_EQ(layerLocal(layer).colormatrices_[3][14], 1.0f);
    record.tintamount = 0;
    layer.applyConditionColor(&record);
    EXPECT_FLOAT_EQ(layerLocal(layer).colormatrices_[3][14], 1.0f) << "no amount: left unchanged";
    // The record still has amount 0, which leaves a target layer unchanged. Here the old value is
    // replaced by identity, so not being a target takes precedence over the amount.
    KAGLayer effect(1, "noise");
    layerLocal(effect).colormatrices_[3][0] = 2.0f;
    effect.applyConditionColor(&record);
    EXPECT_EQ(layerLocal(effect).colormatrices_[3], krkrz::kIdentityColorMatrix) << "not a target";
}

} // namespace
} // namespace dravel::test::kagframe
