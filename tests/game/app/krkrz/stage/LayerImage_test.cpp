// Layer image loading: shared, built-in and loaded textures, the pending
// load's poll cycle and log lines, silhouettes, baked conditions and the
// correction of a delivered picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CapturingSink.h"
#include "Fixtures.h"
#include "../KagImageFolder.h"
#include "../LayerStateAccess.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/krkrz/stage/ConditionBake.h"
#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace dravel::test::kagimage {
namespace {

using kag::KagImageFolder;
using kag::pollUntil;
using LayerStateAccess = mirel::app::krkrz::KAGLayerStateTestAccess;
using mirel::app::gamedata::ResidentEpk;
using mirel::app::krkrz::bakeConditionIntoPixels;
using mirel::app::krkrz::ColorConditionRecord;
using mirel::app::krkrz::ColorConditionState;
using mirel::app::krkrz::ComponentTexture;
using mirel::app::krkrz::KAGImageLoadDelegate;
using mirel::app::krkrz::KAGImageLoadRequest;
using mirel::app::krkrz::KAGLayer;
using mirel::app::krkrz::KAGService;
using mirel::app::krkrz::kIdentityColorMatrix;
namespace KAGColorCondition = mirel::app::krkrz::KAGColorCondition;
namespace Kag = mirel::app::krkrz::Kag;

// Sets nothing but the storage, so the other fields keep their defaults; tests that need replace
// or condsync change the returned copy. A null storage is a valid argument here, and
// NullStorageKeepsPicture relies on it.
KAGImageLoadRequest requestFor(const char* storage)
{
    KAGImageLoadRequest request;
    request.storage = storage;
    return request;
}

// Layers made in the runtime stage's set, taken out again afterwards; the
// colour condition state is put back too.
class LayerImage : public ::testing::Test {
protected:
    // The built-in pictures keep the screen size of the test that made them
    // until the renderer ends; these tests compare with today's screen.
    void SetUp() override { ComponentTexture::releaseBuiltIns(); }

    // The layer set belongs to the service's single instance and outlives the fixture. A layer
    // left in it would keep offering its texture by name, and a later test asking for "ch_a" would
    // get that picture instead of a load.
    void TearDown() override
    {
        for (const auto& layer : made_) {
            stage()->layerSet()->removeLayer(layer);
        }
        // This is the stage's own state taken by reference, so the "dusk" record and its selection
        // would otherwise carry over into the next test.
        ColorConditionState& state = stage()->colorCondition();
        state.imap_.clear();
        state.reset();
        // TextureMarginsAndLetterboxOffsets switches the play mode to 1. Putting it back here
        // rather than in that test also covers an ASSERT that ends it early.
        Kag::setPlayMode(0);
    }

    static std::shared_ptr<mirel::app::krkrz::KAGStateManager<KAGLayer>> stage()
    {
        return KAGService::instance().stateManager();
    }

    // Puts the layer into the stage's set, where other layers can find its texture, and notes it
    // in made_ for removal. Tests that need no sharing build a KAGLayer on the stack instead.
    std::shared_ptr<KAGLayer> stageLayer(const char* name)
    {
        auto layer = std::make_shared<KAGLayer>(1, name);
        stage()->layerSet()->addLayer(layer);
        made_.push_back(layer);
        return layer;
    }

    // Selects a condition "dusk" whose record asks for grey at gamma 1.
    static void selectGreyCondition()
    {
        // The record goes into imap_ before apply runs, so it is already there when the key is
        // applied. The key carries the condition's name in brackets: "i_x-(dusk)" selects "dusk".
        ColorConditionRecord grey;
        grey.tone = {1.0f, 1.0f, 1.0f};
        grey.flag = true;
        stage()->colorCondition().imap_["dusk"] = grey;
        KAGColorCondition::apply(stage()->colorCondition(), "i_x-(dusk)");
    }

