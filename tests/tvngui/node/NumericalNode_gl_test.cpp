// The numerical node drawn through the real draw layer from the digit strip
// fixture (tests/fixtures/gui/textures/digits.png, one colour a cell): each
// figure shows its cell's colour, a padding zero cell 0's at half strength.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "DrawTestFixture.h"
#include "Fixtures.h"
#include "TempDir.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/GuiManager.h"
#include "../../../tvngui/src/texture/GuiTexture.h"
#include "tvn/gui/GuiWidget.h"
#include "../../../tvngui/src/gut/GutDocument.h"
#include "tvn/gui/ImageAsset.h"
#include "../../../tvngui/src/node/NumericalNode.h"
#include "../../../tvngui/src/image/PngDecoder.h"

namespace {

class NumericalNodeDraw : public orlet::dw::DrawTestFixture {
protected:
    void SetUp() override
    {
        DrawTestFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        setPixelTransform();
        orlet::dw::OlDwApi::clear(0xFF000000u);
        manager_ = std::make_unique<tvn::gui::GuiManager>();
        manager_->setRootPath(temp_.path().string(), "");
        widget_.reset(new tvn::gui::GuiWidget(orlet::OlQID("layer"), "layer"));
        widget_->setManager(manager_.get());
    }

    void TearDown() override
    {
        widget_.reset();
        manager_.reset();
        DrawTestFixture::TearDown();
    }

    // The widget's asset "digits" with the fixture strip decoded and
    // uploaded in place of a finished load.
    void addDigitStrip()
    {
        const std::string path =
            temp_.write("assets.gut",
                        "<ImageAssets><Asset><ChipList/><Label>digits</Label><Path>digits.png</Path></Asset>"
                        "</ImageAssets>");
        tvn::gui::GutDocument document;
        ASSERT_EQ(document.load(path.c_str(), true), tvn::gui::GutDocument::kSuccess);
        widget_->loadImageAsset(*document.getFirstEntry()->getFirstChild(), false);
        tvn::gui::ImageAsset* asset = widget_->findImageAsset(orlet::OlQID("digits"));
        ASSERT_NE(asset, nullptr);
        ASSERT_NE(asset->getTexture(), nullptr);

        const std::string png = dravel::test::readFixture("gui/textures/digits.png");
        const tvn::gui::PngDecoder decoder(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
        ASSERT_EQ(decoder.getWidth(), 144);
        ASSERT_EQ(decoder.getHeight(), 12);
        orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
        orlet::dw::OlTexture::create(texture, orlet::dw::kTextureRgba8888, decoder.getWidth(), decoder.getHeight(),
                                     decoder.getPixels(), 0, 0);
        ASSERT_NE(texture.get(), nullptr);
        asset->getTexture()->install(texture, orlet::dw::kTextureRgba8888, "digits.png", 1, 0,
                                     tvn::gui::GuiTexture::kPng, false, false);
    }

    dravel::test::TempDir temp_;
    std::unique_ptr<tvn::gui::GuiManager> manager_;
    orlet::dw::OlRefPtr<tvn::gui::GuiWidget> widget_;
};

// Within one step of rounding.
void expectColour(const std::uint8_t* pixel, const std::array<int, 3>& expected, const char* what)
{
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_LE(std::abs(pixel[i] - expected[i]), 1) << what << " channel " << i;
    }
}

TEST_F(NumericalNodeDraw, PaddingZeroAtHalfStrengthFromTheStrip)
{
    addDigitStrip();
    tvn::gui::NumericalNode node(widget_.get(), nullptr);
    node.setSize(32, 12);
    node.setImageAssetLabel(orlet::OlQID("digits"));
    node.setNumWidth(8);
    node.setSendWidth(8);
    node.setNumFigure(4);
    node.setZeroPadding(true);
    node.setNumber("p5/?");
    node.drawRecursive();
    orlet::dw::OlDwQueue::getInstance().flushExplicit();

    const dravel::test::RgbaImage image = readPixels();
    // Cell i is red 0x10 + 0x0C i, green 0xF0 - 0x0C i, blue 0x40 for the
    // digits and 0xC0 for the signs.
    expectColour(image.at(4, 6), {0x08, 0x78, 0x20}, "padding zero, halved");
    expectColour(image.at(12, 6), {0x4C, 0xB4, 0x40}, "5");
    expectColour(image.at(20, 6), {0x88, 0x78, 0xC0}, "/");
    expectColour(image.at(28, 6), {0xA0, 0x60, 0xC0}, "?");
    expectColour(image.at(4, 20), {0x00, 0x00, 0x00}, "below the figures");
}

} // namespace
