// Zoom mode of a scroll view over gui/scroll/zoom_viewer.gut: a 500 x 500
// frame whose view holds one image node showing zoom_2000x1000.png (written
// by tools/mkguiimages). Only the picture's pixel size matters here, so it is
// read from the file's header and the node gets a texture of that size that
// no GL context backs.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "ScrollSceneSupport.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/IGuiImageNode.h"

namespace scroll_zoom_test {

using dravel::test::scroll::ScrollScene;
using tvn::gui::GuiNode;

// Width and height from a PNG's header chunk (big-endian at bytes 16 and 20).
std::array<std::int32_t, 2> pngSize(const std::string& file)
{
    auto word = [&](std::size_t at) {
        std::int32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value = (value << 8) | static_cast<std::uint8_t>(file.at(at + i));
        }
        return value;
    };
    return {word(16), word(20)};
}

class ScrollZoom : public ::testing::Test {
protected:
    ScrollZoom()
    {
        // A screen as high as the frame: the zoom layout leaves it 500 x 500.
        scene_.manager->setScreenSize(500, 500, 0, 0);
        const std::array<std::int32_t, 2> size = pngSize(dravel::test::readFixture("gui/scroll/zoom_2000x1000.png"));
        orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
        orlet::dw::OlTexture::wrapGlTexture(texture, 1, size[0], size[1]);
        picture().asImageFace()->setTexture(texture, size[0], size[1]);
    }

    GuiNode& picture() { return *scene_.view().findChildByKey(orlet::OlQID("picture")); }
    GuiNode::Pair pictureSize() { return picture().getSize(); }
    GuiNode::Pair picturePosition() { return picture().getPosition(); }
    GuiNode::Pair scrollPosition()
    {
        GuiNode::Pair at{};
        scene_.scroll->getScrollPosition(at[0], at[1]);
        return at;
    }

    ScrollScene scene_{dravel::test::readFixture("gui/scroll/zoom_viewer.gut")};
};

TEST_F(ScrollZoom, Steps2000x1000In500)
{
    scene_.scroll->setZoomMode(true);
    ASSERT_EQ(scene_.scroll->applyZoom(), 1);
    EXPECT_EQ(pictureSize(), (GuiNode::Pair{500.0f, 250.0f})) << "step 0 fits the width";
    EXPECT_EQ(picturePosition(), (GuiNode::Pair{0.0f, 125.0f})) << "centred vertically";

    // Each of the ten steps adds a tenth of the doubling that fills the
    // frame's height.
    scene_.scroll->stepZoom(1);
    EXPECT_FLOAT_EQ(pictureSize()[0], 550.0f);
    EXPECT_FLOAT_EQ(pictureSize()[1], 275.0f);
    for (int i = 0; i < 12; ++i) {
        scene_.scroll->stepZoom(1);
    }
    EXPECT_EQ(scene_.scroll->getZoomStep(), 10) << "held at the step count";
    EXPECT_FLOAT_EQ(pictureSize()[0], 1000.0f);
    EXPECT_FLOAT_EQ(pictureSize()[1], 500.0f);
    EXPECT_FLOAT_EQ(picturePosition()[1], 0.0f);
    EXPECT_EQ(scene_.view().getSize(), (GuiNode::Pair{1000.0f, 500.0f})) << "the view follows the picture";
    EXPECT_TRUE(scene_.scroll->isHorizontal());

    scene_.scroll->setZoomStepCount(300);
    EXPECT_EQ(scene_.scroll->getZoomStepCount(), 127);
    scene_.scroll->setZoomStepCount(0);
    EXPECT_EQ(scene_.scroll->getZoomStepCount(), 1);
    scene_.scroll->setZoomStepCount(-4);
    EXPECT_EQ(scene_.scroll->getZoomStepCount(), 1);
    EXPECT_EQ(scene_.scroll->getZoomStep(), 10) << "the step stays";
}