    // The layers this test has added to the stage's set; a layer added by any other route is not
    // removed by TearDown.
    std::vector<std::shared_ptr<KAGLayer>> made_;
};

// Follows one picture through its whole life: request, delivery by polling, release by the loader,
// reuse by a second layer, and a forced second decode for a third.
TEST_F(LayerImage, SecondLayerSharesTexture)
{
    KagImageFolder folder;
    folder.addWebp("ch_a", KagImageFolder::plain(300, 200, 10, 20, 30), 300, 200);
    folder.start();

    // The sink has to exist before loadImage, because the request line is written during that call
    // and is checked without any polling.
    CapturingSink sink;
    auto first = stageLayer("0");
    first->loadImage(requestFor("ch_a"));
    ASSERT_NE(first->imageDelegate(), nullptr);
    EXPECT_EQ(first->imageDelegate()->filename(), "ch_a.webp");
    // Kept in a local because the delegate's own id goes back to 0 once the picture is delivered,
    // while the later log line and the loader lookup still need the number.
    const std::int32_t id = first->imageDelegate()->requestId();
    EXPECT_GT(id, 0);
    EXPECT_TRUE(sink.contains("loadRequest " + std::to_string(id) + " ch_a.webp"));
    // Delivery happens inside pollImageLoads on the test's thread, so the wait has to keep calling
    // it; waiting on finished() alone would not end.
    ASSERT_TRUE(pollUntil([&] { first->pollImageLoads(); }, [&] { return first->imageDelegate()->finished(); }));
    const std::shared_ptr<ComponentTexture> texture = first->getTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name(), "ch_a");
    EXPECT_EQ(texture->width(), 300);
    // Byte 2 of the first pixel is its blue value, 30 from plain(300, 200, 10, 20, 30), so the
    // channel order survives the decode.
    EXPECT_EQ(texture->pixels()[2], 30);
    EXPECT_EQ(first->imageDelegate()->requestId(), 0);
    EXPECT_TRUE(sink.contains("PopSyncReq " + std::to_string(id)));
    // The loader's thread carries out the release.
    EXPECT_TRUE(pollUntil([] {}, [&] { return !folder.loader().findLoaded(id).has_value(); }))
        << "the loader resource is released";

    // The second layer takes the first one's texture at once.
    auto second = stageLayer("1");
    // Comparing the two shared pointers checks for the same texture object, not just equal pixels.
    // The storage name is set on this path too, although no delegate is made.
    second->loadImage(requestFor("ch_a"));
    EXPECT_EQ(second->getTexture(0), texture);
    EXPECT_EQ(second->imageDelegate(), nullptr) << "no load was requested";
    EXPECT_EQ(second->storage(), "ch_a");

    // Replace decodes it again into a texture of its own.
    auto third = stageLayer("2");
    // "ch_a" is still held by two layers of the set, so without the flag this request would share
    // it as the second layer did.
    KAGImageLoadRequest replace = requestFor("ch_a");
    replace.replace = true;
    third->loadImage(replace);
    ASSERT_NE(third->imageDelegate(), nullptr);
    ASSERT_TRUE(pollUntil([&] { third->pollImageLoads(); }, [&] { return third->imageDelegate()->finished(); }));
    ASSERT_NE(third->getTexture(0), nullptr);
    EXPECT_NE(third->getTexture(0), texture);
    // The flag is cleared by the load, so a later request on this layer can share textures again.
    EXPECT_FALSE(layerLocal(*third).replace_) << "replace is used once";
}

