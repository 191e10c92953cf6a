// A layer's frame: the update steps (lifetime, successor wait, fades, haze
// envelope), the choice of drawing path and each path's values, the rule
// images and the allocation-free frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "../KagImageFolder.h"
#include "../LayerFrameFixture.h"
#include "../LayerStateAccess.h"
#include "PeakAllocationProbe.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/stage/KAGTransAnimation.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"

namespace dravel::test::kagframe {
namespace {

using krkrz::DrawRecord;
using krkrz::KAGLayer;
using LayerStateAccess = mirel::app::krkrz::KAGLayerStateTestAccess;

// The tests put a layer into a state, through its local members or its start methods, step it to a
// chosen time and compare the draw records and members with values worked out by hand. Time is
// handed in with each step, so an effect's progress follows from its start, its length and that
// number. A step's result tells whether the layer lives on; false means that its owner may drop
// it. Clock, modes and renderer are shared by the layers, so a test sets the ones it depends on
// before stepping.
class LayerFrame : public LayerFrameStage {};

// Counts the fade-out ends that reach the layer.
class FadeCountingLayer : public KAGLayer {
public:
    FadeCountingLayer() : KAGLayer(1, "0") {}
    // The base version is not called, so counting is all that happens here when a fade-out ends.
    void onFadedOut() override { ++fadedOut; }
    int fadedOut = 0;
};

TEST_F(LayerFrame, DelayCountsDownByFrameStep)
{
    auto layer = pictureLayer("0");
    // The step, 16, comes off once a frame: 50 goes to 34, 18 and 2, and the fourth frame uses up
    // the rest and returns false.
    layerLocal(*layer).delay_ = 50;
    Kag::setFrameStep(16);
    std::vector<bool> results;
    for (int frame = 0; frame < 4; ++frame) {
        results.push_back(frameAt(*layer, 100 + frame * 16));
    }
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, false}));
}

TEST_F(LayerFrame, FadeOutEndsByDropOrByOnFadedOut)
{
    for (const bool drop : {true, false}) {
        FadeCountingLayer layer;
        layerLocal(layer).dropafterfade_ = drop;
        layerLocal(layer).fadeoutstart_ = 1000;
        layerLocal(layer).fadeoutend_ = 1200;
        EXPECT_TRUE(frameAt(layer, 1100));
        EXPECT_EQ(layer.opacity(), 127) << "half of 255, truncated";
        // The end time itself already counts as the end. With the drop flag the step returns false
        // and onFadedOut is not called; without it the layer lives on and is told once. Opacity
        // and end time are reset either way.
        EXPECT_EQ(frameAt(layer, 1200), !drop);
        EXPECT_EQ(layer.fadedOut, drop ? 0 : 1);
        EXPECT_EQ(layer.opacity(), 0);
        EXPECT_EQ(layerLocal(layer).fadeoutend_, 0);
    }
}

TEST_F(LayerFrame, FadeHoldStopsFadesUntilTheFrameAfterItClears)
{
    auto layer = pictureLayer("0");
    layer->setOpacity(0);
    layerLocal(*layer).fadeinstart_ = 100;
    layerLocal(*layer).fadeinend_ = 200;
    // The hold outlasts the whole fade from 100 to 200 and does not move it. Once the hold is gone
    // the fade is long past its end, so the frame at 416 goes straight from 0 to 255 and clears
    // the fade.
    layerLocal(*layer).fadehold_ = 400;
    EXPECT_TRUE(frameAt(*layer, 300));
    EXPECT_EQ(layer->opacity(), 0);
    EXPECT_TRUE(frameAt(*layer, 400)); // clears the hold, still no fade
    EXPECT_EQ(layerLocal(*layer).fadehold_, 0);
    EXPECT_EQ(layer->opacity(), 0);
    EXPECT_TRUE(frameAt(*layer, 416));
    EXPECT_EQ(layer->opacity(), 255);
    EXPECT_EQ(layerLocal(*layer).fadeinend_, 0);
}

TEST_F(LayerFrame, TextLayerFadeCopiesOpacityToGlyphs)
{
    KAGLayer text(2, "message");
    Kag::setCurrentTextLayer(&text, 0);
    layerLocal(text).fadeinstart_ = 0;
    layerLocal(text).fadeinend_ = 100;
    // The fade aims at this value instead of 255: half of 100 ms gives 200 x 0.5 = 100. The glyphs
    // hold the same opacity times 1000, hence 100000.
    layerLocal(text).fadeinopacity_ = 200;
    ASSERT_TRUE(frameAt(text, 50));
    EXPECT_EQ(text.opacity(), 100);
    EXPECT_EQ(Kag::textGlyphOpacity(), 100000);
}

TEST_F(LayerFrame, RetiredLayerWaitsForSuccessorsPicture)
{
    kag::KagImageFolder folder;
    folder.addWebp("bg_sky", kag::KagImageFolder::plain(16, 8, 0, 0, 255), 16, 8);
    folder.start();

    auto retired = pictureLayer("base");
    auto successor = std::make_shared<KAGLayer>(0, "base");
    krkrz::KAGImageLoadRequest request;
    request.storage = "bg_sky";
    // The load has to be requested before the layer is retired, as a successor without one is not
    // waited for; the orphan at the end shows that case.
    successor->loadFromRequest(nullptr, request);
    retired->retireAsDeadBase(successor);

    EXPECT_TRUE(frameAt(*retired, 10)) << "kept while the successor's load is pending";
    EXPECT_FALSE(draws().empty());
    // Only the successor is polled here. The retired layer is not stepped, so its next frame is
    // the first to find the load finished, and what keeps it then can only be the transition.
    ASSERT_TRUE(
        kag::pollUntil([&] { successor->pollImageLoads(); }, [&] { return successor->imageDelegate()->finished(); }));
    // A nonzero start stands for a running transition. It is a second reason to wait, apart from
    // the load, and both have to be gone before the step returns false.
    Kag::moduleState().stage.ruleStart = 1;
    EXPECT_TRUE(frameAt(*retired, 20)) << "a running base transition keeps it";
    Kag::moduleState().stage.ruleStart = 0;
    EXPECT_FALSE(frameAt(*retired, 30));
    EXPECT_EQ(layerLocal(*retired).successor_, nullptr);

    auto orphan = pictureLayer("base");
    orphan->retireAsDeadBase(std::make_shared<KAGLayer>(0, "base"));
    EXPECT_FALSE(frameAt(*orphan, 40)) << "a successor without a load lets it go at once";
}