TEST_F(ScrollZoom, ZoomKeepsAScrolledPositionInProportion)
{
    scene_.scroll->setZoomMode(true);
    scene_.scroll->stepZoom(1);
    scene_.scroll->stepZoom(1);
    // Step 2: 600 x 300, scrolled to its centre.
    EXPECT_FLOAT_EQ(scrollPosition()[0], -50.0f);

    scene_.scroll->setScrollPosition(-100.0f, 0.0f);
    scene_.scroll->stepZoom(1);
    // Step 3: 650 wide; the scroll grows with the picture.
    EXPECT_FLOAT_EQ(pictureSize()[0], 650.0f);
    EXPECT_FLOAT_EQ(scrollPosition()[0], -100.0f * 650.0f / 600.0f);

    // Back at step 1 the proportion is not kept: centred again.
    scene_.scroll->stepZoom(-1);
    scene_.scroll->stepZoom(-1);
    EXPECT_FLOAT_EQ(scrollPosition()[0], -25.0f);
}

TEST_F(ScrollZoom, StepZoomZeroOnlyResetsTheStep)
{
    scene_.scroll->setZoomMode(true);
    for (int i = 0; i < 3; ++i) {
        scene_.scroll->stepZoom(5);
    }
    EXPECT_EQ(scene_.scroll->getZoomStep(), 3) << "one step per call whatever the value";
    const GuiNode::Pair zoomed = pictureSize();

    scene_.scroll->stepZoom(0);
    EXPECT_EQ(scene_.scroll->getZoomStep(), 0);
    EXPECT_EQ(pictureSize(), zoomed) << "the zoom is not applied";

    scene_.scroll->stepZoom(-1);
    EXPECT_EQ(scene_.scroll->getZoomStep(), 0);
    EXPECT_EQ(pictureSize(), zoomed) << "no step below 0, nothing applied";
}

TEST_F(ScrollZoom, OneStepPerWheelEvent)
{
    scene_.scroll->setZoomMode(true);
    // Neither the pointer nor the input switch gates the wheel zoom.
    scene_.scroll->setInputDisabled(true);
    scene_.wheel(3.0f);
    EXPECT_EQ(scene_.scroll->getZoomStep(), 1);
    scene_.wheel(0.25f);
    EXPECT_EQ(scene_.scroll->getZoomStep(), 2);
    scene_.frame();
    EXPECT_EQ(scene_.scroll->getZoomStep(), 2) << "no wheel event, no step";
    scene_.wheel(-7.0f);
    EXPECT_EQ(scene_.scroll->getZoomStep(), 1);
    EXPECT_FLOAT_EQ(pictureSize()[0], 550.0f);
}

TEST_F(ScrollZoom, ApplyZoomNeedsZoomModeAndAPictureSize)
{
    const GuiNode::Pair before = pictureSize();
    EXPECT_EQ(scene_.scroll->applyZoom(), 0) << "outside zoom mode";
    EXPECT_EQ(pictureSize(), before);

    // A picture not loaded yet has no pixel size to fit.
    picture().asImageFace()->releaseTexture();
    scene_.scroll->setZoomMode(true);
    EXPECT_EQ(scene_.scroll->applyZoom(), 0);
    EXPECT_EQ(pictureSize(), before);
}

TEST_F(ScrollZoom, LayoutTakesTheScreenHeightAndLeavesItWithZoomOff)
{
    scene_.manager->setScreenSize(500, 800, 0, 0);
    scene_.scroll->setZoomMode(true);
    EXPECT_TRUE(scene_.scroll->isRecoilDisabled());
    EXPECT_EQ(scene_.scroll->getSize(), (GuiNode::Pair{500.0f, 800.0f}));
    EXPECT_EQ(scene_.scroll->getPositionOffset(), (GuiNode::Pair{0.0f, -150.0f})) << "centred on its layout place";
    EXPECT_EQ(scene_.hit().getSize(), (GuiNode::Pair{500.0f, 800.0f}));

    scene_.scroll->setZoomMode(false);
    EXPECT_FALSE(scene_.scroll->isRecoilDisabled());
    EXPECT_EQ(scene_.scroll->getSize(), (GuiNode::Pair{500.0f, 500.0f}));
    EXPECT_EQ(scene_.scroll->getPositionOffset(), (GuiNode::Pair{0.0f, 0.0f}));
    EXPECT_EQ(scene_.view().getSize(), (GuiNode::Pair{500.0f, 500.0f}));
    EXPECT_EQ(scene_.hit().getSize(), (GuiNode::Pair{500.0f, 500.0f}));
}

} // namespace scroll_zoom_test
