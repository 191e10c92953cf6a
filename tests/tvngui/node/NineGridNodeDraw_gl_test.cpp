// The nine-grid node drawn through the real draw layer from the fixture
// picture whose nine parts have colours of their own: each cell of the frame
// shows the part of the picture it was cut from.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "DrawTestFixture.h"
#include "Fixtures.h"
#include "ImageCompare.h"
#include "NodePassesTestSupport.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/GuiManager.h"
#include "../../../tvngui/src/texture/GuiTexture.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/ImageAsset.h"
#include "../../../tvngui/src/node/NineGridNode.h"
#include "../../../tvngui/src/image/PngDecoder.h"

namespace {

using PixelRgb = std::array<int, 3>;

// One drawing run per test: the draw target is cleared, a screen widget is made, and the node
// reads its layout and asset text from an in-memory file set. The three members depend on each
// other, which fixes the order in TearDown.
class NineGridNodeDraw : public orlet::dw::DrawTestFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base set-up only returns from that function, so it is asked
        // for here before the first draw call.
        DrawTestFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        setPixelTransform();
        // Grey with 0x40 in each colour channel, the value the last check of the test expects to
        // find untouched.
        orlet::dw::OlDwApi::clear(0xFF404040u);
        widget_ = dravel::test::node::makeScreenWidget();
    }

    void TearDown() override
    {
        // The node was built on the widget's pointer, so it goes first, then the widget, then its
        // manager. All three must go before the base TearDown: left to the fixture's destructor
        // they would outlive it.
        node_.reset();
        widget_.widget.reset();
        widget_.manager.reset();
        DrawTestFixture::TearDown();
    }

    // The widget's asset "frame" showing the fixture picture.
    void addFixtureAsset()
    {
        files_.access.files["/asset.gut"] =
            "<ImageAssets><Asset><ChipList/><Label>frame</Label><Path>nine_grid.png</Path></Asset></ImageAssets>";
        tvn::gui::GutDocument document;
        ASSERT_EQ(document.load("/asset.gut", true), 0);
        widget_->loadImageAsset(*document.getFirstEntry()->getFirstChild(), false);
        tvn::gui::ImageAsset* asset = widget_->findImageAsset(orlet::OlQID("frame"));
        // A failed ASSERT leaves only this helper; the test itself has to ask HasFatalFailure
        // afterwards.
        ASSERT_NE(asset, nullptr);
        ASSERT_NE(asset->getTexture(), nullptr);

        const std::string png = dravel::test::readFixture("gui/textures/nine_grid.png");
        tvn::gui::PngDecoder decoder(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
        // The texture below is created with a fixed size of 32, so the decoded picture has to
        // agree.
        ASSERT_EQ(decoder.getWidth(), 32);
        orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
        // The colours are compared exactly, so sampling must not mix neighbouring picture pixels
        // where a part is stretched.
        orlet::dw::OlTexture::createNearest(texture, orlet::dw::kTextureRgba8888, 32, 32, decoder.getPixels());
        asset->getTexture()->install(texture, orlet::dw::kTextureRgba8888, asset->getTexture()->getPath(), 1, 0,
                                     tvn::gui::GuiTexture::kPng, false, false);
    }

    dravel::test::ScopedMemoryFiles files_;
    dravel::test::widget::TestWidget widget_;
    std::unique_ptr<tvn::gui::NineGridNode> node_;
};

TEST_F(NineGridNodeDraw, CellsShowTheirPartOfThePicture)
{
    // The asset has to exist before loadLayout, which looks it up by the label "frame".
    addFixtureAsset();
    ASSERT_FALSE(HasFatalFailure());
    // 30 x 30 at (1, 1), borders of 10 picture pixels drawn 5 wide.
    files_.access.files["/grid.gut"] =
        "<NineGridNode><Name>frame</Name><Position><X>1</X><Y>1</Y></Position><Size><W>30</W><H>30</H></Size>"
        "<ResolutionLevel>2</ResolutionLevel><Children/><ImageAssetLabel>frame</ImageAssetLabel>"
        "<RectOffset><L>10</L><T>10</T><R>10</R><B>10</B></RectOffset></NineGridNode>";
    tvn::gui::GutDocument document;
    ASSERT_EQ(document.load("/grid.gut", true), 0);
    node_ = std::make_unique<tvn::gui::NineGridNode>(widget_.get(), nullptr);
    node_->loadLayout(*document.getFirstEntry());
    node_->updateRecursive(0.0f, false);
    node_->drawRecursive();
    // Drawing only queues the quads; without this flush readPixels would still see the plain
    // background.
    orlet::dw::OlDwQueue::getInstance().flushExplicit();

    const dravel::test::RgbaImage image = readPixels();
    // Cell centres on screen: columns and rows at 1 + 2.5, 1 + 15, 1 + 27.5.
    const std::array<int, 3> centres = {3, 16, 28};
    // Indexed by row, then column. With 10 / 2 = 5 wide borders the cells span 1..6, 6..26 and
    // 26..31 on screen, so pixels 3, 16 and 28 lie well inside them. In the picture the cuts are
    // at 10 and 22.
    const std::array<std::array<PixelRgb, 3>, 3> expected = {{
        {{{255, 0, 0}, {0, 255, 255}, {0, 255, 0}}},
        {{{255, 128, 0}, {255, 255, 255}, {128, 0, 255}}},
        {{{0, 0, 255}, {255, 0, 255}, {255, 255, 0}}},
    }};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const std::uint8_t* p = image.at(centres[column], centres[row]);
            EXPECT_EQ((PixelRgb{p[0], p[1], p[2]}), expected[row][column]) << "cell " << row << "," << column;
        }
    }
    // Outside the node the background stays.
    const std::uint8_t* outside = image.at(0, 0);
    // The node starts at 1, so pixel 0 is its nearest outside neighbour and would show a cell
    // drawn one pixel too far up and left.
    EXPECT_EQ((PixelRgb{outside[0], outside[1], outside[2]}), (PixelRgb{0x40, 0x40, 0x40}));
}

} // namespace