TEST_F(LayerFrame, RuleAndExtraLoadsArePolledEachFrame)
{
    kag::KagImageFolder folder;
    folder.addWebp("rule_x", kag::KagImageFolder::plain(20, 8, 0, 0, 255), 20, 8);
    folder.addWebp("extra_x", kag::KagImageFolder::plain(4, 4, 255, 0, 0), 4, 4);
    folder.start();

    auto layer = pictureLayer("0");
    layer->requestRuleImage("rule_x");
    layer->requestExtraImage("extra_x");
    std::int32_t now = 0;
    // The frame itself does the polling, so time moves on by 16 ms with each try. An ASSERT inside
    // the lambda leaves only the lambda, not the test.
    ASSERT_TRUE(
        kag::pollUntil([&] { ASSERT_TRUE(frameAt(*layer, now += 16)); },
                       [&] { return layer->getTexture(1) != nullptr && !layerLocal(*layer).extratextures_.empty(); }));
    // The rule picture is 20 pixels wide and its storage grows to the next power of two, 32, while
    // width() still gives the picture's own size. Code that maps texture coordinates has to keep
    // the two apart.
    EXPECT_EQ(layer->getTexture(1)->storageWidth(), 32) << "scaled on the worker";
    EXPECT_EQ(layer->getTexture(1)->width(), 20);
    // The counter is checked only after a further frame, as the one that brings in the last
    // picture need not be the one that resets it.
    ASSERT_TRUE(frameAt(*layer, now += 16));
    EXPECT_EQ(layerLocal(*layer).extraloaded_, 0) << "every extra load arrived: the list is emptied";
}

// Adds nothing to the stage; it gives the load test a suite name of its own.
class LayerLoad : public LayerFrameStage {};

// A picture that could not be loaded has arrived as far as the layer's list
// of extra loads goes: the list empties once every load has ended, so nothing
// keeps waiting on it.
TEST_F(LayerLoad, FailedExtraPictureArrives)
{
    kag::KagImageFolder folder;
    folder.addWebp("extra_ok", kag::KagImageFolder::plain(4, 4, 0, 255, 0), 4, 4);
    folder.start();
    // The pending count is shared by all loads, so one left over from elsewhere would keep the
    // wait below from ending.
    krkrz::KAGResource::clearPending();

    auto layer = pictureLayer("0");
    layer->requestExtraImage("extra_ok");
    layer->requestExtraImage("extra_missing");
    std::int32_t now = 0;
    // The wait goes by the pending count and not by the texture list, because the missing picture
    // never adds a texture to look for.
    ASSERT_TRUE(kag::pollUntil([&] { ASSERT_TRUE(frameAt(*layer, now += 16)); },
                               [&] { return krkrz::KAGResource::pendingCount() == 0; }))
        << "a load never ended";
    ASSERT_TRUE(frameAt(*layer, now += 16));
    // Only the picture that exists gets an entry; the failed one counts as arrived but leaves no
    // empty texture behind.
    EXPECT_EQ(layerLocal(*layer).extratextures_.size(), 1u);
    EXPECT_EQ(layerLocal(*layer).extraloaded_, 0) << "the list still waits for the missing picture";
}

TEST_F(LayerFrame, HazeEnvelopeRisesHoldsFallsAndEnds)
{
    for (const char* name : {"haze", "0"}) {
        auto layer = pictureLayer(name);
        layer->setHazeStart(1000);
        layerLocal(*layer).hazestate_ = 1;
        layerLocal(*layer).hazeintime_ = 200;
        // The hold is counted from the haze's start and not from the end of the rise: it is over
        // at 1000 + 500 = 1500, not at 1700. The fall's end is counted from the start too, so an
        // out time of 0 becomes 500 and the frame at 1516, 516 ms in, is already past it.
        layerLocal(*layer).hazeholdtime_ = 500;
        ASSERT_TRUE(frameAt(*layer, 1100));
        EXPECT_FLOAT_EQ(layerLocal(*layer).hazelevel_, 0.5f);
        ASSERT_TRUE(frameAt(*layer, 1200));
        EXPECT_EQ(layerLocal(*layer).hazestate_, 2);
        ASSERT_TRUE(frameAt(*layer, 1500)); // hold passed: out time becomes 0 + 500
        EXPECT_EQ(layerLocal(*layer).hazestate_, 3);
        EXPECT_EQ(layerLocal(*layer).hazeouttime_, 500);
        const bool named = std::string(name) == "haze";
        // The layer's name decides what the end of the envelope means: a layer called "haze" is
        // given up with its effect, while another one lives on and only has its haze stopped.
        EXPECT_EQ(frameAt(*layer, 1516), !named);
        EXPECT_EQ(layerLocal(*layer).hazelevel_, 0.0f);
        if (!named) {
            EXPECT_EQ(layer->hazeStart(), 0) << "stopHaze after the envelope";
            EXPECT_TRUE(layer->isHazeIdle());
        }
    }

    auto held = pictureLayer("0");
    held->setHazeStart(1);
    layerLocal(*held).hazestate_ = 2;
    layerLocal(*held).hazelevel_ = 1.0f;
    // A negative hold time has no end: the level stays at 1 and the state at 2 however late the
    // frame comes.
    layerLocal(*held).hazeholdtime_ = -1;
    for (const std::int32_t now : {100, 10000, 1000000}) {
        ASSERT_TRUE(frameAt(*held, now));
        EXPECT_EQ(layerLocal(*held).hazestate_, 2);
        EXPECT_EQ(layerLocal(*held).hazelevel_, 1.0f);
    }
}

