// A gauge's image front is cut, not squeezed: node width and image region
// shrink by the same fraction. The region needs an asset with a texture
// size, which needs a GL context (textures start on a GL placeholder).
#include "../texture/ImageAssetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

#include "Fixtures.h"
#include "../../../tvngui/src/component/GaugeComponentNode.h"
#include "../../../tvngui/src/node/ImageNode.h"

namespace tvn::gui::test {
namespace {

class GaugeImageFront : public NodeAssetFixture<GaugeComponentNode> {
protected:
    // The widget's asset "meter", 64 x 16 texture pixels, then the gauge of
    // the fixture layout over it, laid out.
    GaugeComponentNode& load()
    {
        widget_->loadImageAsset(
            *readAssets(assetElement("", "<Label>meter</Label><Path>meter.png</Path>")).getFirstChild(), false);
        ImageAsset* asset = widget_->findImageAsset(orlet::OlQID("meter"));
        EXPECT_NE(asset, nullptr);
        if (asset != nullptr) {
            install(*asset, 64, 16, 1, GuiTexture::kPng);
        }
        layout_ = std::make_unique<GutDocument>();
        EXPECT_EQ(layout_->load(dravel::test::fixturePath("gui/gauges/gauge_image.gut").c_str(), true),
                  GutDocument::kSuccess);
        node_ = std::make_unique<GaugeComponentNode>(widget_.get(), nullptr);
        node_->loadLayout(*layout_->getFirstEntry());
        node_->relayoutRecursive();
        return *node_;
    }

    std::unique_ptr<GutDocument> layout_;
};

TEST_F(GaugeImageFront, CutByTheFraction)
{
    GaugeComponentNode& gauge = load();
    ImageNode* meter = gauge.getImageFront();
    ASSERT_NE(meter, nullptr);
    EXPECT_FALSE(meter->isRadial()) << "GaugeType other than Circle";
    EXPECT_TRUE(meter->isFlipH());
    EXPECT_FALSE(meter->isImageAspect()) << "switched off at relayout";
    EXPECT_EQ(gauge.getFullWidth(), 128.0f);

    struct Case {
        float fraction;
        float nodeWidth;
        std::int32_t regionRight;
    };
    // 64 x 0.3 = 19.2 is truncated; an empty front has node width 0 and a
    // region the image reads as whole.
    const Case cases[] = {{0.5f, 64.0f, 32}, {0.3f, 38.4f, 19}, {1.0f, 128.0f, 64}, {0.0f, 0.0f, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        gauge.setFraction(c.fraction);
        EXPECT_FLOAT_EQ(meter->getSize()[0], c.nodeWidth);
        EXPECT_EQ(meter->getSize()[1], 16.0f);
        std::int32_t x = -1, y = -1, right = -1, bottom = -1;
        meter->getRegion(x, y, right, bottom);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(right, c.regionRight);
        EXPECT_EQ(bottom, 16);
    }
}

} // namespace
} // namespace tvn::gui::test