TEST_F(LayerImage, PendingLoadKeepsPictureUntilTakenAndUnloads)
{
    KagImageFolder folder;
    folder.addWebp("bg_sky", KagImageFolder::plain(16, 8, 0, 0, 255), 16, 8);
    folder.start();
    CapturingSink sink;

    // The delegate is built by hand instead of through loadImage, so the test decides when it gets
    // a receiver.
    KAGLayer layer(1, "0");
    KAGImageLoadDelegate<KAGLayer> load(&layer);
    load.requestImage("bg_sky");
    const std::int32_t id = load.requestId();
    ASSERT_GT(id, 0);
    // The empty step polls nothing: the picture becomes ready at the loader while the delegate has
    // not yet looked for it. The two polls below therefore find a finished picture and still must
    // leave it there.
    ASSERT_TRUE(pollUntil([] {}, [&] { return folder.loader().findLoaded(id).has_value(); }));
    // Without a receiver the picture stays with the loader.
    load.poll();
    load.poll();
    EXPECT_FALSE(load.finished());
    EXPECT_EQ(load.requestId(), id);
    EXPECT_TRUE(folder.loader().findLoaded(id).has_value());
    // With a receiver set, the next single poll hands the pixels to the layer and finishes the
    // load.
    load.setCallback(&KAGLayer::loadImageByName);
    load.poll();
    EXPECT_TRUE(load.finished());
    ASSERT_NE(layer.getTexture(0), nullptr);
    EXPECT_EQ(layer.getTexture(0)->height(), 8);

    // A new request drops the one still pending; destroying a pending load
    // logs and drops it too.
    std::string unloadLine;
    {
        // The inner block exists for its closing brace: the destructor runs there with the second
        // request still pending.
        KAGImageLoadDelegate<KAGLayer> pending(&layer);
        pending.requestImage("bg_sky");
        const std::int32_t firstId = pending.requestId();
        pending.requestImage("bg_sky");
        // A dropped request logs the same PopSyncReq line as a delivered one, and it does so
        // during the second requestImage call.
        EXPECT_TRUE(sink.contains("PopSyncReq " + std::to_string(firstId)));
        EXPECT_NE(pending.requestId(), firstId);
        unloadLine = "unload " + std::to_string(pending.requestId());
        // Checked before the block ends, so that finding the line afterwards proves the destructor
        // wrote it.
        EXPECT_FALSE(sink.contains(unloadLine));
    }
    EXPECT_TRUE(sink.contains(unloadLine));
}

TEST_F(LayerImage, BuiltInsNeverReachLoader)
{
    // The textures are compared by pointer, which works because repeated calls of a make function
    // give the same shared texture until releaseBuiltIns. The "image/white.png" row shows that
    // folder and extension are dropped before the name is matched.
    const struct {
        const char* storage;
        std::shared_ptr<ComponentTexture> texture;
    } cases[] = {{"white", ComponentTexture::makeWhite()},
                 {"image/white.png", ComponentTexture::makeWhite()},
                 {"black", ComponentTexture::makeBlack()},
                 {"red", ComponentTexture::makeRed()},
                 {"red2", ComponentTexture::makeRed2()}};
    for (const auto& c : cases) {
        KAGLayer layer(1, "0");
        // A null layer set leaves no other layer to share from, so the picture can come only from
        // the built-in textures.
        layer.loadFromRequest(nullptr, requestFor(c.storage));
        EXPECT_EQ(layer.getTexture(0), c.texture) << c.storage;
        EXPECT_EQ(layer.imageDelegate(), nullptr) << c.storage;
        // The screen plus its 60-pixel margin on each side.
        EXPECT_EQ(c.texture->width(), mirel::app::krkrz::Renderer::framebufferWidth() + 120);
    }
    EXPECT_EQ(ComponentTexture::makeRed2()->name(), "red2");
}

// A picture set at once (built in or shared) drops a load still pending, so
// the older picture never replaces it when it arrives.
TEST_F(LayerImage, PictureSetAtOnceDropsPendingLoad)
{
    KagImageFolder folder;
    folder.addWebp("bg_sky", KagImageFolder::plain(16, 8, 0, 0, 255), 16, 8);
    folder.start();
    KAGLayer layer(1, "0");
    layer.loadFromRequest(nullptr, requestFor("bg_sky"));
    ASSERT_NE(layer.imageDelegate(), nullptr);
    const std::int32_t id = layer.imageDelegate()->requestId();
    // Waits until the older picture is ready at the loader. If the pending load survived the
    // request for "black", the pollImageLoads call below would deliver it and replace the black
    // picture.
    ASSERT_TRUE(pollUntil([] {}, [&] { return folder.loader().findLoaded(id).has_value(); }));

    layer.loadFromRequest(nullptr, requestFor("black"));
    EXPECT_EQ(layer.imageDelegate(), nullptr);
    layer.pollImageLoads();
    EXPECT_EQ(layer.getTexture(0), ComponentTexture::makeBlack());
}

