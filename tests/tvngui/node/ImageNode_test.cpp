// The image node without pictures to decode: its layout properties, its
// label lookup, the interface rules that decide what it draws, the host's
// custom drawing, aspect keeping and copies. Draws are recorded, not drawn.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../GuiDrawRecorder.h"
#include "CapturingSink.h"
#include "ImageNodeTestSupport.h"
#include "../../../tvngui/src/draw/GuiDraw.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/ImageAsset.h"
#include "../../../tvngui/src/node/ImageNode.h"

// A named namespace: the suite carries the node class's name.
namespace image_node_test {

using dravel::test::CapturingSink;
using dravel::test::image_node::asset;
using dravel::test::image_node::chip;
using dravel::test::image_node::Layout;
using dravel::test::image_node::widgetWithAssets;
using orlet::OlQID;
using Node = tvn::gui::ImageNode;

// A recording base class takes the place of the screen, so each test sets up nodes on `widget_`,
// runs the passes and reads back batches of vertices, texture names and draw state. Nodes are
// locals of the test body, which C++ destroys before the fixture's members, so they go before the
// widget they point to.
class ImageNode : public tvn::gui::test::GuiDrawRecorder {
protected:
    // Nodes of the widget before are gone by then.
    void useWidget(const std::string& assets)
    {
        widget_.widget.reset(); // the widget goes before its manager
        // With `load` false the assets are registered but no texture is requested. Lookups by
        // label work, while anything that needs a picture must use `fakeTexture`.
        widget_ = widgetWithAssets(assets, false);
    }

    // The node gets no parent, so the returned pointer is its sole owner and the tests drive its
    // passes by hand. The name matters to tests that compare log messages.
    std::unique_ptr<Node> makeNode(const char* name = "img")
    {
        auto node = std::make_unique<Node>(widget_.get(), nullptr);
        node->setName(OlQID(name));
        return node;
    }

    // One frame of the node alone: update, then draw into the recorder.
    tvn::gui::test::RecordedBatch frame(Node& node)
    {
        // The time step is zero, so calling this repeatedly in one test moves no time on. The
        // update has to come before the draw because it works out state the draw uses, such as the
        // fitted rectangle.
        node.updateRecursive(0.0f, false);
        node.drawRecursive();
        return flushed();
    }