TEST_F(LayerFrame, HazePhaseRepeatsEvery4096Ms)
{
    auto layer = pictureLayer("0");
    krkrz::KAGAttributeMap attributes;
    Kag::setNow(1000);
    layer->setupWaves(-1, attributes, false, 0, false);
    std::vector<float> phases;
    // The third time lies before the second. The phase is worked out from the time since the start
    // and not added up from frame to frame, so going back from 5796 to 2024 does no harm.
    for (const std::int32_t now : {1000 + 700, 1000 + 700 + 4096, 1000 + 1024}) {
        ASSERT_TRUE(frameAt(*layer, now));
        EXPECT_EQ(lastDraw().shader, "haze");
        phases.push_back(lastDraw().haze.phase);
    }
    EXPECT_NEAR(phases[0], phases[1], 1e-5);
    // One turn takes 4096 ms, so 1024 ms give pi / 2. A millisecond is about 0.0015 of phase,
    // which makes the tolerance just under two milliseconds.
    EXPECT_NEAR(phases[2], std::numbers::pi_v<float> / 2.0f, 3e-3) << "a quarter turn after 1024 ms";
    // The attributes were empty, so this one wave and its amplitude of 10 are what the setup falls
    // back to.
    EXPECT_EQ(lastDraw().hazeWaveCount, 1);
    EXPECT_FLOAT_EQ(lastDraw().hazeWaves[0].amplitude, 10.0f);
}

TEST_F(LayerFrame, NoiseSeedsOnHundredMsGrid)
{
    auto layer = pictureLayer("noise");
    layerLocal(*layer).noisestart_ = 1;
    layerLocal(*layer).noiselevel_ = 300;
    ASSERT_TRUE(frameAt(*layer, 1234));
    // The time is cut down to whole hundreds: 1234 gives 1200, and 1299 still does, so those two
    // frames share their seeds. 1301 is the first frame on the next step and draws new ones; 1555
    // skips a step and lands on 1500.
    EXPECT_EQ(layerLocal(*layer).noiseseedtime_, 1200);
    EXPECT_EQ(layer->opacity(), 255) << "the noise level is clamped";
    // A copy and not a reference, since the log is cleared and filled again by the frames this
    // record is compared with.
    const DrawRecord first = lastDraw();
    EXPECT_EQ(first.shader, "noisedodge");
    EXPECT_EQ(first.uniforms.blendMode, 0);
    EXPECT_EQ(first.colorMatrix, krkrz::stageMonochromeMatrix());
    ASSERT_NE(layerLocal(*layer).noisebuffer_, nullptr);
    EXPECT_EQ(layerLocal(*layer).noisebuffer_->receivedCopies(), 1);

    ASSERT_TRUE(frameAt(*layer, 1299));
    EXPECT_EQ(layerLocal(*layer).noiseseedtime_, 1200);
    EXPECT_EQ(lastDraw().uniforms.noiseSeeds, first.uniforms.noiseSeeds);
    ASSERT_TRUE(frameAt(*layer, 1301));
    EXPECT_EQ(layerLocal(*layer).noiseseedtime_, 1300);
    EXPECT_NE(lastDraw().uniforms.noiseSeeds, first.uniforms.noiseSeeds);
    ASSERT_TRUE(frameAt(*layer, 1555));
    EXPECT_EQ(layerLocal(*layer).noiseseedtime_, 1500);
    for (const float seed : lastDraw().uniforms.noiseSeeds) {
        EXPECT_GE(seed, 0.0f);
        EXPECT_LE(seed, 1.0f);
    }

    // With dodge and monochrome off, the shader changes, the matrix goes back to identity and the
    // layer's own mesh is drawn.
    layerLocal(*layer).noisedodge_ = false;
    layerLocal(*layer).noisemono_ = false;
    ASSERT_TRUE(frameAt(*layer, 1560));
    EXPECT_EQ(lastDraw().shader, "noise");
    EXPECT_EQ(lastDraw().colorMatrix, krkrz::kIdentityColorMatrix);
    EXPECT_EQ(lastDraw().mesh, layer->meshes()[0].get());
}

TEST_F(LayerFrame, PrickCellSizes)
{
    struct Case {
        std::int32_t maxSize;
        std::int32_t at;
        std::int32_t cell;
    };
    // The cell grows evenly from 2 to the maximum at half time and shrinks back. With 16 the span
    // is 14: a quarter of the time is half of the rise, 2 + 14 x 0.5 = 9, and at 999 of 1000 ms
    // the rest is cut off to 2. A maximum of 2 leaves no span, so the cell stays at 2.
    for (const Case c : {Case{16, 0, 2}, Case{16, 500, 16}, Case{16, 250, 9}, Case{16, 999, 2}, Case{2, 500, 2}}) {
        auto layer = pictureLayer("0");
        Kag::setNow(1000);
        layer->startPrick(1000, c.maxSize, false);
        ASSERT_TRUE(frameAt(*layer, 1000 + c.at));
        EXPECT_EQ(lastDraw().shader, "mosaic");
        EXPECT_EQ(lastDraw().uniforms.mosaicSize, c.cell) << c.maxSize << " at " << c.at;
    }

    auto captured = pictureLayer("0");
    Kag::setNow(1000);
    // The last argument asks for a capture, which is then drawn in place of the layer's mesh and
    // without a position of its own.
    captured->startPrick(100, 8, true);
    ASSERT_TRUE(frameAt(*captured, 1050));
    EXPECT_EQ(lastDraw().mesh, &layerLocal(*captured).prickbuffer_->mesh()) << "the capture is pixelated";
    EXPECT_FALSE(lastDraw().params.hasPosition);
    ASSERT_TRUE(frameAt(*captured, 1100)); // the pulse is over: endPrick, plain path
    EXPECT_EQ(layerLocal(*captured).prickstart_, 0);
    EXPECT_EQ(layerLocal(*captured).prickbuffer_, nullptr);
    EXPECT_EQ(lastDraw().shader, "simple");
}