TEST_F(LayerImage, NullStorageKeepsPicture)
{
    KAGLayer layer(1, "0");
    layer.loadFromRequest(nullptr, requestFor("white"));
    // A null name empties the stored name but leaves the texture from "white" in place, and starts
    // no load.
    layer.loadFromRequest(nullptr, requestFor(nullptr));
    EXPECT_EQ(layer.getTexture(0), ComponentTexture::makeWhite());
    EXPECT_EQ(layer.storage(), "");
    EXPECT_EQ(layer.imageDelegate(), nullptr);
}

TEST_F(LayerImage, SilhouetteKeepsTransparentEdgesAndStaysPrivate)
{
    // 4 x 4: a transparent frame around an opaque 2 x 2 centre.
    KagImageFolder::Pixels pixels = KagImageFolder::plain(4, 4, 200, 100, 50, 0);
    // Pixels 5 and 6 are columns 1 and 2 of row 1, pixels 9 and 10 the same columns of row 2. With
    // four bytes a pixel, at * 4 + 3 is the alpha byte, so pixel 5 changes byte 23.
    for (const int at : {5, 6, 9, 10}) {
        pixels[static_cast<std::size_t>(at) * 4 + 3] = 255;
    }
    auto layer = stageLayer("0");
    layerLocal(*layer).silhouette_ = true;
    // The lowest byte is red: 0xFF332211 gives red 0x11, green 0x22 and blue 0x33, as the loop
    // below expects.
    layerLocal(*layer).silhouettecolor_ = 0xFF332211u;
    // Calls the receiver directly with raw pixels, the way a delegate's poll would, so no loader
    // or folder is needed. The texture's name loses the folder and the extension:
    // "chara/ch_s.webp" becomes "ch_s".
    ASSERT_TRUE(layer->loadImageByName("chara/ch_s.webp", 0, pixels.data(), 4, 4, 1.0f, 0));
    const auto texture = layer->getTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name(), "ch_s");
    EXPECT_TRUE(texture->isPrivate);
    const auto& out = texture->pixels();
    for (int at = 0; at < 16; ++at) {
        const bool centre = at == 5 || at == 6 || at == 9 || at == 10;
        // Alpha comes through unchanged while the colour is written to transparent pixels too. The
        // frame therefore holds the silhouette's colour at alpha 0 instead of the old 200, 100,
        // 50.
        EXPECT_EQ(out[at * 4 + 3], centre ? 255 : 0) << at;
        EXPECT_EQ(out[at * 4], 0x11);
        EXPECT_EQ(out[at * 4 + 1], 0x22);
        EXPECT_EQ(out[at * 4 + 2], 0x33);
    }
    // Another layer of the set never shares it.
    EXPECT_EQ(stage()->layerSet()->findTexture("ch_s"), nullptr);
}

TEST_F(LayerImage, BakeGreyRedIs53)
{
    const std::uint8_t red[] = {255, 0, 0, 200};
    ColorConditionRecord grey;
    grey.tone = {1.0f, 1.0f, 1.0f};
    grey.flag = true;
    // With the grey flag the three colour channels end up equal; pure red gives 53 in each. Alpha
    // 200 is not touched.
    EXPECT_EQ(bakeConditionIntoPixels(red, 1, 1, grey), (std::vector<std::uint8_t>{53, 53, 53, 200}));

    // Gamma tables: trunc(255 x (i / 255)^(1 / gamma) + 0.5); gamma 1 keeps values.
    const std::uint8_t sample[] = {64, 64, 64, 7, 255, 0, 128, 9};
    // The flag is left unset, so the channels stay separate and each uses its own gamma. Green 64
    // at gamma 2: 255 x sqrt(64 / 255) is 127.75, plus 0.5 and cut off gives 128. Blue 128 at
    // gamma 0.5: 255 x (128 / 255)^2 is 64.25, which gives 64.
    ColorConditionRecord tone;
    tone.tone = {1.0f, 2.0f, 0.5f};
    EXPECT_EQ(bakeConditionIntoPixels(sample, 2, 1, tone), (std::vector<std::uint8_t>{64, 128, 16, 7, 255, 0, 64, 9}));
}

