/*
 * Covers a single layer: what it takes over from another layer, how it is ordered for drawing, and
 * how its haze, dash, animated values and scaling worker run. Layers are built directly, without a
 * set, and many inner fields are set through layerLocal or the test access to reach a given state.
 * Time comes from the KAG clock, which a case sets by hand before it calls a method that depends
 * on it. CountingMover takes the place of a real mover, so clones and applications can be counted.
 * The scaler cases at the end use a real thread, which has to be joined before its layer is gone.
 */
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/stage/KAGLayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "../LayerStateAccess.h"
#include "game/app/krkrz/motion/IMover.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"

namespace dravel::test::kaglayer {
namespace {

using mirel::app::krkrz::ComponentMesh;
using mirel::app::krkrz::ComponentTexture;
using mirel::app::krkrz::IMover;
using mirel::app::krkrz::KAGImageLoadRequest;
using mirel::app::krkrz::KAGLayer;
using mirel::app::krkrz::KAGLayerStateBuilder;
using LayerStateAccess = mirel::app::krkrz::KAGLayerStateTestAccess;
namespace Kag = mirel::app::krkrz::Kag;

// Whether the stage pass draws `a` before `b`, by the keys it sorts with.
bool drawnBefore(const KAGLayer& a, const KAGLayer& b)
{
    // The class list is read anew for each comparison, so a case can load another configuration
    // between two calls.
    const std::vector<std::string> classes = mirel::app::krkrz::KAGConfig::getStringList("fgDist");
    return a.drawOrderKey(classes) < b.drawOrderKey(classes);
}

// Leaves the KAG clock and play mode as the case found them.
class KagLayer : public ::testing::Test {
protected:
    // Clock and play mode belong to the process, not to a layer; left set, they would shift the
    // times of the next case.
    void TearDown() override
    {
        Kag::setNow(0);
        Kag::setPlayMode(0);
    }
};

// A mover that counts how often it was applied and cloned.
class CountingMover : public IMover {
public:
    void hook() override {}
    std::shared_ptr<IMover> clone() const override
    {
        ++clones;
        // The clone starts with both counts at zero, so the original's `clones` tells how often it
        // was copied.
        return std::make_shared<CountingMover>();
    }
    bool apply(KAGLayer& layer) override
    {
        (void)layer;
        ++applied;
        return true;
    }
    void describe(json_t* object) const override { (void)object; }
    // Mutable because clone() is const and still has to count.
    mutable int clones = 0;
    int applied = 0;
};

// A layer with a 64 x 32 texture in slot 0. The texture's name stands for the path of the loaded
// image.
std::shared_ptr<KAGLayer> pictureLayer(const char* name, const char* image)
{
    auto layer = std::make_shared<KAGLayer>(1, name);
    layer->setImageTexture(std::make_shared<ComponentTexture>(image, 64, 32), 0, 0);
    return layer;
}

TEST_F(KagLayer, CopyPlacementByCode)
{
    struct Case {
        std::uint16_t code;
        float x;
        float y;
    };
    // Code 0 keeps the other's place; every other code puts the layer at its column, y 0.
    const Case cases[] = {{'l', 200, 0}, {'L', 300, 0}, {'c', 400, 0}, {'R', 500, 0},
                          {'r', 600, 0}, {'q', 400, 0}, {0, 123, 45}};
    // The code 'q' has no column of its own and falls to the centre at 400.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto other = pictureLayer("3", "dir/chara_a.webp");
        other->setPositionCode(c.code);
        // No column lies at (123, 45), so these values can only appear by copying, and 200 for 'l'
        // only by working from the code.
        other->setCoordinates(123.0f, 45.0f);
        other->setZ(4000.5f);
        other->setColor(0x80123456u);
        // Suspended twice, because the number of suspensions has to be copied and not merely
        // whether there is one.
        other->suspendDrawOffsets();
        other->suspendDrawOffsets();
        other->setMeshParam(1);
        KAGLayer layer(1, "0");

        // The second argument asks for the mover, the third for the placement mode to travel
        // along; the next case tries each alone.
        layer.copyPlacementFrom(*other, false, true);

        EXPECT_EQ(layer.positionCode(), c.code);
        EXPECT_FLOAT_EQ(layer.x(), c.x);
        EXPECT_FLOAT_EQ(layer.y(), c.y);
        EXPECT_EQ(layer.getTexture(0), other->getTexture(0)); // the same texture, shared
        // The storage is the texture's name without directory and extension.
        EXPECT_EQ(layer.storage(), "chara_a");
        EXPECT_EQ(layer.getMeshParam(), 1);
        EXPECT_FLOAT_EQ(layer.z(), 4000.5f);
        EXPECT_EQ(layer.color(), 0x80123456u);
        EXPECT_EQ(layer.drawOffsetSuspensions(), 2);
    }
}

TEST_F(KagLayer, CopyPlacementTakesOriginAndMoverAsAsked)
{
    auto other = pictureLayer("1", "b");
    layerLocal(*other).posmode_ = 2;
    other->setAffineOrigin(0.0f, 0.0f, 2.0f, 0.0f);
    auto mover = std::make_shared<CountingMover>();
    // False leaves the mover unapplied, so it is attached but has not yet acted on the layer.
    other->setMover(mover, false);

    KAGLayer late(1, "0");
    late.copyPlacementFrom(*other, true, false);
    EXPECT_EQ(layerLocal(late).posmode_, 0); // the mode only travels with placementFirst
    EXPECT_TRUE(late.isAffine());
    EXPECT_FLOAT_EQ(late.affineOrigin().scale, 2.0f);
    ASSERT_NE(late.mover(), nullptr);
    EXPECT_NE(late.mover(), other->mover()); // a clone, the other keeps its own
    // Exactly one clone for the first copy. The second copy below asks for no mover and gets none.
    EXPECT_EQ(mover->clones, 1);

    KAGLayer first(1, "0");
    first.copyPlacementFrom(*other, false, true);
    EXPECT_EQ(layerLocal(first).posmode_, 2);
    EXPECT_EQ(first.mover(), nullptr);
}

TEST_F(KagLayer, DefaultsFollowTheName)
{
    KAGLayer three(1, "3");
    // A digit at the end does not count: "3" gets a priority of 4000, while "a3" stays at 0.
    KAGLayer trailing(1, "a3");
    KAGLayer unnamed(0, nullptr);
    EXPECT_FLOAT_EQ(three.z(), 4000.0f);
    EXPECT_FLOAT_EQ(trailing.z(), 0.0f);
    EXPECT_EQ(unnamed.name(), "");
    // Serials run on by one for each layer constructed, so no other layer may be created between
    // these three.
    EXPECT_EQ(trailing.serial(), three.serial() + 1);
    EXPECT_EQ(unnamed.serial(), trailing.serial() + 1);
    EXPECT_FLOAT_EQ(three.x(), 400.0f);
    EXPECT_EQ(three.positionCode(), 'c');
    EXPECT_EQ(three.color(), 0xFFFFFFFFu);
    EXPECT_TRUE(three.isHazeIdle());
    EXPECT_EQ(three.meshes().size(), 1u);

    KAGLayerStateBuilder twin(1, "2");
    EXPECT_FLOAT_EQ(twin.z(), 0.0f); // the twin draws nothing: no priority
    EXPECT_EQ(twin.getMeshParam(), 0);
    // Only the order is checked here: the twin comes after the runtime layers, by whatever step.
    EXPECT_GT(twin.serial(), unnamed.serial());
}

TEST_F(KagLayer, StorageNameAndOpacity)
{
    struct Case {
        const char* path;
        const char* storage;
    };
    // The name starts after the last slash of either kind and ends before its last dot, which is
    // why "name.v1.webp" keeps ".v1". A null path, a path ending in a slash and a bare extension
    // all give an empty storage.
    const Case cases[] = {{"a/b\\c/name.v1.webp", "name.v1"},
                          {"c\\d/e", "e"},
                          {"plain", "plain"},
                          {".webp", ""},
                          {nullptr, ""},
                          {"dir/", ""}};
    KAGLayer layer(1, "0");
    for (const Case& c : cases) {
        layer.setStorageName(c.path);
        EXPECT_EQ(layer.storage(), c.storage) << (c.path ? c.path : "(null)");
    }

    layer.setColor(0x40ABCDEFu);
    // Opacity is the top byte of the colour and is held to 0 .. 255: 300 becomes FF and -5 becomes
    // 00, while the lower 24 bits stay as they were.
    layer.setOpacity(300);
    EXPECT_EQ(layer.color(), 0xFFABCDEFu);
    layer.setOpacity(-5);
    EXPECT_EQ(layer.color(), 0x00ABCDEFu);
}

TEST_F(KagLayer, RetireAsDeadBaseLinksTheSuccessor)
{
    auto base = std::make_shared<KAGLayer>(0, "base");
    auto next = std::make_shared<KAGLayer>(0, "base");
    // The old base gives up its name, so a search for "base" can no longer meet it, and it keeps a
    // link to the layer that takes over.
    base->retireAsDeadBase(next);
    EXPECT_EQ(base->name(), "_deadbase");
    EXPECT_EQ(base->storage(), "dead");
    EXPECT_TRUE(base->isDead());
    EXPECT_EQ(layerLocal(*base).successor_, next);
    EXPECT_EQ(layerLocal(*base).linked_, 1);
}

TEST_F(KagLayer, BuilderTwinKeepsOnlyStorage)
{
    KAGLayerStateBuilder other(1, "1");
    KAGImageLoadRequest request;
    // The request goes through the normal loading path, yet the twin keeps only the bare name
    // "chara_b" and gets no texture.
    request.storage = "fg/chara_b.webp";
    request.flip = 3;
    other.loadFromRequest(nullptr, request);
    other.setCoordinates(10.0f, other.y());
    other.setPositionCode('l');

    KAGLayerStateBuilder twin(1, "0");
    // Both flags are true, so everything that a runtime layer would copy is asked for; the twin
    // still takes the storage alone.
    twin.copyPlacementFrom(other, true, true);
    EXPECT_EQ(twin.storage(), "chara_b");
    EXPECT_EQ(twin.getImageName(0), "chara_b");
    EXPECT_EQ(twin.getImageName(1), "");
    EXPECT_EQ(twin.getTexture(0), nullptr);
    EXPECT_EQ(twin.positionCode(), 'c'); // no placement is copied
    EXPECT_FLOAT_EQ(twin.x(), 400.0f);
    // The mesh parameter is no part of the copy, but the twin does hold one that is set directly.
    twin.setMeshParam(2);
    EXPECT_EQ(twin.getMeshParam(), 2);
}

TEST_F(KagLayer, DrawOrderComparesIntegerPartOfZ)
{
    KAGLayer a(1, "x");
    KAGLayer b(1, "y");
    // Both heights cut to 1000, so neither layer comes before the other. Comparing the full values
    // would put b first.
    a.setZ(1000.7f);
    b.setZ(1000.2f);
    // A tie on the integer part: without a configuration both ranks are equal.
    EXPECT_FALSE(drawnBefore(a, b));
    EXPECT_FALSE(drawnBefore(b, a));
    // 999.9 cuts to 999, which is below 1000; rounding would make it a tie again.
    b.setZ(999.9f);
    EXPECT_TRUE(drawnBefore(b, a));
    EXPECT_FALSE(drawnBefore(a, b));
}

TEST_F(KagLayer, DrawOrderTiesGoByFgDistRanks)
{
    namespace KAGConfig = mirel::app::krkrz::KAGConfig;
    KAGLayer a(1, "x");
    KAGLayer b(1, "y");
    a.setZ(1000.7f);
    b.setZ(1000.2f);
    // Ranks: third class 0, second 1, first 2, none 0.
    KAGConfig::loadText(R"({"fgDist": ["bg_", "ch_", "fx_"]})", "KAGConfig.json");
    struct Case {
        const char* storageA;
        const char* storageB;
        bool aFirst;
        bool bFirst;
    };
    // The lower rank is drawn first: "ch_girl" has 1 and "bg_sky" has 2. "fx_rain_bg_" holds two
    // class names and takes 0 from the third class, not 2 from the first. A name without a class
    // also has 0, so it ties with "fx_rain".
    const Case cases[] = {{"ch_girl", "bg_sky", true, false},
                          {"bg_sky", "ch_girl", false, true},
                          {"fx_rain_bg_", "ch_girl", true, false}, // the third class is asked first
                          {"other", "bg_sky", true, false},
                          {"other", "fx_rain", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storageA << " / " << c.storageB);
        LayerStateAccess::setStorage(a, c.storageA);
        LayerStateAccess::setStorage(b, c.storageB);
        EXPECT_EQ(drawnBefore(a, b), c.aFirst);
        EXPECT_EQ(drawnBefore(b, a), c.bFirst);
    }

    // An entry that is not a string reads as "", which every name contains.
    KAGConfig::loadText(R"({"fgDist": ["bg_", 5, "fx_"]})", "KAGConfig.json");
    // Neither name contains "fx_", and the empty second class then matches both. Each gets rank 1,
    // so "bg_sky" does not reach its own rank 2 and the two are tied.
    LayerStateAccess::setStorage(a, "bg_sky");
    LayerStateAccess::setStorage(b, "ch_girl");
    EXPECT_FALSE(drawnBefore(a, b));
    EXPECT_FALSE(drawnBefore(b, a));
    KAGConfig::release();
}

TEST_F(KagLayer, ButtonFramesNeedEnoughFrames)
{
    struct Case {
        std::int32_t frames;
        std::int32_t state;
        std::int32_t shown; // frame shown after starting from frame 3
    };
    // A state is used as the frame number only when framecount_ is larger than it. Two frames with
    // state 1 show frame 1; one frame with state 1 leaves the mesh on frame 3.
    const Case cases[] = {{4, 0, 0}, {0, 0, 3}, {2, 1, 1}, {1, 1, 3}, {3, 2, 2}, {2, 2, 3}, {4, 7, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, state " << c.state);
        KAGLayer button(1, "button_0");
        // A sprite strip needs the picture's quad to split.
        button.setImageTexture(std::make_shared<ComponentTexture>("strip", 64, 16), 0, 0);
        ComponentMesh& mesh = *button.meshes()[0];
        // The mesh has four frames in every case, so frame 3 is valid to start from and only
        // framecount_ decides the outcome. No state in use asks for frame 3, so seeing it means
        // nothing was changed.
        mesh.prepareFrames(4);
        mesh.selectFrame(3);
        layerLocal(button).framecount_ = c.frames;
        layerLocal(button).buttonstate_ = c.state;
        button.applyButtonFrame();
        EXPECT_EQ(mesh.currentFrame(), c.shown);
    }
}

TEST_F(KagLayer, TransitionMeshTakesSourceTextureWithMargin)
{
    auto layer = pictureLayer("0", "face");
    layer->setMeshParam(2);
    // Without a source mesh the new one takes the layer's own slot 0 texture, and its flip mask
    // comes from the mesh parameter set before. The layer owns the mesh; the pointer is only lent.
    ComponentMesh* second = layer->addTransitionMesh(nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(layer->meshes().size(), 2u);
    EXPECT_EQ(second->getTexture(0), layer->getTexture(0));
    EXPECT_EQ(second->flipMask, 2);
    ASSERT_EQ(second->vertices().size(), 4u);
    // A 100-pixel margin widens the texture coordinates by 100 texels.
    const float storage = static_cast<float>(second->getTexture(0)->storageWidth());
    // Texture coordinates are fractions of the storage width, which need not equal the picture's
    // 64 pixels, so the margin is turned back into texels with that width.
    EXPECT_FLOAT_EQ(second->vertices()[0].u * storage, -100.0f);

    ComponentMesh source(0);
    source.setTexture(std::make_shared<ComponentTexture>("rule", 8, 8), 0);
    // A second call changes the existing mesh in place: the pointer stays the same and only the
    // texture is exchanged.
    EXPECT_EQ(layer->addTransitionMesh(&source), second); // no third mesh
    EXPECT_EQ(layer->meshes().size(), 2u);
    EXPECT_EQ(second->getTexture(0)->name(), "rule");
}

TEST_F(KagLayer, SetMoverAppliesOnlyWhenStarted)
{
    KAGLayer layer(1, "0");
    auto first = std::make_shared<CountingMover>();
    layer.setMover(first, false);
    EXPECT_EQ(first->applied, 0);
    auto second = std::make_shared<CountingMover>();
    layer.setMover(second, true);
    EXPECT_EQ(second->applied, 1);
    // Only the test's own reference is left. A layer that still held the old mover would make this
    // 2.
    EXPECT_EQ(first.use_count(), 1); // the previous mover was released
    // With no mover there is nothing to apply, so true must be harmless here.
    layer.setMover(nullptr, true);
    EXPECT_EQ(layer.mover(), nullptr);
}

TEST_F(KagLayer, CopyStateMovesMoverAndHandsOverHaze)
{
    // Clock 5000 and haze start 1000 put the haze 4000 into its run, the number checked at the
    // end.
    Kag::setNow(5000);
    Kag::setPlayMode(1);
    auto other = pictureLayer("base", "bg01");
    auto mover = std::make_shared<CountingMover>();
    other->setMover(mover, false);
    other->setCoordinates(250.0f, other->y());
    other->setZoom(1.5f);
    other->setHazeStart(1000);
    other->setHazeIdle(false);
    layerLocal(*other).hazestate_ = 2;
    layerLocal(*other).hazelevel_ = 0.5f;
    // Starts at -1 so that the 4000 found after the copy must have been written by it.
    layerLocal(*other).hazeholdtime_ = -1;
    layerLocal(*other).hazewavecount_ = 2;
    // The second wave is the one filled in, which shows that the copy reaches beyond the first
    // entry.
    layerLocal(*other).hazewaves_[1].amplitude = 7.0f;
    layerLocal(*other).shake_ = true;
    layerLocal(*other).shakex_ = 4;
    other->setMatrixDirty(true);
    layerLocal(*other).colormatrices_[0][0] = 0.5f;
    LayerStateAccess::setOptionText2(*other, "opt");

    KAGLayer layer(0, "base");
    layer.copyStateFrom(*other, false);

    EXPECT_FLOAT_EQ(layer.x(), 250.0f);
    EXPECT_FLOAT_EQ(layer.zoom(), 1.5f);
    // The very same object: the mover keeps its progress, and the old layer lets go of it so that
    // two layers are not driven by one mover.
    EXPECT_EQ(layer.mover(), mover); // moved, not cloned
    EXPECT_EQ(other->mover(), nullptr);
    EXPECT_EQ(layer.hazeStart(), 1000); // the start is kept
    EXPECT_FALSE(layer.isHazeIdle());
    EXPECT_FLOAT_EQ(layerLocal(layer).hazewaves_[1].amplitude, 7.0f);
    EXPECT_EQ(layer.optionText2(), "opt");
    EXPECT_TRUE(layerLocal(layer).shake_);
    EXPECT_EQ(layerLocal(layer).shakex_, 4);
    EXPECT_FLOAT_EQ(layerLocal(layer).colormatrices_[0][0], 0.5f);
    // The colour matrices have passed to the new layer, so the old one gives up its mark for
    // pending changes.
    EXPECT_FALSE(other->isMatrixDirty());
    // The other's haze fades out at once from where it was.
    EXPECT_TRUE(other->isHazeIdle());
    EXPECT_EQ(layerLocal(*other).hazeouttime_, 1);
    // 5000 - 1000 = 4000: the hold ends at the present moment, so the fade starts now.
    EXPECT_EQ(layerLocal(*other).hazeholdtime_, 4000);
}

TEST_F(KagLayer, CopyStateStopsARisingHazeAndTakesNoise)
{
    auto other = pictureLayer("base", "bg01");
    other->setHazeStart(10);
    // State 1 is a haze still rising. It is stopped outright, with its start set to 0, where state
    // 2 above was given a fade.
    layerLocal(*other).hazestate_ = 1;
    layerLocal(*other).noisestart_ = 20;
    layerLocal(*other).noiselevel_ = 40;
    layerLocal(*other).noiseonce_ = true;

    KAGLayer layer(0, "base");
    // Set just before the copy, because the noise on the new layer starts again from the clock:
    // 300, not the 20 of the old layer.
    Kag::setNow(300);
    layer.copyStateFrom(*other, true);
    EXPECT_EQ(other->hazeStart(), 0);
    EXPECT_TRUE(other->isHazeIdle());
    EXPECT_EQ(layerLocal(layer).noisestart_, 300);
    EXPECT_EQ(layerLocal(layer).noiselevel_, 40);
    EXPECT_TRUE(layerLocal(layer).noiseonce_);
    EXPECT_EQ(layerLocal(*other).noisestart_, 0);
    // The old layer's noise goes back to rest, with start 0 and level 128 instead of the 40 that
    // was handed over.
    EXPECT_EQ(layerLocal(*other).noiselevel_, 128);
    EXPECT_TRUE(layerLocal(*other).dropped_); // a once-noise ends its layer
}

TEST_F(KagLayer, CopyStateContinuesADash)
{
    auto other = pictureLayer("base", "bg01");
    // The dash takes its start from the clock, so the time has to be set before startDash.
    Kag::setNow(100);
    other->startDash(nullptr, {{"time", "500"}, {"path", "(0,0,1)(10,0,1)"}});

    KAGLayer layer(0, "base");
    layer.copyStateFrom(*other, false);
    ASSERT_NE(layerLocal(layer).dash_, nullptr);
    // The start is copied and not set anew, so the dash goes on from where the old layer had it.
    EXPECT_EQ(layerLocal(layer).dash_->start(), 100);
    EXPECT_EQ(layerLocal(layer).dash_->duration(), 500);
    EXPECT_EQ(layerLocal(layer).dash_->path(), layerLocal(*other).dash_->path());
    EXPECT_EQ(layer.drawOffsetSuspensions(), 1);
    EXPECT_EQ(layerLocal(layer).transattrs_.at("time"), "500");
    // The second mesh is the transition mesh, and it shows the old layer's picture while the dash
    // runs.
    ASSERT_EQ(layer.meshes().size(), 2u);
    EXPECT_EQ(layer.meshes()[1]->getTexture(0), other->getTexture(0));

    layer.copyDashFrom(*other); // a new dash replaces the old one: still one raise
    EXPECT_EQ(layer.drawOffsetSuspensions(), 1);
}

TEST_F(KagLayer, HazePhaseKeepsTheSignOfElapsedTime)
{
    KAGLayer layer(1, "haze");
    layer.setHazeStart(1000);
    layerLocal(layer).hazespeed_ = 0.001f;
    layerLocal(layer).hazecycle_ = 4096.0f;
    layerLocal(layer).hazelevel_ = 0.25f;
    layerLocal(layer).hazewavecount_ = 1;
    // The last of the three numbers is the amplitude, which is checked on the mesh below.
    layerLocal(layer).hazewaves_[0] = {1.0f, 2.0f, 3.0f};
    ComponentMesh mesh(0);

    Kag::setNow(2000); // n = 1000 x 0.001 x 651.8986 = 651
    layer.applyHazeToMesh(mesh);
    const double turn = 2.0 * std::numbers::pi;
    EXPECT_EQ(mesh.shaderName, "haze");
    // The product 651.8986 is cut to the whole step 651 before it is divided by the cycle of 4096,
    // so the phase is about 0.9986 rather than a slightly larger value.
    EXPECT_NEAR(mesh.hazeValues().phase, turn * 651 / 4096, 1e-5);
    EXPECT_NEAR(mesh.hazeValues().cycle, turn, 1e-5);
    EXPECT_FLOAT_EQ(mesh.hazeValues().level, 0.25f);
    EXPECT_EQ(mesh.hazeWaveCount(), 1);
    EXPECT_FLOAT_EQ(mesh.hazeWaves()[0].amplitude, 3.0f);

    Kag::setNow(0); // before the start: n = -651, the phase stays negative
    // An elapsed time of -1000 gives -651. Wrapping it into 0 .. 4095 would give 3445 and another
    // phase value.
    layer.applyHazeToMesh(mesh);
    EXPECT_NEAR(mesh.hazeValues().phase, -turn * 651 / 4096, 1e-5);
}

TEST_F(KagLayer, AnimatedValuesRunAndGoIdle)
{
    KAGLayer layer(2, nullptr);
    // Value A runs from 0 to 1 between the times 100 and 300.
    LayerStateAccess::animateA(layer, 0.0f, 1.0f, 100, 300);
    // Zero length: done at once, no division by zero.
    LayerStateAccess::animateB(layer, 0.0f, 0.5f, 50, 50);

    Kag::setNow(150);
    layer.updateAnimatedValues();
    // (150 - 100) / (300 - 100) = 0.25 of the way from 0 to 1.
    EXPECT_FLOAT_EQ(layer.animatedValueA().value, 0.25f);
    EXPECT_EQ(layer.animatedValueA().start, 100);
    EXPECT_FLOAT_EQ(layer.animatedValueB().value, 0.5f);
    // A start of 0 marks the value as idle; its last value stays readable.
    EXPECT_EQ(layer.animatedValueB().start, 0);

    Kag::setNow(400);
    layer.updateAnimatedValues();
    // At 400 the run is 100 past its end, so the value stops at 1 instead of reaching 1.5.
    EXPECT_FLOAT_EQ(layer.animatedValueA().value, 1.0f);
    EXPECT_EQ(layer.animatedValueA().start, 0);
}

TEST_F(KagLayer, ScalerOwnsTheImageUntilJoined)
{
    KAGLayer layer(1, "rule");
    {
        // The only other owner goes away at once, as a loader releasing its image would.
        auto image = std::make_shared<std::vector<std::uint8_t>>(3 * 3 * 4, std::uint8_t{200});
        // Points at the bytes but shares ownership of the whole vector. Once it is moved into the
        // scaler and the block ends, the scaler alone keeps the pixels alive.
        std::shared_ptr<const std::uint8_t> pixels(image, image->data());
        ASSERT_TRUE(layer.startScaler(std::move(pixels), 3, 3));
    }
    // Refused even if the first worker has already finished: the scaler stays occupied until its
    // result is taken, so this check does not depend on thread timing.
    EXPECT_FALSE(layer.startScaler(std::make_shared<const std::uint8_t>(0), 1, 1)); // one worker at a time

    // The limit turns a worker that never finishes into a failed test instead of an endless wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!layer.isScalerReady() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(layer.isScalerReady()) << "the scaling worker did not finish in 10 s";
    // Taking the image ends the worker's turn. The 3 x 3 source comes back as 4 x 4, the next
    // power of two on each side, with 4 bytes per pixel.
    const auto scaled = layer.takeScaledImage();
    EXPECT_EQ(scaled.width, 4);
    EXPECT_EQ(scaled.height, 4);
    ASSERT_EQ(scaled.pixels.size(), 4u * 4u * 4u);
    // The source is 200 throughout, so any mixture of its pixels is 200 again, at the first byte
    // as at the last.
    EXPECT_EQ(scaled.pixels[0], 200);
    EXPECT_EQ(scaled.pixels.back(), 200);
    EXPECT_TRUE(layer.takeScaledImage().pixels.empty()); // back to idle
    // The scaler is idle again at this point, so the refusal is due to the null pixels alone.
    EXPECT_FALSE(layer.startScaler(nullptr, 4, 4));
}

TEST_F(KagLayer, DestructionWaitsForARunningScaler)
{
    // Large enough that the worker is likely still busy when the layer is destroyed a few lines
    // below.
    auto image = std::make_shared<std::vector<std::uint8_t>>(700 * 500 * 4, std::uint8_t{9});
    // Held by a unique_ptr so that the test chooses the moment of destruction.
    auto layer = std::make_unique<KAGLayer>(1, "rule");
    ASSERT_TRUE(layer->startScaler(std::shared_ptr<const std::uint8_t>(image, image->data()), 700, 500));
    image.reset();
    // Without the join the thread's destructor ends the process, and a worker
    // left running writes into a freed layer (AddressSanitizer reports it).
    layer.reset();
}

} // namespace
} // namespace dravel::test::kaglayer
