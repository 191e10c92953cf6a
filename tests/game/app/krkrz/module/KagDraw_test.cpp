// The Kag module's game and text passes on the null GL backend: which layers
// go where and in what order, removal of finished layers in the same walk,
// the clear rule under a quake or shock, the framebuffer mode, the stage
// capture, the window layer, the animations and the texture queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "../KagHostFixture.h"
#include "../KagResourceFolder.h"
#include "../LayerStateAccess.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/stage/KAGTransAnimation.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/module/KagDraw_local.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"

namespace dravel::test::kagdraw {
namespace {

namespace cmn = mirel::app::gamedata::cmn;
namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using krkrz::DrawRecord;
using krkrz::FramebufferObject;
using krkrz::KAGLayer;
using LayerStateAccess = mirel::app::krkrz::KAGLayerStateTestAccess;
using krkrz::Renderer;

// An animation that counts its steps and ends after `steps` of them.
class CountedAnimation : public krkrz::IKAGTransAnimation {
public:
    explicit CountedAnimation(int steps) : steps_(steps) {}
    // Returns 0 while running and 1 from the last step on. With steps 2 the first call gives 1 <
    // 2, so 0, and the second gives 2 < 2, so 1. A count of 1 or less ends on the first call.
    std::int32_t update() override { return ++calls < steps_ ? 0 : 1; }
    int calls = 0;

private:
    int steps_;
};

// The tests arrange layers and module state, run a pass, and read the result from two records: the
// Renderer's draw log, which pairs each mesh with its target framebuffer, and the null backend's
// list of GL calls. Both persist between passes, so a test that counts must empty them just before
// the pass it looks at.
class StageDraw : public kag::KagStageFixture {
protected:
    void SetUp() override
    {
        KagStageFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be checked
        // for here before the module state is touched.
        ASSERT_FALSE(HasFatalFailure());
        // The window layer test expects exactly this value to arrive in the layer's second
        // animated value.
        common().config.textbgalpha = 0.5f;
        Renderer::clearDrawLog();
    }
    void TearDown() override
    {
        KagStageFixture::TearDown();
        // Emptied after the base teardown, so that no record with the mesh pointer of a destroyed
        // layer reaches the next test, where a new mesh could get the same address.
        Renderer::clearDrawLog();
    }

    static krkrz::NullGlBackend& gl() { return krkrz::NullGlBackend::instance(); }
    static krkrz::KagModuleState& module() { return Kag::moduleState(); }
    static auto manager() { return krkrz::KAGService::instance().stateManager(); }
    static const std::list<std::shared_ptr<KAGLayer>>& setLayers() { return manager()->layerSet()->layers(); }
    // Compares the pointer and not the name, so a replacement layer with the same name does not
    // count as the old one.
    static bool inSet(const std::shared_ptr<KAGLayer>& layer)
    {
        return std::find(setLayers().begin(), setLayers().end(), layer) != setLayers().end();
    }

    // A visible layer of `category` in the set showing a 64 x 32 picture.
    static std::shared_ptr<KAGLayer> addPictureLayer(const char* name, std::int32_t category = 1, float z = 0.0f)
    {
        // The category decides the route: in the game pass 1 goes to the screen buffer and 5 to
        // the game target, while 2 is left to the text pass.
        auto layer = std::make_shared<KAGLayer>(category, name);
        layer->setImageTexture(std::make_shared<krkrz::ComponentTexture>("pic", 64, 32), 0, 0);
        layer->setZ(z);
        manager()->layerSet()->addLayer(layer);
        return layer;
    }

    // The framebuffers the meshes of `layer` were drawn into, in draw order.
    static std::vector<const FramebufferObject*> targetsOf(const KAGLayer& layer)
    {
        std::vector<const FramebufferObject*> targets;
        for (const DrawRecord& record : Renderer::drawLog()) {
            // Only the first mesh identifies the layer, so the layer must have at least one; the
            // layers passed in here got theirs with a picture. A layer drawn twice gives two
            // entries.
            if (record.mesh == layer.meshes().front().get()) {
                targets.push_back(record.target);
            }
        }
        return targets;
    }