TEST_F(LayerFrame, HeartBeatsSoundOncePerBeatAndEnd)
{
    for (const std::int32_t count : {1, 3}) {
        auto layer = pictureLayer("0");
        layerLocal(*layer).hearttime_ = 1000;
        layerLocal(*layer).heartcount_ = count;
        layerLocal(*layer).heartstart_ = 1000;
        // Red sits in the lowest byte, so this is blue with an alpha of 0x80, or 128. The tint
        // mixes by that alpha: the matrix keeps 1 - 128/255 of the picture, about 0.498, and adds
        // about 0.502 of blue.
        layerLocal(*layer).heartcolor_ = 0x80FF0000u;
        layerLocal(*layer).heartbuffer_ = krkrz::Renderer::captureOtherBuffer();
        const krkrz::ComponentMesh* overlay = &layerLocal(*layer).heartbuffer_->mesh();
        int sounds = 0;
        std::int32_t now = 1000;
        for (int beat = 0; beat < count; ++beat) {
            // Read afresh for each beat, because the layer moves its own start on when a beat
            // ends; after the last beat it is 0.
            const std::int32_t start = layerLocal(*layer).heartstart_;
            ASSERT_TRUE(frameAt(*layer, start + 300));
            // The flag has to be off again early in each beat. Without this check, one flag left
            // on after the first beat would give the same sum of sounds.
            EXPECT_FALSE(layerLocal(*layer).heartsounded_);
            ASSERT_TRUE(frameAt(*layer, start + 500));
            sounds += layerLocal(*layer).heartsounded_ ? 1 : 0;
            const DrawRecord& middle = lastDraw();
            EXPECT_EQ(middle.mesh, overlay);
            EXPECT_EQ(middle.params.color >> 24, 128u);
            EXPECT_FLOAT_EQ(middle.params.scale[0], 1.05f);
            EXPECT_TRUE(middle.uniforms.oneShotTexture);
            EXPECT_NEAR(middle.colorMatrix[0], 1.0f - 128.0f / 255.0f, 1e-6);
            EXPECT_NEAR(middle.colorMatrix[14], 255.0f * 128.0f / 255.0f / 255.0f, 1e-6) << "blue offset";
            ASSERT_TRUE(frameAt(*layer, start + 990));
            EXPECT_LT(lastDraw().params.color >> 24, 2u) << "fading out at the beat's end";
            now = start + 1000;
            ASSERT_TRUE(frameAt(*layer, now));
        }
        EXPECT_EQ(sounds, count);
        EXPECT_EQ(layerLocal(*layer).heartstart_, 0);
        EXPECT_EQ(layerLocal(*layer).heartbuffer_, nullptr);
    }
}

// Haze and a heart tone: the haze is drawn, the beat's capture refreshed
// from the screen and the beat laid over it; a beat that ends with beats
// left hands the frame to the paths as if no haze ran.
TEST_F(LayerFrame, HazeWithHeartToneOverlaysTheBeat)
{
    auto layer = pictureLayer("0");
    Kag::setNow(1000);
    layer->setupWaves(-1, {}, false, 0, false);
    layerLocal(*layer).hearttime_ = 600;
    layerLocal(*layer).heartcount_ = 2;
    layerLocal(*layer).heartstart_ = 1000;
    layerLocal(*layer).heartmode_ = 2;
    layerLocal(*layer).heartbuffer_ = krkrz::Renderer::captureOtherBuffer();
    const krkrz::FramebufferObject* capture = layerLocal(*layer).heartbuffer_.get();
    // 300 of 600 ms is the middle of the beat, where the overlay has its full alpha. Three draws
    // have to come in this order: the capture is taken after the haze, so the beat laid over it
    // shows the hazed picture.
    ASSERT_TRUE(frameAt(*layer, 1300));
    ASSERT_EQ(draws().size(), 3u);
    EXPECT_EQ(draws()[0].shader, "haze");
    EXPECT_EQ(draws()[1].target, capture) << "the screen drawn into the beat's capture";
    EXPECT_EQ(draws()[2].mesh, &layerLocal(*layer).heartbuffer_->mesh());
    EXPECT_NEAR(draws()[2].colorMatrix[0], 1.0f - 128.0f / 255.0f, 1e-6) << "mode 2 tints only in the heart path";

    // The first beat ends exactly here, with one of the two left.
    ASSERT_TRUE(frameAt(*layer, 1600));
    EXPECT_EQ(layerLocal(*layer).heartcount_, 1);
    EXPECT_EQ(draws().back().shader, "simple") << "the plain path after the haze";
    EXPECT_EQ(draws().back().mesh, layer->meshes()[0].get());
}