    // Starts without assets, which is enough for tests that set textures by hand. A test that
    // needs labels calls `useWidget` before it makes a node.
    dravel::test::widget::TestWidget widget_ = widgetWithAssets("", false);
};

// A suffix of three characters makes "thirteenchars" 16 characters long, one more than the 15 of
// the cut form "thirteenchars_e". That asset exists here so that a lookup with the cut id would
// find the wrong picture and fail the test.
TEST_F(ImageNode, LocalisedLabelFirst)
{
    // "thirteenchars_e" is what a cut localised id of the 13-character label
    // would read: the localised form must not even be tried.
    useWidget(asset("title", "t.png") + asset("title_en", "t_en.png") + asset("thirteenchars", "a.png") +
              asset("thirteenchars_e", "b.png"));
    // Language 2 looks for the suffix "_en". The rows cover a localised hit, the plain language, a
    // language without its own asset, a label too long for a suffix, and a label no asset has.
    const struct {
        std::int32_t language;
        const char* label;
        const char* expected;
    } cases[] = {
        {2, "title", "title_en"},
        {0, "title", "title"},
        {3, "title", "title"}, // no title_fr: the plain label
        {2, "thirteenchars", "thirteenchars"},
        {2, "missing", "missing"},
    };
    for (const auto& c : cases) {
        // The language is in place before the label is given, and every row gets a fresh node, so
        // no result is left over from the row before.
        widget_.manager->setLanguageIndex(c.language);
        auto node = makeNode();
        node->setImageAssetLabel(OlQID(c.label));
        EXPECT_STREQ(node->getAssetLabel().c_str(), c.expected) << c.language << " " << c.label;
        // In the "missing" row the node keeps the label it was given although there is no asset
        // behind it.
        EXPECT_EQ(node->getAsset(), widget_->findImageAsset(OlQID(c.expected))) << c.label;
        EXPECT_STREQ(node->getImageLabel().c_str(), c.expected);
    }
    // The first row resolved to this asset, so a texture here would mean that the lookup itself
    // had requested one.
    EXPECT_FALSE(widget_->findImageAsset(OlQID("title_en"))->hasTexture()) << "resolving loads nothing";
    // The "missing" row failed to resolve through the setter, and that must not set the flag. The
    // next test shows a layout label that does set it.
    EXPECT_FALSE(widget_->hasUnresolvedAssets()) << "only the layout marks the widget";
}

// The reader of the node's own properties begins at ImageAssetLabel, so the order of elements in
// the layout text decides what takes effect.
TEST_F(ImageNode, LayoutPropertiesStartAtTheAssetLabel)
{
    // Two chips make 0 and 1 the valid indices, so the 9 in the layout is plainly outside.
    useWidget(asset("pic", "p.png", chip(0, 0, 8, 8) + chip(8, 0, 8, 8)));
    auto node = makeNode();
    const Layout layout(
        "<ImageNode><Name>a</Name><Size><W>4</W><H>4</H></Size><FlipH>true</FlipH>"
        "<ImageAssetLabel>pic</ImageAssetLabel><FlipV>true</FlipV><ChipIndex>9</ChipIndex>"
        "<NoTexture>true</NoTexture><ImageAspect>true</ImageAspect><ShearRange>8</ShearRange>"
        "</ImageNode>");
    node->loadLayout(layout.root());
    EXPECT_FALSE(node->isFlipH()) << "a property before ImageAssetLabel is not read";
    EXPECT_TRUE(node->isFlipV());
    // `setChipIndex` would refuse the same value on this asset and keep the old one, so the two
    // ways in follow different rules.
    EXPECT_EQ(node->getChipIndex(), 9) << "a layout chip index is not checked";
    EXPECT_TRUE(node->isNoTexture());
    EXPECT_TRUE(node->isImageAspect());
    EXPECT_EQ(node->getShearRange(), 8.0f);
    EXPECT_EQ(node->getAsset(), widget_->findImageAsset(OlQID("pic")));
    // Has to be checked before the node with the label "gone" is read: the flag belongs to the
    // widget, not to the node.
    EXPECT_FALSE(widget_->hasUnresolvedAssets());

    // Without the label none of the node's own properties is read; a label
    // the widget lacks marks it.
    auto bare = makeNode();
    // The temporary `Layout` lives until the end of the full expression, so the element it hands
    // out stays valid throughout `loadLayout`.
    bare->loadLayout(Layout("<ImageNode><Name>b</Name><FlipV>true</FlipV></ImageNode>").root());
    EXPECT_FALSE(bare->isFlipV());
    auto missing = makeNode();
    missing->loadLayout(Layout("<ImageNode><Name>c</Name><ImageAssetLabel>gone</ImageAssetLabel></ImageNode>").root());
    EXPECT_EQ(missing->getAsset(), nullptr);
    // The unresolved label is kept, so the node can still tell which asset it wanted.
    EXPECT_STREQ(missing->getAssetLabel().c_str(), "gone");
    EXPECT_TRUE(widget_->hasUnresolvedAssets());
}

// The node can hold a texture id and a run-time texture at once. The id is drawn while it is set,
// and clearing it uncovers the texture, which was kept all along.
TEST_F(ImageNode, TextureIdWinsOverTheRunTimeTexture)
{
    auto node = makeNode();
    node->setSize(16.0f, 8.0f);
    node->setTexture(fakeTexture(64, 32), 32, 16);
    node->setTextureUv(99, 0.0f, 0.0f, 0.5f, 0.5f);
    tvn::gui::test::RecordedBatch batch = frame(*node);
    ASSERT_EQ(batch.textureNames.size(), 1u);
    EXPECT_EQ(batch.textureNames[0], 99u);

    // Nothing sets the texture again after this, so the 77 drawn next has to come from the object
    // given at the start.
    node->clearTextureId();
    batch = frame(*node);
    ASSERT_EQ(batch.textureNames.size(), 1u);
    EXPECT_EQ(batch.textureNames[0], 77u) << "the run-time texture shows again";

    // Without any source only NoTexture draws: a plain quad in the draw colour.
    node->releaseTexture();
    // With both sources gone the node draws nothing at all, not an untextured quad. That takes
    // `setNoTexture`.
    EXPECT_TRUE(frame(*node).vertices.empty());
    // Taking green out of the draw colour shows where the quad gets its colour: red stays 255 and
    // green falls to 0.
    env_->color[1] = 0.0f;
    node->setNoTexture(true);
    batch = frame(*node);
    ASSERT_EQ(batch.vertices.size(), 4u);
    EXPECT_TRUE(batch.textures.empty());
    EXPECT_EQ(batch.vertices[0].r, 255);
    EXPECT_EQ(batch.vertices[0].g, 0);
}

// The node's matrix is its multiply colour and alpha times the saturation matrix, in that order.
// Matrices do not commute, so swapping the factors changes the picture.
TEST_F(ImageNode, ColourMatrixTakesSaturationOnTheRight)
{
    auto node = makeNode();
    node->setSize(16.0f, 8.0f);
    node->setTexture(fakeTexture(16, 8), 16, 8);
    node->setMulColor(1.0f, 0.0f, 0.0f);
    node->setAlpha(0.5f);
    const orlet::dw::Matrix44 drawn = frame(*node).state.colorMatrix;
    EXPECT_EQ(drawn.at(3, 3), 0.5f);
    EXPECT_EQ(drawn.at(1, 1), 0.0f);

    // With this flag the node's alpha of 0.5 is left out of the matrix, so the last diagonal entry
    // goes back to 1.
    node->setSpareFlag4(true);
    EXPECT_EQ(frame(*node).state.colorMatrix.at(3, 3), 1.0f) << "alpha factor 1";

    // Red only, fully desaturated: red takes the luminance of all three
    // channels. With the factors the other way round it would keep red alone.
    node->setSaturation(true, 0.0f);
    const orlet::dw::Matrix44 grey = frame(*node).state.colorMatrix;
    EXPECT_NEAR(grey.at(0, 0), 0.213f, 1e-6f);
    // Row 0 is 1 times the saturation row, so green's weight survives. In the other order this
    // entry would be 0.715 times the green factor 0, which is 0.
    EXPECT_NEAR(grey.at(0, 1), 0.715f, 1e-6f);
    EXPECT_NEAR(grey.at(0, 2), 0.072f, 1e-6f);
    EXPECT_EQ(grey.at(1, 1), 0.0f);
}

// The second node exists to show that the first one's blend mode does not leak: it is drawn right
// after it and must come out with its own mode.
TEST_F(ImageNode, BlendModeAroundTheDrawAndTheShadowPass)
{
    auto node = makeNode();
    node->setSize(16.0f, 8.0f);
    node->setTexture(fakeTexture(16, 8), 16, 8);
    auto plain = makeNode("plain");
    plain->setSize(16.0f, 8.0f);
    plain->setTexture(fakeTexture(16, 8), 16, 8);
    plain->updateRecursive(0.0f, false);
    const auto blendModes = [&] {
        node->updateRecursive(0.0f, false);
        // Emptied just before the draws, so the list holds the batches of these two nodes alone.
        target_.batches.clear();
        node->drawRecursive();
        plain->drawRecursive();
        // The batches reach the recorder when the queue is flushed. Two different blend modes
        // cannot share a batch, so two are expected.
        queue_->flushExplicit();
        std::vector<int> modes;
        for (const tvn::gui::test::RecordedBatch& batch : target_.batches) {
            modes.push_back(batch.state.blendMode);
        }
        return modes;
    };
    node->setBlendOff(true);
    // Blending off reads as 0 in the draw state, and 5 is what a node with default settings uses.
    EXPECT_EQ(blendModes(), (std::vector<int>{0, 5}));
    node->setBlendOff(false);
    // The node's mode numbers are not those of the draw state: 1 here arrives there as 6.
    node->setBlendMode(1);
    EXPECT_EQ(blendModes(), (std::vector<int>{6, 5}));

    // The shadow: moved by the widget's shadow offset, its colour matrix
    // after the node's, no fitted rectangle and nothing in radial mode.
    widget_->getTransform().setShadow(3.0f, 4.0f, 0.0f, 0.0f, 0.0f, 0.5f, true);
    node->setAlpha(0.5f);
    node->setImageAspect(true);
    node->setTexture(fakeTexture(16, 16), 16, 16);
    node->updateRecursive(0.0f, false);
    // Without a fitted rectangle the check of the shadow's right edge would prove nothing, so the
    // test stops here if there is none.
    ASSERT_NE(node->getFittedRect(), nullptr);
    node->drawShadowRecursive();
    const tvn::gui::test::RecordedBatch shadow = flushed();
    ASSERT_EQ(shadow.vertices.size(), 4u);
    EXPECT_EQ(shadow.vertices[1].x, 3.0f);
    EXPECT_EQ(shadow.vertices[1].y, 4.0f);
    // The node is 16 wide and the shadow moves it by 3, giving 19. The square picture fitted into
    // 16 x 8 would be 8 wide, from 4 to 12, and its shadow would end at 15.
    EXPECT_EQ(shadow.vertices[2].x, 19.0f) << "the node rectangle, not the fitted one";
    // The node's alpha 0.5 times the shadow's 0.5.
    EXPECT_EQ(shadow.state.colorMatrix.at(3, 3), 0.25f);
    EXPECT_EQ(shadow.state.colorMatrix.at(0, 0), 0.0f);
    node->setRadial(true);
    node->drawShadowRecursive();
    EXPECT_TRUE(flushed().vertices.empty());
}

TEST_F(ImageNode, UvRectangleTakesTheFlipsWhenSet)
{
    auto node = makeNode();
    node->setFlipH(true);
    // The flip is applied as the rectangle is stored: the horizontal values 0.1 and 0.3 change
    // places and the vertical ones stay.
    node->setTextureUv(5, 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(*node->getUvRect(), (Node::Rect4{0.3f, 0.2f, 0.1f, 0.4f}));
    EXPECT_FALSE(node->isDirty()) << "texture coordinates leave the fit alone";
    node->setFlipV(true);
    EXPECT_EQ(*node->getUvRect(), (Node::Rect4{0.3f, 0.2f, 0.1f, 0.4f})) << "a later flip swaps nothing";

    // An area of 16 x 8 in a texture of 64 x 32 gives 16 / 64 = 0.25 and 8 / 32 = 0.25. Both flips
    // are on by now, so the zeros end up in the right and bottom places.
    node->setTextureArea(6, 16, 8, 64, 32);
    EXPECT_EQ(*node->getUvRect(), (Node::Rect4{0.25f, 0.25f, 0.0f, 0.0f}));
    // Unlike plain texture coordinates, an area brings a new image size, so the aspect fit has to
    // be worked out again.
    EXPECT_TRUE(node->isDirty());
    std::int32_t width = 0;
    std::int32_t height = 0;
    node->getImageSize(width, height);
    // The size reported is that of the whole texture, not of the 16 x 8 area.
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
}

// A region can be any number its caller computed from outside data; the
// integer region holds it to the int range (NaN reads as 0).
TEST_F(ImageNode, OutOfRangeRegionSaturates)
{
    useWidget(asset("pic", "p.png", chip(0, 0, 8, 8)));
    auto node = makeNode();
    node->setImageAssetLabel(OlQID("pic"));
    // Converting a float outside the int range is undefined in C++, so each value must be limited
    // before the cast. 3e9 is above 2147483647 and becomes the maximum.
    node->setRegion(1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(), 3e9f);
    std::int32_t x = 0, y = 0, right = 0, bottom = 0;
    node->getRegion(x, y, right, bottom);
    EXPECT_EQ(x, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(y, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(right, 0);
    EXPECT_EQ(bottom, std::numeric_limits<std::int32_t>::max());
    node->setRegion(1.5f, 2.5f, 7.9f, 8.0f);
    node->getRegion(x, y, right, bottom);
    // Values in range are cut towards zero, not rounded: 7.9 reads as 7.
    EXPECT_EQ((std::array<std::int32_t, 4>{x, y, right, bottom}), (std::array<std::int32_t, 4>{1, 2, 7, 8}));
}

TEST_F(ImageNode, ChipIndexOutsideTheAssetIsRefused)
{
    useWidget(asset("two", "t.png", chip(0, 0, 4, 4) + chip(4, 0, 4, 4)) + asset("none", "n.png"));
    auto node = makeNode("img");
    node->setChipIndex(7);
    EXPECT_EQ(node->getChipIndex(), 7) << "without an asset any index is kept";

    node->setImageAssetLabel(OlQID("two"));
    CapturingSink log;
    node->setChipIndex(1);
    EXPECT_EQ(node->getChipIndex(), 1);
    EXPECT_TRUE(node->isDirty());
    node->setChipIndex(3);
    EXPECT_EQ(node->getChipIndex(), 1);
    // The message is built from the node's name, the asset label and the refused index, so the
    // name given to `makeNode` above is part of the expected text.
    EXPECT_TRUE(log.contains("未解決のチップインデックス : img two:3"));

    node->setImageAssetLabel(OlQID("none"));
    log.clear();
    node->setChipIndex(0);
    // The 1 set for the asset "two" survives both the change of label and this call.
    EXPECT_EQ(node->getChipIndex(), 1) << "index 0 of an asset without chips is ignored";
    EXPECT_TRUE(log.texts().empty()) << "and silently";
}

// In custom draw mode the node passes its quad to a host callback instead of queueing it, and
// takes its aspect from an image size the host reports.
TEST_F(ImageNode, CustomDrawHandsTheHostTheQuadAndFitsToItsImage)
{
    std::vector<tvn::gui::GuiQuadVertex> received;
    std::int32_t counts = 0;
    std::size_t batchesBeforeHost = 0;
    // The vertices are copied out for checking after the draw. `counts` adds up over calls, so a
    // total of 4 also shows that the host was called once.
    widget_.manager->setCustomDrawCallback(
        [&](tvn::gui::IGuiManager&, const tvn::gui::GuiQuadVertex* vertices, std::int32_t count) {
            received.assign(vertices, vertices + count);
            counts += count;
            batchesBeforeHost = target_.batches.size();
        });
    auto node = makeNode();
    node->setPosition(10.0f, 20.0f);
    node->setSize(30.0f, 40.0f);
    node->setCustomDraw(true);
    EXPECT_EQ(node->getColorMatrixRef(), nullptr) << "no colour matrix while the host draws";
    // Turned on so that a plain quad would appear if the node still drew for itself.
    node->setNoTexture(true);
    node->updateRecursive(0.0f, false);
    target_.batches.clear();
    // An unrelated quad left in the queue. If the node did not flush it before calling the host,
    // the host's drawing would land underneath it.
    tvn::gui::GuiDraw::fillRect({0.0f, 0.0f, 1.0f, 1.0f}, tvn::gui::Matrix4::identity(), {1, 2, 3, 4}, {}, true);
    node->drawRecursive();
    EXPECT_EQ(counts, 4);
    EXPECT_EQ(batchesBeforeHost, 1u) << "what was queued is drawn before the host draws";
    // Strip order: bottom left, top left, bottom right, top right. Position and size give x from
    // 10 to 40 and y from 20 to 60, with v growing downwards.
    const std::array<std::array<float, 5>, 4> expected = {{
        {10.0f, 60.0f, 0.0f, 0.0f, 1.0f},
        {10.0f, 20.0f, 0.0f, 0.0f, 0.0f},
        {40.0f, 60.0f, 0.0f, 1.0f, 1.0f},
        {40.0f, 20.0f, 0.0f, 1.0f, 0.0f},
    }};
    ASSERT_EQ(received.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const tvn::gui::GuiQuadVertex& v = received[i];
        EXPECT_EQ((std::array<float, 5>{v.x, v.y, v.z, v.u, v.v}), expected[i]) << i;
    }
    EXPECT_TRUE(flushed().vertices.empty()) << "the plain quad is not drawn as well";

    // 1920 x 1080 in a 1280 x 960 layout rectangle: 1280/960 is not above
    // 1920/1080, so the width stays. Portrait or empty sizes change nothing.
    // The layout rectangle is taken once the node's relayout has run.
    std::array<std::int32_t, 2> image{1920, 1080};
    // The callback reads `image` by reference, so assigning to the array changes what the host
    // reports on the next pass.
    widget_.manager->setImageSizeCallback([&](std::int32_t& w, std::int32_t& h) {
        w = image[0];
        h = image[1];
    });
    auto fitted = makeNode("movie");
    fitted->setSize(1280.0f, 960.0f);
    fitted->setCustomDraw(true);
    // Runs before the first update, so there is no layout rectangle to fit into yet and the size
    // stays although the image is landscape.
    fitted->preUpdateRecursive(0.0f, false);
    EXPECT_EQ(fitted->getSize(), (tvn::gui::IGuiNode::Pair{1280.0f, 960.0f}));
    fitted->updateRecursive(0.0f, false);
    image = {1080, 1920};
    fitted->preUpdateRecursive(0.0f, false);
    EXPECT_EQ(fitted->getSize(), (tvn::gui::IGuiNode::Pair{1280.0f, 960.0f}));
    image = {0, 1080};
    fitted->preUpdateRecursive(0.0f, false);
    EXPECT_EQ(fitted->getSize(), (tvn::gui::IGuiNode::Pair{1280.0f, 960.0f}));
    image = {1920, 1080};
    fitted->preUpdateRecursive(0.0f, false);
    // 1280 * 1080 / 1920 = 720, and the 240 left over is split evenly, which puts the node at y
    // 120. This case comes last because it is the one that changes the size.
    EXPECT_EQ(fitted->getSize(), (tvn::gui::IGuiNode::Pair{1280.0f, 720.0f}));
    EXPECT_EQ(fitted->getPosition(), (tvn::gui::IGuiNode::Pair{0.0f, 120.0f}));
}

TEST_F(ImageNode, AspectFitWaitsForTheTextureAndStretchesAFullScreen)
{
    useWidget(asset("bg", "bg.png"));
    // A run-time texture of 20 x 10 in 32 x 32: 32 x 16 at y 8.
    auto wide = makeNode();
    wide->setSize(32.0f, 32.0f);
    wide->setImageAspect(true);
    wide->setTexture(fakeTexture(20, 10), 20, 10);
    wide->updateRecursive(0.0f, false);
    ASSERT_NE(wide->getFittedRect(), nullptr);
    // The scale is 32 / 20 = 1.6, so the height is 16 and (32 - 16) / 2 = 8 lies above it. The
    // values are left, top, right and bottom.
    EXPECT_EQ(*wide->getFittedRect(), (Node::Rect4{0.0f, 8.0f, 32.0f, 24.0f}));
    const tvn::gui::test::RecordedBatch batch = frame(*wide);
    ASSERT_EQ(batch.vertices.size(), 4u);
    EXPECT_EQ(batch.vertices[1].y, 8.0f);
    EXPECT_EQ(batch.vertices[0].y, 24.0f);

    // An asset whose texture has not loaded: no fit yet, retried next time.
    auto waiting = makeNode("bg");
    waiting->setSize(100.0f, 50.0f);
    waiting->setImageAssetLabel(OlQID("bg"));
    waiting->setImageAspect(true);
    // Two rounds show that the node stays dirty after a failed fit. If the first update cleared
    // the flag, a texture arriving later would never be fitted.
    for (int frameNo = 0; frameNo < 2; ++frameNo) {
        waiting->updateRecursive(0.0f, false);
        EXPECT_EQ(waiting->getFittedRect(), nullptr);
        EXPECT_TRUE(waiting->isDirty()) << frameNo;
    }

    // A full-screen node of a 1280 x 960 design is stretched, and says so
    // at log level 2.
    widget_->getTransform().setDesignSize(1280.0f, 960.0f, widget_.manager->getBaseAspect());
    widget_.manager->setGuiLogLevel(2);
    auto screen = makeNode("bg");
    screen->setSize(1280.0f, 720.0f);
    screen->setImageAssetLabel(OlQID("bg"));
    screen->setImageAspect(true);
    CapturingSink log;
    // Lets debug messages through for this scope. The GUI log level alone might not be enough for
    // the message to reach the sink.
    dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    screen->updateRecursive(0.0f, false);
    // The node switches its own aspect flag off, and does so without the picture: the texture of
    // "bg" is never loaded here.
    EXPECT_FALSE(screen->isImageAspect());
    EXPECT_EQ(screen->getFittedRect(), nullptr);
    EXPECT_TRUE(log.contains("[tvngui] 画面一面引き伸ばす [bg() : bg] - widget: bg"));
}

TEST_F(ImageNode, CopyTakesTheLayoutStateNotTheRunTimeOne)
{
    useWidget(asset("pic", "p.png", chip(0, 0, 4, 4) + chip(4, 0, 4, 4)));
    auto source = makeNode("src");
    source->setImageAssetLabel(OlQID("pic"));
    // The label comes first, so the index is checked against the two chips of "pic" and accepted.
    source->setChipIndex(1);
    source->setFlipH(true);
    source->setNoTexture(true);
    source->setBlendOff(true);
    source->setRadial(true);
    source->setRadialRatio(0.5f);
    source->setShearRange(4.0f);
    source->setSaturation(true, 0.3f);
    source->setUserFlag(true);
    // With FlipH on, the stored rectangle is 3, 2, 1, 4. A copy that went through the setter again
    // would swap it back to 1, 2, 3, 4.
    source->setTextureUv(42, 1.0f, 2.0f, 3.0f, 4.0f);

    // `clone` hands over a raw pointer that the caller owns, so it is wrapped at once.
    std::unique_ptr<tvn::gui::GuiNode> copy(source->clone(nullptr));
    Node* image = copy->asImageNode();
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(image->getName().c_str(), "src");
    EXPECT_EQ(image->getAsset(), source->getAsset());
    EXPECT_EQ(image->getChipIndex(), 1);
    EXPECT_TRUE(image->isFlipH());
    EXPECT_TRUE(image->isNoTexture());
    EXPECT_TRUE(image->isRadial());
    EXPECT_TRUE(image->getUserFlag());
    EXPECT_EQ(image->getShearRange(), 4.0f);
    ASSERT_NE(image->getUvRect(), nullptr);
    // Each node needs its own rectangle, or changing one would change the other.
    EXPECT_NE(image->getUvRect(), source->getUvRect()) << "a copy of the rectangle, not the same one";
    EXPECT_EQ(*image->getUvRect(), *source->getUvRect());
    // -1 stands for no texture id.
    EXPECT_EQ(image->getTextureId(), -1) << "the texture id is not copied";
}

// Listens to a node and records what it is told.
class DestructionListener : public tvn::gui::IGuiImageNodeListener {
public:
    // The log is held by reference, so it must outlive the listener. The test below declares it
    // first for that reason.
    DestructionListener(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void onImageNodeDestroyed(tvn::gui::IGuiImageNode& node) override
    {
        // Asks the node for its label during the call, so the node must send the notice while its
        // own state is still intact.
        log_.push_back(name_ + ":" + node.getImageLabel().c_str());
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST_F(ImageNode, ListenersAreToldOnceInOrderAtDestruction)
{
    std::vector<std::string> log;
    DestructionListener first(log, "first");
    DestructionListener second(log, "second");
    DestructionListener removed(log, "removed");
    auto node = makeNode();
    node->setImageAssetLabel(OlQID("label"));
    node->addListener(&first);
    node->addListener(&removed);
    node->addListener(&second);
    // Adding a listener again neither repeats its call nor moves it behind "second".
    node->addListener(&first);
    node->removeListener(&removed);
    // Destroying the node is what triggers the calls. The listeners are locals that are still
    // alive here, as the node keeps plain pointers to them.
    node.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"first:label", "second:label"}));
}

} // namespace image_node_test