    // Index of the first draw of `mesh` in the log; -1 when not drawn.
    static long drawIndex(const krkrz::ComponentMesh* mesh)
    {
        const auto& log = Renderer::drawLog();
        const auto at = std::find_if(log.begin(), log.end(), [mesh](const DrawRecord& r) { return r.mesh == mesh; });
        return at == log.end() ? -1 : at - log.begin();
    }

    // Built before SetUp and destroyed after TearDown, so the module has this resource root for
    // its whole run.
    kag::KagResourceFolder folder_;
};

TEST_F(StageDraw, FinishedLayerRemovedSamePass)
{
    const std::shared_ptr<KAGLayer> oldBase = manager()->foreBase();
    oldBase->setImageTexture(std::make_shared<krkrz::ComponentTexture>("bg", 64, 32), 0, 0);
    oldBase->markDropped();
    const auto finished = addPictureLayer("0");
    finished->markDropped();
    const auto kept = addPictureLayer("1");
    // Must be read before the pass: the pass ends by switching the current index to the other
    // buffer, and the same call afterwards would name the wrong target.
    FramebufferObject* screen = Renderer::screenBuffer(Renderer::currentScreenIndex());

    EXPECT_EQ(Kag::DrawGameLayer(), 1);

    EXPECT_FALSE(inSet(finished));
    EXPECT_FALSE(inSet(oldBase));
    EXPECT_TRUE(inSet(kept));
    const std::shared_ptr<KAGLayer> newBase = manager()->foreBase();
    // The base layer is a special case: a dropped one is not just taken out but replaced in the
    // same pass, so the manager still has a base afterwards. An ordinary dropped layer simply
    // goes.
    ASSERT_NE(newBase, oldBase);
    EXPECT_EQ(newBase->name(), "base");
    EXPECT_EQ(newBase->kind(), 0);
    EXPECT_TRUE(inSet(newBase));
    EXPECT_TRUE(targetsOf(*finished).empty());
    EXPECT_TRUE(targetsOf(*oldBase).empty());
    EXPECT_EQ(targetsOf(*kept), std::vector<const FramebufferObject*>{screen});
}

TEST_F(StageDraw, QuakeKeepsBufferUncleared)
{
    // The expected number of glClear calls in one pass: a running quake or shock leaves the old
    // picture in place, unless texture magnification is on, which brings the clear back.
    struct Case {
        const char* what;
        bool quake;
        bool shock;
        bool textureMag;
        std::size_t clears;
    };
    const Case cases[] = {
        {"still stage", false, false, false, 1},
        {"quake", true, false, false, 0},
        {"shock", false, true, false, 0},
        {"shock started without a duration", false, false, false, 1},
        {"quake with texture magnification", true, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A thousand steps keep the quake from ending during the pass, and this local keeps the
        // object alive until the iteration is over.
        auto quake = std::make_shared<CountedAnimation>(1000);
        if (c.quake) {
            module().quake = quake;
        }
        // The start time is set in every case, so the duration alone decides whether a shock is
        // running: 300 does, 0 does not.
        module().stage.shockStart = 5000;
        module().stage.shockDuration = c.shock ? 300 : 0;
        module().textureMag = c.textureMag ? 1 : 0;
        gl().reset();
        Kag::DrawGameLayer();
        EXPECT_EQ(gl().countCalls("glClear"), c.clears);
        // Without this the quake of one case would still be set in the next one.
        module().quake.reset();
    }
    // A quake whose object has gone no longer keeps the buffer.
    module().stage.shockDuration = 0;
    // The last case left this at 1, which makes the pass clear even under a quake. Left on, it
    // would let the check below succeed whatever the quake does.
    module().textureMag = 0;
    // No local holds this animation, unlike those in the loop, and its first step would already
    // report the end.
    module().quake = std::make_shared<CountedAnimation>(1);
    gl().reset();
    Kag::DrawGameLayer();
    EXPECT_EQ(gl().countCalls("glClear"), 1u);
}

TEST_F(StageDraw, LayersSortedStablyAndRoutedByCategory)
{
    // The window image that initialisation made has a case of its own.
    module().windowLayer.reset();
    manager()->foreBase()->setImageTexture(std::make_shared<krkrz::ComponentTexture>("bg", 64, 32), 0, 0);
    const auto front = addPictureLayer("2", 1, 5.0f);
    const auto firstEqual = addPictureLayer("0", 1, 1.0f);
    const auto text = addPictureLayer("message", 2, 0.0f);
    const auto overlay = addPictureLayer("over", 5, 0.0f);
    const auto secondEqual = addPictureLayer("1", 1, 1.5f);
    // Drawn after the others whatever its order.
    const auto layerFore = addPictureLayer("3", 1, 0.5f);
    layerFore->setLayerFore(true);
    FramebufferObject* screen = Renderer::screenBuffer(Renderer::currentScreenIndex());

    // The backend's list starts here and the draw log has been empty since SetUp, so both cover
    // this one pass and their sizes can be compared at the end.
    gl().reset();
    Kag::DrawGameLayer();

    const long a = drawIndex(firstEqual->meshes().front().get());
    const long b = drawIndex(secondEqual->meshes().front().get());
    const long c = drawIndex(front->meshes().front().get());
    const long top = drawIndex(overlay->meshes().front().get());
    const long last = drawIndex(layerFore->meshes().front().get());
    // Depths 1.0, 1.5 and 5.0 order the first three. By depth alone layerFore (0.5) and the
    // overlay (0.0) would precede them; the flag moves the one behind its category, and the other
    // route puts the overlay after the screen buffer's layers. The test a >= 0 also rules out an
    // undrawn layer further on, since -1 could not be the larger value.
    EXPECT_TRUE(a >= 0 && a < b && b < c && c < last && last < top)
        << a << " " << b << " " << c << " " << last << " " << top;
    EXPECT_EQ(targetsOf(*layerFore), std::vector<const FramebufferObject*>{screen});
    EXPECT_EQ(drawIndex(text->meshes().front().get()), -1) << "the text pass draws text layers";
    EXPECT_EQ(targetsOf(*front), std::vector<const FramebufferObject*>{screen});
    EXPECT_EQ(targetsOf(*overlay), std::vector<const FramebufferObject*>{Renderer::gameTargetBuffer()});
    // The one draw outside the layer record: the screen buffer copied into
    // the game target.
    EXPECT_EQ(gl().draws().size(), Renderer::drawLog().size() + 1);
}

TEST_F(StageDraw, DrawOrderFollowsDepthChangesBetweenPasses)
{
    // Passes one after another over the same three layers, each set out of
    // order: a pass whose depths match the last one's takes its order again,
    // any change sorts afresh.
    module().windowLayer.reset();
    const std::shared_ptr<KAGLayer> layers[] = {addPictureLayer("0"), addPictureLayer("1"), addPictureLayer("2")};
    struct Pass {
        std::array<float, 3> z;
        std::array<int, 3> order; // the layers by index, first drawn first
    };
    // In the first row depths 5, 1, 3 draw layer 1, then 2, then 0. The last row has a tie: layers
    // 0 and 1 both lie at 3 and keep their order in the set, 0 before 1, although the pass before
    // drew 1 ahead of 0. A fresh sort must therefore start from the set and not from the previous
    // order.
    const Pass passes[] = {
        {{5.0f, 1.0f, 3.0f}, {1, 2, 0}}, {{5.0f, 1.0f, 3.0f}, {1, 2, 0}}, {{0.0f, 1.0f, -3.0f}, {2, 0, 1}},
        {{4.0f, 1.0f, 3.0f}, {1, 2, 0}}, {{3.0f, 3.0f, 1.0f}, {2, 0, 1}},
    };
    for (const Pass& pass : passes) {
        for (std::size_t i = 0; i < 3; ++i) {
            layers[i]->setZ(pass.z[i]);
        }
        // drawIndex finds the first record of a mesh, so records of an earlier pass would hide the
        // new order.
        Renderer::clearDrawLog();
        Kag::DrawGameLayer();
        std::array<long, 3> at{};
        for (std::size_t i = 0; i < 3; ++i) {
            // The positions are stored in the expected order, so a correct pass gives a rising
            // sequence.
            at[i] = drawIndex(layers[pass.order[i]]->meshes().front().get());
        }
        EXPECT_TRUE(at[0] >= 0 && at[0] < at[1] && at[1] < at[2])
            << pass.z[0] << " " << pass.z[1] << " " << pass.z[2] << ": " << at[0] << " " << at[1] << " " << at[2];
    }
}

TEST_F(StageDraw, PassSwapsBuffersAndQueriesFollow)
{
    const std::int32_t index = Renderer::currentScreenIndex();
    FramebufferObject* drawn = Renderer::screenBuffer(index);
    Kag::DrawGameLayer();
    // There are two screen buffers, 0 and 1, and a pass hands over to the other one. The buffer
    // just drawn stays reachable as the last screen buffer.
    EXPECT_EQ(Renderer::currentScreenIndex(), 1 - index);
    EXPECT_EQ(Renderer::lastScreenBuffer(), drawn);
    EXPECT_TRUE(Renderer::boundFramebufferStack().empty());

    // The query names do not tell their targets: this one reports the last drawn screen buffer,
    // the one ending in 2 the game target, and getScreenTextureInfo the text target.
    const Kag::TargetTextureInfo last = Kag::getExtraBufferTextureInfo();
    EXPECT_EQ(last.texture, drawn->texture()->textureName());
    EXPECT_EQ(last.imageWidth, drawn->texture()->width());
    EXPECT_EQ(last.storageHeight, drawn->texture()->storageHeight());
    EXPECT_EQ(Kag::getExtraBufferTextureInfo2().texture, Renderer::gameTargetBuffer()->texture()->textureName());
    EXPECT_EQ(Kag::getScreenTextureInfo().texture, Renderer::textTargetBuffer()->texture()->textureName());
    EXPECT_NE(Kag::getScreenTextureInfo().texture, 0u);

    Kag::terminate();
    Renderer::clearDrawLog();
    for (const Kag::TargetTextureInfo& info :
         {Kag::getScreenTextureInfo(), Kag::getExtraBufferTextureInfo(), Kag::getExtraBufferTextureInfo2()}) {
        EXPECT_EQ(info.texture, 0u);
        EXPECT_EQ(info.imageWidth + info.imageHeight + info.storageWidth + info.storageHeight, 0);
    }
    // After terminate both passes still return 1 but draw nothing, so the return value does not
    // show whether a picture was made.
    EXPECT_EQ(Kag::DrawGameLayer(), 1);
    EXPECT_EQ(Kag::DrawTextLayer(), 1);
    EXPECT_TRUE(Renderer::drawLog().empty());
    // Started again so that the fixture's teardown finds a running module.
    ASSERT_EQ(Kag::initialize(), 1);
}

TEST_F(StageDraw, RequestedFramebufModeRebuildsScreenBuffersOnce)
{
    FramebufferObject* before = Renderer::screenBuffer(0);
    // The request alone changes nothing yet; the next game pass carries it out for both buffers.
    Renderer::setRequestedFramebufMode(1);
    Kag::DrawGameLayer();
    FramebufferObject* rebuilt = Renderer::screenBuffer(0);
    EXPECT_NE(rebuilt, before);
    EXPECT_EQ(rebuilt->mode(), 1);
    EXPECT_EQ(Renderer::screenBuffer(1)->mode(), 1);
    EXPECT_EQ(Renderer::currentFramebufMode(), 1);
    // The request still stands, but the mode is now the current one, so this pass must keep the
    // buffers. Slot 0 is compared directly, which the swap of the current index does not affect.
    Kag::DrawGameLayer();
    EXPECT_EQ(Renderer::screenBuffer(0), rebuilt);
}

TEST_F(StageDraw, AnimationsSteppedOncePerPassUntilTheyEnd)
{
    auto shortOne = std::make_shared<CountedAnimation>(2);
    auto longOne = std::make_shared<CountedAnimation>(100);
    Kag::addTransAnimation(shortOne);
    Kag::addTransAnimation(longOne);
    Kag::DrawGameLayer();
    EXPECT_EQ(Kag::transAnimationCount(), 2u);
    Kag::DrawGameLayer();
    // The short animation returned 0 in the first pass and 1 in the second, which removed it. The
    // third pass therefore leaves its count at 2 while the long one reaches 3.
    EXPECT_EQ(Kag::transAnimationCount(), 1u);
    Kag::DrawGameLayer();
    EXPECT_EQ(shortOne->calls, 2);
    EXPECT_EQ(longOne->calls, 3);
}

TEST_F(StageDraw, WindowLayerTakesTextBgAlphaAndObeysItsSwitches)
{
    struct Case {
        std::uint8_t drawWindow;
        bool suppressed;
        std::size_t draws;
    };
    const auto window = std::make_shared<KAGLayer>(3, "window");
    window->setImageTexture(std::make_shared<krkrz::ComponentTexture>("win", 64, 32), 0, 0);
    // The window layer is not added to the layer set; the pass takes it from the module state.
    module().windowLayer = window;
    for (const Case c : {Case{1, false, 1}, Case{1, true, 0}, Case{0, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "drawWindowLayer " << int(c.drawWindow) << " suppressed " << c.suppressed);
        module().stage.drawWindowLayer = c.drawWindow;
        Kag::setWindowDrawSuppressed(c.suppressed);
        // Set away from 0.5 each time, so the value found afterwards must come from this pass. It
        // is written even when a switch keeps the window from being drawn.
        window->setAnimatedValueB(1.0f);
        Renderer::clearDrawLog();
        Kag::DrawGameLayer();
        EXPECT_FLOAT_EQ(window->animatedValueB().value, 0.5f);
        const auto targets = targetsOf(*window);
        EXPECT_EQ(targets.size(), c.draws);
        if (!targets.empty()) {
            EXPECT_EQ(targets.front(), Renderer::gameTargetBuffer());
        }
    }
}

// A window alpha no reader held to 0 to 1 (the menus set the member
// directly) saturates: infinite draws fully, times a hidden layer's 0 (NaN)
// not at all.
TEST_F(StageDraw, WindowAlphaBeyondItsRangeSaturates)
{
    const auto window = std::make_shared<KAGLayer>(3, "window");
    window->setImageTexture(std::make_shared<krkrz::ComponentTexture>("win", 64, 32), 0, 0);
    module().windowLayer = window;
    module().stage.drawWindowLayer = 1;
    common().config.textbgalpha = std::numeric_limits<float>::infinity();
    for (const auto& [first, alpha] : {std::pair{1.0f, 255u}, std::pair{0.0f, 0u}}) {
        LayerStateAccess::setAnimatedValueA(*window, first);
        Renderer::clearDrawLog();
        Kag::DrawGameLayer();
        const auto drawn = std::find_if(Renderer::drawLog().begin(), Renderer::drawLog().end(),
                                        [&](const DrawRecord& r) { return r.mesh == window->meshes().front().get(); });
        // The record must exist for both values: at alpha 0 the mesh is still submitted, only
        // fully transparent.
        ASSERT_NE(drawn, Renderer::drawLog().end()) << first;
        // The top byte of the colour is the alpha.
        EXPECT_EQ(drawn->params.color >> 24, alpha) << first;
    }
}

TEST_F(StageDraw, CapturedLayersGoIntoCaptureSizedFromOtherBuffer)
{
    // Puts the screen buffers in mode 1 first, so that the capture's mode can be seen to follow
    // theirs.
    Renderer::setRequestedFramebufMode(1);
    Kag::DrawGameLayer(); // both screen buffers now mode 1
    const auto held = addPictureLayer("0");
    const auto finished = addPictureLayer("1");
    finished->markDropped();
    Renderer::clearDrawLog();

    Kag::drawCapturedLayers({held, finished});

    // A bare pointer, good only until the last pass of this test empties stageCapture.
    const FramebufferObject* capture = module().stageCapture.get();
    ASSERT_NE(capture, nullptr);
    const FramebufferObject* other = Renderer::screenBuffer(1 - Renderer::currentScreenIndex());
    EXPECT_EQ(capture->width(), other->width());
    EXPECT_EQ(capture->height(), other->height());
    EXPECT_EQ(capture->mode(), 1);
    EXPECT_EQ(targetsOf(*held), std::vector<const FramebufferObject*>{capture});
    // The capture walk removes dropped layers from the set just as the game pass does.
    EXPECT_FALSE(inSet(finished));
    EXPECT_EQ(Renderer::superposeBuffer(), nullptr);
    EXPECT_TRUE(Renderer::boundFramebufferStack().empty());

    // The next pass without held layers releases the capture.
    Kag::DrawGameLayer();
    EXPECT_EQ(module().stageCapture, nullptr);
}

TEST_F(StageDraw, TextLayerStepsItsValueAnimations)
{
    // The game pass steps the text layer's value animations beside the
    // window image's.
    const std::shared_ptr<krkrz::KAGTextLayer> text = Kag::textLayer();
    ASSERT_NE(text, nullptr);
    // The value runs from 0 to 1 over 200 ms; moving the clock on by 100 ms puts it halfway, at
    // 0.5.
    LayerStateAccess::animateA(*text, 0.0f, 1.0f, Kag::now(), Kag::now() + 200);
    Kag::setNow(Kag::now() + 100);
    Kag::DrawGameLayer();
    EXPECT_FLOAT_EQ(text->animatedValueA().value, 0.5f);
}

TEST_F(StageDraw, TextPassNeedsATextLayer)
{
    // Without the text layer that initialisation made.
    Kag::setTextLayer(nullptr);
    gl().reset();
    // Here 0 means a running module without a text layer; a terminated module returns 1 instead.
    EXPECT_EQ(Kag::DrawTextLayer(), 0);
    EXPECT_EQ(gl().countCalls("glClear"), 0u) << "the text target stays untouched";

    Kag::setTextLayer(std::make_shared<krkrz::KAGTextLayer>());
    module().stage.quakeX = 7.0f;
    gl().reset();
    EXPECT_EQ(Kag::DrawTextLayer(), 1);
    EXPECT_EQ(gl().countCalls("glClear"), 1u);
    EXPECT_FLOAT_EQ(module().stage.quakeX, 7.0f) << "the quake offset comes back after the pass";
    EXPECT_TRUE(Renderer::boundFramebufferStack().empty());
    module().stage.quakeX = 0.0f;
    Kag::setTextLayer(nullptr);
}

TEST_F(StageDraw, CrossfadeAlphaTableAndCaptureDraw)
{
    struct Case {
        std::int32_t now;
        std::int32_t offset;
        std::int32_t duration;
        std::uint32_t alpha;
    };
    constexpr std::int32_t kStart = 1000;
    // The offset counts as time already elapsed: 1100 with offset 100 is 200 of 400 ms, and 255 x
    // 0.5 = 127.5 is cut to 127. Times before the start give 0, times past the end 255, and a
    // duration of zero or less counts as finished.
    for (const Case c :
         {Case{1000, 0, 400, 0}, Case{1200, 0, 400, 127}, Case{1100, 100, 400, 127}, Case{1400, 0, 400, 255},
          Case{9000, 0, 400, 255}, Case{900, 0, 400, 0}, Case{1000, 0, 0, 255}, Case{1000, 0, -5, 255}}) {
        EXPECT_EQ(Kag::crossfadeAlpha(c.now, kStart, c.offset, c.duration), c.alpha)
            << "now " << c.now << " offset " << c.offset << " duration " << c.duration;
    }

    // The capture drawn over the screen buffer with the alpha of the moment.
    Kag::drawCapturedLayers({});
    krkrz::KagStageState& stage = module().stage;
    // 100 of 400 ms gives 255 x 0.25 = 63.75, cut to the 63 expected in the top byte of the vertex
    // colour below.
    stage.fadeStart = Kag::now() - 100;
    stage.fadeDuration = 400;
    stage.quakeX = 5.0f;
    gl().reset();
    Kag::drawCrossfade(module());
    EXPECT_EQ(gl().draws().size(), 1u);
    EXPECT_EQ(module().stageCapture->mesh().vertices().front().color, (63u << 24) | 0x00FFFFFFu);
    // The fade must leave the quake offset as it found it, like the text pass.
    EXPECT_FLOAT_EQ(stage.quakeX, 5.0f);
    // The reference is the module's own state, so this puts the fade and quake values back to
    // their defaults.
    stage = krkrz::KagStageState();
}

} // namespace
} // namespace dravel::test::kagdraw