TEST_F(LayerFrame, WaveModeOneFallsInFrequencyAndEndsAfterFullTime)
{
    auto layer = pictureLayer("0");
    layerLocal(*layer).wavemode_ = 1;
    layerLocal(*layer).wavestart_ = 1000;
    layerLocal(*layer).waveduration_ = 1000;
    layerLocal(*layer).waveamplitude_ = 20.0f;
    layerLocal(*layer).wavefrequency_ = 8.0f;
    layerLocal(*layer).wavecolorfrom_ = 0xFF000000u;
    layerLocal(*layer).wavecolorto_ = 0xFF0000FFu;
    ASSERT_TRUE(frameAt(*layer, 1001));
    EXPECT_NEAR(lastDraw().uniforms.waveFrequency, 8.0f, 0.01f);
    // Half way the amplitude is at its full 20 and the frequency has fallen to 8 x (1 - 0.5) = 4.
    // The colour goes from no red to full red, so its first component is 0.5.
    ASSERT_TRUE(frameAt(*layer, 1500));
    EXPECT_EQ(lastDraw().shader, "wave");
    EXPECT_NEAR(lastDraw().uniforms.waveAmplitude, 20.0f, 1e-4);
    EXPECT_NEAR(lastDraw().uniforms.waveFrequency, 4.0f, 1e-4);
    EXPECT_NEAR(lastDraw().colorVector[0], 0.5f, 1e-6) << "red halfway";
    // The frame at the end time is still drawn as a wave, by then with no amplitude, and clears
    // the duration. Only the frame after it takes the plain path.
    ASSERT_TRUE(frameAt(*layer, 2000));
    EXPECT_NEAR(lastDraw().uniforms.waveAmplitude, 0.0f, 1e-4);
    EXPECT_EQ(layerLocal(*layer).waveduration_, 0);
    ASSERT_TRUE(frameAt(*layer, 2016));
    EXPECT_EQ(lastDraw().shader, "simple");
}

TEST_F(LayerFrame, HiddenLayerWindsUpFrameEffects)
{
    auto layer = pictureLayer("0");
    layer->setVisible(false);
    layerLocal(*layer).wavestart_ = 10;
    layerLocal(*layer).waveduration_ = 1000;
    Kag::setNow(10);
    layer->startPrick(1000, 16, true);
    layer->startTVOff(0, {});
    // At 20 the wave still has 990 ms to go, and pixelation and TV-off have barely begun. A hidden
    // layer does not wait for them: it ends all three at once, draws nothing and lives on.
    ASSERT_TRUE(frameAt(*layer, 20));
    EXPECT_TRUE(draws().empty());
    EXPECT_EQ(layerLocal(*layer).waveduration_, 0);
    EXPECT_EQ(layerLocal(*layer).prickstart_, 0);
    EXPECT_NE(layerLocal(*layer).prickbuffer_, nullptr) << "the capture stays";
    EXPECT_EQ(layerLocal(*layer).transanim_, nullptr);
}

// The first effect that applies is the only one drawn.
TEST_F(LayerFrame, DrawPathOrder)
{
    auto layer = pictureLayer("0");
    layerLocal(*layer).blurlevel_ = 3;
    layerLocal(*layer).wavestart_ = 1;
    layerLocal(*layer).waveduration_ = 100000;
    layerLocal(*layer).noisestart_ = 1;
    layerLocal(*layer).noisedodge_ = false;
    // All three effects are on from the start and each step takes away the one in front, so the
    // steps depend on their order. What shows is noise before wave, wave before blur, and the
    // plain path last.
    const std::vector<std::pair<std::function<void()>, const char*>> steps{
        {[] {}, "noise"},
        {[&] { layerLocal(*layer).noisestart_ = 0; }, "wave"},
        {[&] { layerLocal(*layer).waveduration_ = 0; }, "blur"},
        {[&] { layerLocal(*layer).blurlevel_ = 0; }, "simple"},
    };
    for (const auto& [change, shader] : steps) {
        change();
        ASSERT_TRUE(frameAt(*layer, 500));
        ASSERT_EQ(draws().size(), 1u);
        EXPECT_EQ(draws()[0].shader, shader);
    }
}

TEST_F(LayerFrame, BlurTakesTheAnimatedMatrixOnlyDuringTheBlurTransition)
{
    auto layer = pictureLayer("0");
    layerLocal(*layer).blurlevel_ = 2;
    layerLocal(*layer).blurmix_ = 0.25f;
    layerLocal(*layer).colormatrices_[3][0] = 0.5f; // a condition blend: only in the animated matrix
    ASSERT_TRUE(frameAt(*layer, 10));
    EXPECT_EQ(lastDraw().shader, "blur");
    EXPECT_EQ(lastDraw().colorMatrix, krkrz::kIdentityColorMatrix);
    EXPECT_FLOAT_EQ(lastDraw().uniforms.blurMix, 0.25f);
    // The blend was in the layer all along; this switch alone lets the blur path use it, and the
    // first matrix entry goes from 1 to 0.5.
    Kag::setBlurTransition(true);
    ASSERT_TRUE(frameAt(*layer, 20));
    EXPECT_EQ(lastDraw().colorMatrix[0], 0.5f);
}

TEST_F(LayerFrame, HazeCaptureRefreshesFromTheSavedBufferWhenAsked)
{
    auto layer = pictureLayer("0");
    Kag::setNow(50); // a start time of 0 would mean no haze
    layer->setupWaves(-1, {}, true, 0, true);
    ASSERT_NE(layerLocal(*layer).hazebuffer_, nullptr);
    // On for one frame only. The next frame then has to fall back to the screen, and the shared
    // renderer does not carry the setting into other tests.
    krkrz::Renderer::setSavedCapture(true);
    ASSERT_TRUE(frameAt(*layer, 100));
    krkrz::Renderer::setSavedCapture(false);
    EXPECT_EQ(layerLocal(*layer).hazebuffer_->screenCaptures(), 1);
    EXPECT_TRUE(layerLocal(*layer).hazebuffer_->lastCaptureUsedSaved());
    EXPECT_EQ(lastDraw().mesh, &layerLocal(*layer).hazebuffer_->mesh());
    EXPECT_FALSE(lastDraw().params.hasPosition);
    ASSERT_TRUE(frameAt(*layer, 116));
    EXPECT_FALSE(layerLocal(*layer).hazebuffer_->lastCaptureUsedSaved()) << "no saved buffer: the screen";
}

