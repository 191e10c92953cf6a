// Layer placement: position codes, anchors, the three screen modes, the
// image offset and the setters that touch one coordinate.
#include <gtest/gtest.h>

#include <memory>

#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace dravel::test::kagplace {
namespace {

using mirel::app::krkrz::ComponentTexture;
using mirel::app::krkrz::KAGLayer;
using mirel::app::krkrz::KAGService;
using mirel::app::krkrz::Renderer;

// A 1920 x 1080 window: cw 1600, ox 160, xs 2, ys 1.8, fw 2.4.
class LayerPlace : public ::testing::Test {
protected:
    // The scales compare with an 800 x 600 page: xs is 1600 / 800, ys 1080 / 600 and fw 1920 /
    // 800. The 160 of ox is half of what 1600 leaves of the 1920 width.
    void SetUp() override { Renderer::setWindowSize(1920, 1080); }
    // Window size and story mode are global, so both go back for the tests that follow, whichever
    // of them this test changed.
    void TearDown() override
    {
        Renderer::setWindowSize(800, 600);
        KAGService::instance().setStoryMode(0);
    }

    // A width of 0 gives a layer with no texture at all, not an empty one. The correction is set
    // before the layer takes the texture, because the image offset is worked out from it at that
    // moment.
    static std::shared_ptr<KAGLayer> layerWithImage(std::int32_t width, std::int32_t height, float correction = 0)
    {
        auto layer = std::make_shared<KAGLayer>(1, "0");
        if (width > 0) {
            auto texture = std::make_shared<ComponentTexture>("img", width, height);
            texture->correction = correction;
            layer->setImageTexture(texture, 0, 0);
        }
        return layer;
    }
};

TEST_F(LayerPlace, CodesGiveColumns)
{
    // The codes 'a' and 'q' both land on the centre column, 400, the same as 'c'.
    const struct {
        std::uint16_t code;
        float x;
    } cases[] = {{'l', 200}, {'L', 300}, {'c', 400}, {'R', 500}, {'r', 600}, {'a', 400}, {'q', 400}};
    for (const auto& c : cases) {
        auto layer = layerWithImage(1000, 1080);
        // Gives y a value other than 0 first, so the check below shows that setting a code
        // overwrites it.
        layer->setCoordinates(layer->x(), 77);
        layer->setPosCode(c.code, 0, true);
        EXPECT_EQ(layer->x(), c.x) << char(c.code);
        EXPECT_EQ(layer->y(), 0) << char(c.code);
        EXPECT_EQ(layerLocal(*layer).posmode_, 2);
    }
}

TEST_F(LayerPlace, CodedAnchorStandsOnBottomEdge)
{
    // Not window-sized: 60 below; centred on the column.
    auto layer = layerWithImage(1000, 1080);
    // Half the width left of the column: -500 + 500 x 2 + 160 = 660. The bottom edge is at 1080 +
    // 60, so a height of 1080 puts the top at 60.
    layer->setPosCode('R', 0, true);
    EXPECT_EQ(layer->screenX(), 660);
    EXPECT_EQ(layer->screenY(), 60);
    // The virtual corner follows the anchor: x - ox x vx, y + ay x vy.
    EXPECT_FLOAT_EQ(layerLocal(*layer).virtualx_, 500 - 160 * 0.5f);
    EXPECT_FLOAT_EQ(layerLocal(*layer).virtualy_, 60 * 600.0f / 1080.0f);

    // A picture of exactly the window's size gets no 60 below and covers the window from (0, 0).
    auto window = layerWithImage(1920, 1080);
    window->setPosCode('c', 0, true);
    EXPECT_EQ(window->screenX(), -960 + 800 + 160);
    EXPECT_EQ(window->screenY(), 0);

    // Without an image the size is 0: anchored at H + 60.
    auto empty = layerWithImage(0, 0);
    EXPECT_EQ(empty->getImageWidth(), 0);
    EXPECT_EQ(empty->getImageHeight(), 0);
    empty->setPosCode('l', 0, true);
    EXPECT_EQ(empty->screenX(), 400 + 160);
    EXPECT_EQ(empty->screenY(), 1080 + 60);
}

TEST_F(LayerPlace, OverscanWideModeTwo)
{
    // 2040 is the window's 1920 plus 60 on each side, which is the size that selects the overscan
    // shift of -60.
    auto wide = layerWithImage(2040, 1080);
    wide->placeAt(0, 0, 0, 2);
    EXPECT_EQ(wide->screenX(), -60);
    wide->placeAt(100, 0, 0, 2);
    EXPECT_FLOAT_EQ(wide->screenX(), -60 + 100 * 2.4f); // full window width
    // By code it is centred on the column instead, with no overscan shift.
    wide->setPosCode('R', 0, true);
    EXPECT_EQ(wide->screenX(), -1020 + 1000 + 160);
    EXPECT_EQ(wide->screenY(), 60);

    // The same rule for height: 1200 is 1080 plus 60 above and below, so y starts at -60 and
    // becomes -42. The width of 1000 is no overscan width, so x keeps the usual 160.
    auto tall = layerWithImage(1000, 1200);
    tall->placeAt(0, 0, 10, 2);
    EXPECT_EQ(tall->screenX(), 160);
    EXPECT_FLOAT_EQ(tall->screenY(), -60 + 10 * 1.8f);
}

TEST_F(LayerPlace, ModesOneAndThree)
{
    auto layer = layerWithImage(0, 0);
    layer->placeAt(100, 0, 50, 1);
    EXPECT_EQ(layer->screenX(), 100 * 2 + 160);
    EXPECT_EQ(layer->screenY(), 90);
    EXPECT_EQ(layerLocal(*layer).posmode_, 1);
    // Mode 3 scales y with the window width, not the height.
    layer->placeAtMode3(100, 50);
    EXPECT_EQ(layer->screenX(), 60 + 160 + 240 - 40);
    EXPECT_EQ(layer->screenY(), 60 + 120);
    EXPECT_EQ(layerLocal(*layer).posmode_, 3);
}

TEST_F(LayerPlace, AffineCorrectionFactor)
{
    auto bare = layerWithImage(0, 0);
    // Set before placeAt, which works out the screen position with the origin included. An origin
    // of 10 at zoom 2 moves x by 10 x 2 x 2 = 40 to the left.
    bare->setAffineOrigin(10, 20, 2, 0);
    bare->placeAt(0, 0, 0, 2);
    EXPECT_EQ(bare->screenX(), 160 - 10 * 2 * 2);
    EXPECT_FLOAT_EQ(bare->screenY(), -20 * 2 * 2.4f); // no texture: fw

    auto pictured = layerWithImage(100, 100);
    pictured->placeAt(0, 0, 0, 2);
    pictured->setAffineOrigin(0, 20, 2, 0);
    // Here the origin is set after the placement, so the position is worked out again from the
    // stored values.
    pictured->updateScreenPosition();
    EXPECT_FLOAT_EQ(pictured->screenY(), -20 * 2 * 1.8f); // unscaled texture: ys
    // A plain field of the texture, which cannot tell the layer that it changed; the refresh after
    // it is what moves y from -72 to -96.
    pictured->getTexture(0)->scaled = true;
    pictured->updateScreenPosition();
    EXPECT_FLOAT_EQ(pictured->screenY(), -20 * 2 * 2.4f);
}

TEST_F(LayerPlace, PlaceAtKeepsOnlyCodeA)
{
    auto all = layerWithImage(0, 0);
    // Code 'a' survives placeAt, so the offset is converted as for a coded layer: 8 x 0.5 = 4.
    // Code 'R' below is dropped to 0, and the offset stays 8.
    all->setPositionCode('a');
    all->placeAt(10, 8, 20, 2);
    EXPECT_EQ(all->positionCode(), 'a');
    EXPECT_EQ(all->imageOffsetX(), 8 * 0.5f); // coded: x vx
    EXPECT_EQ(all->x(), 10);
    EXPECT_EQ(all->y(), 20);

    auto coded = layerWithImage(0, 0);
    coded->setPositionCode('R');
    coded->placeAt(10, 8, 20, 2);
    EXPECT_EQ(coded->positionCode(), 0);
    EXPECT_EQ(coded->imageOffsetX(), 8);
    EXPECT_EQ(coded->screenX(), (10 + 8) * 2 + 160);
}

TEST_F(LayerPlace, ImageOffsetOnlyInStoryModesZeroAndOne)
{
    for (const std::int32_t mode : {0, 1, 2}) {
        // The mode must be set before the layer takes the texture, since the image offset is
        // decided there.
        KAGService::instance().setStoryMode(mode);
        auto layer = layerWithImage(0, 0);
        layer->setPosCode('c', 0, true);
        auto texture = std::make_shared<ComponentTexture>("img", 100, 100);
        texture->correction = 10;
        layer->setImageTexture(texture, 0, 0);
        EXPECT_EQ(layer->imageOffsetX(), mode == 2 ? 0.0f : -10 * 0.5f) << mode;
        // The screen position includes the offset.
        EXPECT_EQ(layer->screenX(), -50 + (layer->imageOffsetX() + 400) * 2 + 160) << mode;

        layer->setPosCodeWithImageOffset('l');
        EXPECT_EQ(layer->imageOffsetX(), mode == 2 ? 0.0f : -10 * 0.5f) << mode;
    }
}

TEST_F(LayerPlace, LeftAndTopTouchOneCoordinate)
{
    auto layer = layerWithImage(0, 0);
    layer->placeAt(10, 0, 20, 1);
    const float screenY = layer->screenY();
    // Set without placing the layer, so the test can see that setLeft drops the code.
    layer->setPositionCode('R');
    layer->setLeft(100, 5);
    EXPECT_EQ(layer->positionCode(), 0);
    EXPECT_EQ(layer->x(), 100);
    EXPECT_EQ(layer->y(), 20);
    EXPECT_EQ(layer->imageOffsetX(), 5);
    EXPECT_EQ(layer->screenX(), 105 * 2 + 160);
    EXPECT_EQ(layer->screenY(), screenY);

    const float screenX = layer->screenX();
    // Only y is worked out again, 50 x 1.8 = 90; the screen x of 370 from setLeft stays as it was.
    layer->setTop(50);
    EXPECT_EQ(layer->x(), 100);
    EXPECT_EQ(layer->y(), 50);
    EXPECT_EQ(layer->screenX(), screenX);
    EXPECT_EQ(layer->screenY(), 90);

    // The refresh puts both back together from the stored members.
    layer->updateScreenPosition();
    EXPECT_EQ(layer->screenX(), 105 * 2 + 160);
    // The two agree because the layer has no image, so half its width is 0.
    EXPECT_EQ(layer->getCenterX(), layer->screenX());
}

} // namespace
} // namespace dravel::test::kagplace