TEST_F(LayerImage, DeliveredPixelsTakeConditionAndCorrection)
{
    ResidentEpk resident;
    const std::string table = "DAT\n" + readFixture("kag/correct_data.txt");
    ASSERT_TRUE(resident.packs().correctData.load(table.data(), table.size()));
    // The instance is a plain pointer to a local object, so it has to be taken back before that
    // object goes out of scope. The table must be loaded by the time a picture is delivered,
    // because the correction is looked up by the picture's name.
    ResidentEpk::setInstance(&resident);
    selectGreyCondition();
    const std::uint8_t red[] = {255, 0, 0, 255};

    // A condition target in format 0 is baked; "ch_" corrects by 4.
    auto target = stageLayer("0");
    // A zoom and a colour that differ from the defaults show what delivery does with each: the
    // zoom goes back to 1, while the colour is carried into the vertices of the new mesh.
    target->setZoom(3.0f);
    target->setColor(0x80FFFFFFu);
    ASSERT_TRUE(target->loadImageByName("ch_dusk.webp", 0, red, 1, 1, 1.0f, 0));
    auto baked = target->getTexture(0);
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->pixels()[0], 53);
    EXPECT_EQ(baked->correction, 4);
    EXPECT_EQ(baked->correctionShift, 7); // trunc(4 x 1.75)
    EXPECT_TRUE(baked->condition);
    EXPECT_EQ(target->zoom(), 1.0f);
    ASSERT_FALSE(target->meshes()[0]->vertices().empty());
    EXPECT_EQ(target->meshes()[0]->vertices()[0].color, 0x80FFFFFFu);

    // Without the condition, or named as a letterbox bar, the pixels stay.
    const struct {
        const char* name;
        bool nocondition;
    } plainCases[] = {{"0", true}, {"cinesco0", false}, {"haze", false}};
    // The rows each use the same picture name and red pixel, so the differences lie in the layer:
    // the first refuses the condition by its flag, the other two by their names.
    for (const auto& c : plainCases) {
        auto layer = stageLayer(c.name);
        LayerStateAccess::setNoCondition(*layer, c.nocondition);
        // Layers from earlier rounds stay in the stage's set with a "bg_dusk" texture; replace_
        // asks for a new one in each round.
        layerLocal(*layer).replace_ = true;
        ASSERT_TRUE(layer->loadImageByName("bg_dusk", 0, red, 1, 1, 1.0f, 0));
        EXPECT_EQ(layer->getTexture(0)->pixels()[0], 255) << c.name;
        // -2 x 1.75 is -3.5, and cutting off moves towards zero to -3, where rounding down would
        // give -4.
        EXPECT_EQ(layer->getTexture(0)->correctionShift, -3) << "trunc(-2 x 1.75)";
    }
    ResidentEpk::setInstance(nullptr);

    // A layer of another kind is cleared first.
    auto text = stageLayer("t");
    // The old text is set so that its loss is visible. The name "x_plain" does not name the
    // selected condition, so the red pixel stays 255 although "dusk" is still in force.
    LayerStateAccess::setKind(*text, 2);
    LayerStateAccess::setOptionText1(*text, "old");
    ASSERT_TRUE(text->loadImageByName("x_plain", 0, red, 1, 1, 1.0f, 0));
    EXPECT_EQ(text->optionText1(), "");
    EXPECT_EQ(text->getTexture(0)->pixels()[0], 255);
}