TEST_F(LayerFrame, PlainPathOpacityOriginAndFlags)
{
    auto layer = pictureLayer("0", 200, 101);
    layer->setScreenPosition(100.0f, 50.0f);
    layer->setZ(3.0f);
    layer->setZoom(2.0f);
    layerLocal(*layer).drawoffsetx_ = 5.0f;
    layer->setOpacity(128);
    LayerStateAccess::setAnimatedValueA(*layer, 0.5f);
    layer->setAnimatedValueB(1.0f);
    Kag::setDrawMode(3);
    ASSERT_TRUE(frameAt(*layer, 100));
    const DrawRecord& plain = lastDraw();
    EXPECT_EQ(plain.shader, "simple");
    // The opacity is multiplied by both animated values: 128 x 0.5 x 1 = 64.
    EXPECT_EQ(plain.params.color >> 24, 64u);
    EXPECT_EQ(plain.params.flags, 1u);
    // x + w/2 x zoom - W/2 + offset; y + trunc(h/2 - 0.5) x zoom - H/2.
    EXPECT_EQ(plain.params.position, (krkrz::DrawPosition{100 + 200 - 400 + 5, 50 + 100 - 300, 3}));
    EXPECT_EQ(plain.params.scale[0], 2.0f);

    KAGLayer text(2, "message");
    // In this mode the animated value of 0.5 no longer dims the layer, so the opacity of 128 comes
    // through whole.
    Kag::setCurrentTextLayer(&text, 2);
    ASSERT_TRUE(frameAt(*layer, 116));
    EXPECT_EQ(lastDraw().params.color >> 24, 128u) << "display mode 2 takes the full first value";

    layer->suspendDrawOffsets();
    layerLocal(*layer).shake_ = true;
    ASSERT_TRUE(frameAt(*layer, 132));
    // 100 + 200 - 400, without the offset of 5 and with no shake, although the shake was just
    // turned on.
    EXPECT_EQ(lastDraw().params.position[0], -100.0f) << "a dash keeps offsets and shake off";
}

TEST_F(LayerFrame, ShakeOffsetsStayInRange)
{
    auto layer = pictureLayer("0");
    layerLocal(*layer).shake_ = true;
    layerLocal(*layer).shakex_ = 10;
    layerLocal(*layer).shakey_ = 0;
    for (int frame = 0; frame < 50; ++frame) {
        ASSERT_TRUE(frameAt(*layer, frame));
        // The offset is random, so many frames are tried. A width of 10 allows the ten values from
        // -5 to 4, so the range is not even around 0; a width of 0 has to give 0.
        EXPECT_GE(layerLocal(*layer).shakedx_, -5);
        EXPECT_LE(layerLocal(*layer).shakedx_, 4);
        EXPECT_EQ(layerLocal(*layer).shakedy_, 0);
    }
}

TEST_F(LayerFrame, ColorMatrixAnimationTimesConditionBlend)
{
    auto layer = pictureLayer("0");
    layerLocal(*layer).colormatrices_[1] = krkrz::kIdentityColorMatrix;
    layerLocal(*layer).colormatrices_[2] = {};
    // Slots 1 and 2 are the ends of the animation, slot 3 a factor on top. Half way from identity
    // to zero the diagonal is 0.5, so entry 0 becomes 0.5 x 0.5 = 0.25, while entry 5, with a
    // factor of 1, stays at 0.5.
    layerLocal(*layer).colormatrices_[3][0] = 0.5f;
    layerLocal(*layer).matrixstart_ = 1000;
    layerLocal(*layer).matrixtime_ = 200;
    const krkrz::ColorMatrix half = layer->currentColorMatrix(1100);
    EXPECT_FLOAT_EQ(half[0], 0.25f);
    EXPECT_FLOAT_EQ(half[5], 0.5f);
    // Past its end the animation stays on the target; going on at the same rate would give -0.5 on
    // the diagonal.
    const krkrz::ColorMatrix done = layer->currentColorMatrix(1300);
    EXPECT_EQ(done, krkrz::ColorMatrix{});
    EXPECT_EQ(layerLocal(*layer).matrixstart_, 1000) << "the animation members stay";
}

TEST_F(LayerFrame, OpeningSlideEndsWithOneMesh)
{
    auto layer = pictureLayer("0");
    auto second = std::make_shared<krkrz::ComponentTexture>("second", 800, 600);
    layer->setupSlide(layer->getTexture(0), second);
    // Mesh 0 is the revealed picture, 1 the left half and 2 the right half; the draws keep that
    // order.
    ASSERT_EQ(layer->meshes().size(), 3u);
    // The left half ends and the right half starts at the centre.
    ASSERT_EQ(layer->meshes()[1]->vertices().size(), 4u);
    ASSERT_EQ(layer->meshes()[2]->vertices().size(), 4u);
    EXPECT_FLOAT_EQ(layer->meshes()[1]->vertices()[2].x, 0.0f);
    EXPECT_LT(layer->meshes()[1]->vertices()[0].x, 0.0f);
    EXPECT_FLOAT_EQ(layer->meshes()[2]->vertices()[0].x, 0.0f);
    EXPECT_GT(layer->meshes()[2]->vertices()[2].x, 0.0f);
    layerLocal(*layer).slidestart_ = 1000;
    layerLocal(*layer).slidetime_ = 400;
    // 100 of 400 ms is a quarter, and each half has 400 pixels to travel, so they stand 100 pixels
    // out to either side.
    ASSERT_TRUE(frameAt(*layer, 1100));
    ASSERT_EQ(draws().size(), 3u);
    EXPECT_EQ(draws()[1].params.position[0], -100.0f) << "a quarter of the half screen";
    EXPECT_EQ(draws()[2].params.position[0], 100.0f);

    Kag::setPlayMode(1);
    // At the full time both halves are removed together with the start time, so this frame already
    // draws a single mesh.
    ASSERT_TRUE(frameAt(*layer, 1400));
    EXPECT_EQ(draws().size(), 1u) << "open: only the revealed picture";
    EXPECT_EQ(layer->meshes().size(), 1u);
    EXPECT_EQ(layerLocal(*layer).slidestart_, 0);
}

TEST_F(LayerFrame, FalldownPiecesFallByHalfGravityTimeSquared)
{
    auto layer = pictureLayer("0");
    layerLocal(*layer).falldownstart_ = 1000;
    layerLocal(*layer).falldowngravity_ = 0.0078125f; // exact in binary: 0.5 x g x 100^2 = 39.0625
    layerLocal(*layer).falldownpieces_ = {{0, 10, 8, 8, 500, 0, 10, 1100, false},
                                          {8, 10, 8, 8, 500, 0, 10, 1500, false}};
    layer->addTransitionMesh(nullptr);
    layer->addTransitionMesh(nullptr);
    // The two calls leave the layer's own mesh and one piece mesh, fewer than there are pieces, so
    // the frame has to cope with a piece that has no mesh.
    ASSERT_EQ(layer->meshes().size(), 2u);
    // Only one piece mesh: the second piece is not drawn.
    ASSERT_TRUE(frameAt(*layer, 1200));
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_EQ(draws()[0].colorMatrix, krkrz::kIdentityColorMatrix);
    // The first piece starts at 1100 and has fallen for 100 ms: 39.0625 is cut to 39 and added to
    // its top at 10. The draw position holds the distance alone, 39, not 49.
    EXPECT_EQ(layerLocal(*layer).falldownpieces_[0].currenty, 10 + 39);
    EXPECT_TRUE(layerLocal(*layer).falldownpieces_[0].started);
    EXPECT_EQ(draws()[1].params.position[1], 39.0f);
    EXPECT_FALSE(layerLocal(*layer).falldownpieces_[1].started) << "a piece waits for its start";
}

TEST_F(LayerFrame, DefocusAndStretchDrawTheCapture)
{
    auto layer = pictureLayer("0");
    layerLocal(*layer).drawoffsetx_ = 7.0f;
    krkrz::FramebufferObject source(800, 600);
    layer->drawDefocus(0.5f, 4, 200.0f, source);
    EXPECT_EQ(lastDraw().shader, "blur");
    EXPECT_FLOAT_EQ(lastDraw().uniforms.blurMix, 0.5f);
    EXPECT_EQ(lastDraw().uniforms.blurLevel, 4);
    EXPECT_EQ(source.mesh().shaderName, "defocus") << "the copy is drawn through the source mesh";
    // 200 x 0.00125 x 0.5 = 0.125, so the strength follows the mix as well as the given amount.
    EXPECT_FLOAT_EQ(source.mesh().uniforms.defocus, 200.0f * 0.00125f * 0.5f);
    EXPECT_EQ(lastDraw().params.position[0], 7.0f);

    // The offsets are turned into fractions of the 800 x 600 screen, 0.1 and -0.1, and move the
    // whole rectangle: its left edge goes from 0.1 to 0.2 and its bottom from 0.8 to 0.7.
    Kag::setQuakeOffsets(80, -60);
    layer->drawStretch({0.1f, 0.2f, 0.9f, 0.8f}, {0, 0, 0, 1}, source, true);
    EXPECT_EQ(lastDraw().shader, "stretch");
    EXPECT_TRUE(lastDraw().uniforms.noQuake);
    EXPECT_NEAR(lastDraw().uniforms.stretchRect[0], 0.2f, 1e-6);
    EXPECT_NEAR(lastDraw().uniforms.stretchRect[3], 0.7f, 1e-6);
}

TEST_F(LayerFrame, TVOffRunsThroughTheLayerAndIsDroppedAtItsEnd)
{
    auto layer = pictureLayer("0");
    Kag::setNow(0);
    // Started with 0 and no attributes, the switch-off lasts 1000 ms, which the times below rely
    // on.
    layer->startTVOff(0, {});
    ASSERT_TRUE(frameAt(*layer, 500));
    EXPECT_EQ(lastDraw().shader, "stretch");
    // Half way the switch-off has narrowed the picture to a line a quarter high.
    EXPECT_NEAR(lastDraw().uniforms.stretchRect[1], 0.375f, 1e-6);
    EXPECT_NEAR(lastDraw().uniforms.stretchRect[3], 0.625f, 1e-6);
    ASSERT_TRUE(frameAt(*layer, 1000));
    EXPECT_NE(layerLocal(*layer).transanim_, nullptr) << "dropped only once the time is past";
    ASSERT_TRUE(frameAt(*layer, 1001));
    EXPECT_EQ(layerLocal(*layer).transanim_, nullptr);
}

// A noise, slide or haze drawing the layer instead: the TV-off is not
// drawn, but it still ends on time so the tags waiting for it go on.
TEST_F(LayerFrame, TVOffUnderAnotherEffectEndsOnTime)
{
    const std::vector<std::pair<std::function<void(KAGLayer&)>, const char*>> effects{
        {[](KAGLayer& layer) { layerLocal(layer).noisestart_ = 1; }, "noise"},
        {[](KAGLayer& layer) { layer.setHazeStart(1); }, "haze"},
    };
    for (const auto& [start, name] : effects) {
        auto layer = pictureLayer("0");
        Kag::setNow(0);
        layer->startTVOff(0, {});
        start(*layer);
        // The other effect takes the drawing from the first frame on, yet the switch-off keeps its
        // own time and ends at 1001, the first millisecond past its 1000.
        ASSERT_TRUE(frameAt(*layer, 500)) << name;
        EXPECT_NE(lastDraw().shader, "stretch") << name;
        EXPECT_NE(layerLocal(*layer).transanim_, nullptr) << name << ": still within its time";
        ASSERT_TRUE(frameAt(*layer, 1001)) << name;
        EXPECT_EQ(layerLocal(*layer).transanim_, nullptr) << name;
    }
}