TEST_F(LayerImage, CondsyncDefersConditionOnReuse)
{
    selectGreyCondition();
    auto shown = stageLayer("0");
    // The texture's name contains the condition key, so a request for the same storage finds it in
    // the set and reuses it without a load.
    shown->setImageTexture(std::make_shared<ComponentTexture>("i_x-(dusk)", 8, 8), 0, 0);

    // Scales each colour by 2, which differs from the identity, so the check below can tell a
    // matrix that was kept from one that was reset.
    const mirel::app::krkrz::ColorMatrix tinted{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    for (const bool condsync : {false, true}) {
        ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
        // A new sink each round keeps the line logged in the first round from counting in the
        // second. The debug threshold is needed for the line to be written at all.
        CapturingSink sink;
        auto layer = stageLayer("1");
        layerLocal(*layer).colormatrices_[0] = tinted;
        KAGImageLoadRequest request = requestFor("i_x-(dusk)");
        request.condsync = condsync;
        layer->loadFromRequest(stage()->layerSet().get(), request);
        EXPECT_EQ(layer->getTexture(0), shown->getTexture(0));
        EXPECT_EQ(layerLocal(*layer).colormatrices_[0], condsync ? kIdentityColorMatrix : tinted) << condsync;
        EXPECT_EQ(sink.contains("[condsync] (0): @ | cond[0]=dusk, cond[1]="), !condsync) << condsync;
    }
}

TEST_F(LayerImage, ConditionLinesNameTheScriptPosition)
{
    // The deferred condition's line and the condition key's line say which
    // script, line (counted from 1) and command the reader is at.
    selectGreyCondition();
    auto shown = stageLayer("0");
    shown->setImageTexture(std::make_shared<ComponentTexture>("i_x-(dusk)", 8, 8), 0, 0);
    auto scenario = std::make_shared<mirel::app::krkrz::KagScenario>("dusk.ks", 1, nullptr);
    scenario->onLoaded("*start\n@wait time=10\n");
    Kag::setRunningScenario(scenario);
    ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
    CapturingSink sink;
    auto layer = stageLayer("1");
    layer->loadFromRequest(stage()->layerSet().get(), requestFor("i_x-(dusk)"));
    // A state of its own, so applying "night" leaves the stage's selection of "dusk" alone.
    ColorConditionState state;
    KAGColorCondition::apply(state, "i_a-(night)");
    // The running scenario is global, so it is cleared as soon as both lines are in the sink and
    // before they are checked.
    Kag::setRunningScenario(nullptr);
    EXPECT_TRUE(sink.contains("[condsync] dusk.ks(2): @wait | cond[0]=dusk, cond[1]="));
    EXPECT_TRUE(sink.contains("[cond] dusk.ks(2): @wait | cond[0]=night"));
}

TEST_F(LayerImage, TextureMarginsAndLetterboxOffsets)
{
    Kag::setPlayMode(1);
    // The layer's name can override the margin passed in: "cinesco0" and "cinesco1" take 50
    // sideways and "superpose" takes 60 both ways although 0 is passed, while the plain name "0"
    // uses its 7.
    const struct {
        const char* name;
        std::int32_t margin;
        std::int32_t x;
        std::int32_t y;
    } cases[] = {{"cinesco0", 0, 50, 0}, {"cinesco1", 0, 50, 0}, {"superpose", 0, 60, 60}, {"0", 7, 7, 7}};
    for (const auto& c : cases) {
        KAGLayer layer(1, c.name);
        layer.setImageTexture(std::make_shared<ComponentTexture>("img", 8, 8), 0, c.margin);
        // The margins widen the texture coordinates on every side (8 x 8 storage).
        ASSERT_EQ(layer.meshes()[0]->vertices().size(), 4u) << c.name;
        // Vertex 0 is the top left corner, which a margin pushes below 0. For "cinesco0" u is -50
        // / 8 = -6.25, and multiplying by the 8-pixel width gives -50 again.
        EXPECT_FLOAT_EQ(layer.meshes()[0]->vertices()[0].u * 8.0f, static_cast<float>(-c.x)) << c.name;
        EXPECT_FLOAT_EQ(layer.meshes()[0]->vertices()[0].v * 8.0f, static_cast<float>(-c.y)) << c.name;
        EXPECT_EQ(layer.storage(), "img");
    }
}

} // namespace
} // namespace dravel::test::kagimage