TEST_F(LayerFrame, RuleImageWorkerPowerOfTwo)
{
    auto layer = pictureLayer("0");
    // Gives the layer a second mesh, so the loop below shows that the rule goes into slot 1 of
    // each mesh and not just the first.
    layer->addTransitionMesh(nullptr);
    const std::vector<std::uint8_t> screen(800 * 600 * 4, 9);
    // A picture of the screen's size is taken at once, although 800 x 600 are no powers of two.
    // Other sizes go to the worker first.
    EXPECT_TRUE(layer->acceptRuleImage("rule_a", 0, screen.data(), 800, 600, 1.0f, 0));
    for (const auto& mesh : layer->meshes()) {
        ASSERT_NE(mesh->getTexture(1), nullptr);
        EXPECT_EQ(mesh->getTexture(1)->name(), "rule_a");
    }

    auto pixels = std::make_unique<std::vector<std::uint8_t>>(300 * 200 * 4, 200);
    // False means not yet: the call hands the pixels to the worker, which scales 300 x 200 up to
    // 512 x 256.
    EXPECT_FALSE(layer->acceptRuleImage("rule_b", 0, pixels->data(), 300, 200, 1.0f, 0));
    pixels.reset(); // the loader may drop its image: the worker has its own
    bool accepted = false;
    // A worker that never finishes fails the test after 20 seconds instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!accepted && std::chrono::steady_clock::now() < deadline) {
        // The repeated calls pass no pixels. They only ask under the same name and size whether
        // the scaled picture is ready, and the call that returns true also puts it on the meshes.
        accepted = layer->acceptRuleImage("rule_b", 0, nullptr, 300, 200, 1.0f, 0);
        if (!accepted) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_TRUE(accepted);
    const std::shared_ptr<krkrz::ComponentTexture> rule = layer->meshes()[1]->getTexture(1);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->storageWidth(), 512);
    EXPECT_EQ(rule->storageHeight(), 256);
    EXPECT_EQ(rule->width(), 300);
    EXPECT_EQ(rule->height(), 200);
    // The source was filled with 200 throughout, so scaling cannot change the value and one byte
    // is enough to check.
    EXPECT_EQ(rule->pixels().at(0), 200);
    EXPECT_EQ(rule->pixels().size(), 512u * 256u * 4u);
}

// After the first frame the drawing takes nothing from the allocator on any
// path but defocus.
TEST_F(LayerFrame, NoAllocationPerFrame)
{
    std::vector<std::unique_ptr<KAGLayer>> layers;
    // One layer for each path: 0 is the plain one and 7 the dash. They are kept together, so a
    // single measurement covers them all.
    for (int path = 0; path < 8; ++path) {
        auto layer = pictureLayer("0");
        // The clock must not stand at 0 here, as a start time of 0 would mean that the effect is
        // off.
        Kag::setNow(1);
        switch (path) {
        case 1:
            layer->setupWaves(-1, {}, true, 0, false);
            break;
        case 2:
            layerLocal(*layer).noisestart_ = 1;
            break;
        case 3:
            layerLocal(*layer).noisestart_ = 1;
            layerLocal(*layer).noisedodge_ = false;
            break;
        case 4:
            layerLocal(*layer).wavestart_ = 1;
            // Far longer than the frames below, which stop before 1000, so no effect ends and
            // changes path during the measurement.
            layerLocal(*layer).waveduration_ = 100000;
            break;
        case 5:
            layer->startPrick(100000, 16, true);
            break;
        case 6:
            layerLocal(*layer).blurlevel_ = 2;
            break;
        case 7:
            layer->startDash(nullptr, {});
            break;
        default:
            break;
        }
        layers.push_back(std::move(layer));
    }
    const auto frame = [&layers](std::int32_t now) {
        Kag::setNow(now);
        krkrz::Renderer::clearDrawLog();
        for (const auto& layer : layers) {
            ASSERT_TRUE(layer->updateFrame(true));
        }
    };
    // Buffers and lists reach their size in this frame, which is why it runs before the probe is
    // made.
    frame(16);
    // The null GL backend's own call list is no part of the drawing.
    krkrz::NullGlBackend::instance().setRecordCalls(false);
    {
        PeakAllocationProbe probe;
        // Growth of the peak shows an allocation only when the measurement starts at the peak, so
        // this has to hold before the result means anything.
        ASSERT_TRUE(probe.isAtPeak());
        // 61 frames, from 32 to 992.
        for (std::int32_t now = 32; now < 1000; now += 16) {
            frame(now);
        }
        EXPECT_EQ(probe.peakGrowth(), 0);
        EXPECT_EQ(krkrz::Renderer::drawLog().size(), layers.size() - 1)
            << "the dash draws its own quad in place of the layer's draw";
    }
    // The backend is shared, so the record is turned on again for whatever runs next.
    krkrz::NullGlBackend::instance().setRecordCalls(true);
    krkrz::FramebufferObject source(800, 600);
    // Made after the source buffer, so that the buffer's own memory is not counted as the defocus
    // copy.
    PeakAllocationProbe probe;
    ASSERT_TRUE(probe.isAtPeak());
    layers[0]->drawDefocus(0.5f, 1, 10.0f, source);
    EXPECT_GT(probe.peakGrowth(), 0) << "defocus makes its copy each frame";
}

} // namespace
} // namespace dravel::test::kagframe
