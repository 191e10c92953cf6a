// A perspective widget node drawn through the real draw layer over a red
// background: straight through its 3-D view, and through its render target
// when its tree clips (ChildMask). Both paths must look alike, leave the
// background alone where the turned panel is not, and cast the shadow at
// the shadow offset.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "../component/ComponentSceneSupport.h"
#include "DrawTestFixture.h"
#include "ImageCompare.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/GuiManager.h"
#include "../../../tvngui/src/node/ImageNode.h"
#include "tvn/gui/WidgetNode.h"
#include "../../../tvngui/src/widget/WidgetPerspective.h"

namespace {

using dravel::test::RgbaImage;
using tvn::gui::WidgetNode;

std::string plainQuad(const std::string& name, const std::string& box, const std::string& colour, bool mask)
{
    return "<ImageNode><Name>" + name + "</Name>" + box + "<MulColor>" + colour + "</MulColor>" +
           (mask ? "<ChildMask>true</ChildMask>" : "") +
           "<Children/><ImageAssetLabel>none</ImageAssetLabel><NoTexture>true</NoTexture></ImageNode>";
}

// A blue 16 × 16 panel in the middle, turned 15° about y, seen from an eye
// off to the left, with a half-dark shadow 3 right and 3 down.
std::string panelXml(bool mask, bool nested = false)
{
    const std::string panel = plainQuad("panel", "<Position><X>8</X><Y>8</Y></Position><Size><W>16</W><H>16</H></Size>",
                                        "<R>0</R><G>0</G><B>1</B>", mask);
    // A plain widget node between the two must leave the panel in the view
    // or target of the outer one.
    const std::string inner = nested ? "<WidgetNode><Name>plain</Name><Size><W>32</W><H>32</H></Size><Children>" +
                                           panel + "</Children></WidgetNode>"
                                     : panel;
    return "<WidgetNode><Name>w</Name><Size><W>32</W><H>32</H></Size><Children>" + inner +
           "</Children><PAim><X>1</X><Y>0</Y></PAim><PEye><X>-2</X><Y>0</Y><Z>0</Z></PEye>"
           "<PRot><X>0</X><Y>15</Y><Z>0</Z></PRot><PShadowPosition><X>3</X><Y>3</Y></PShadowPosition>"
           "<PShadowColor><R>0</R><G>0</G><B>0</B></PShadowColor><PShadowAlpha>0.5</PShadowAlpha></WidgetNode>";
}

class WidgetView3d : public orlet::dw::DrawTestFixture {
protected:
    void SetUp() override
    {
        DrawTestFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        scene_ = std::make_unique<dravel::test::ComponentScene>();
        scene_->manager->setScreenSize(kWidth, kHeight, 0, 0);
        background_ = std::make_unique<tvn::gui::ImageNode>(scene_->widget.get(), nullptr);
        background_->loadLayout(
            scene_->read(plainQuad("red", "<Size><W>32</W><H>32</H></Size>", "<R>1</R><G>0</G><B>0</B>", false)));
    }

    void TearDown() override
    {
        background_.reset();
        scene_.reset();
        DrawTestFixture::TearDown();
    }

    std::unique_ptr<WidgetNode> loadPanel(bool mask, bool nested = false)
    {
        auto node = std::make_unique<WidgetNode>(scene_->widget.get(), nullptr);
        node->loadLayout(scene_->read(panelXml(mask, nested)));
        return node;
    }

    // One frame as the widget draws it: the background, the shadow pass,
    // then the draw pass.
    RgbaImage drawFrame(WidgetNode& node)
    {
        orlet::dw::OlDwApi::clear(0xFF404040u);
        // The section sets the viewport, the 2-D projection and the camera
        // values the perspective view is made from.
        scene_->manager->drawSection(0, nullptr);
        for (tvn::gui::GuiNode* root :
             {static_cast<tvn::gui::GuiNode*>(background_.get()), static_cast<tvn::gui::GuiNode*>(&node)}) {
            root->updateRecursive(0.0f, true);
        }
        background_->drawRecursive();
        if (node.hasActiveShadow()) {
            node.drawShadowRecursive();
        }
        node.drawRecursive();
        orlet::dw::OlDwQueue::getInstance().flushExplicit();
        return readPixels();
    }

    std::unique_ptr<dravel::test::ComponentScene> scene_;
    std::unique_ptr<tvn::gui::ImageNode> background_;
};

std::array<int, 3> rgb(const RgbaImage& image, int x, int y)
{
    const std::uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2]};
}

TEST_F(WidgetView3d, DirectAndTargetGolden)
{
    const auto direct = loadPanel(false);
    const auto masked = loadPanel(true);
    ASSERT_FALSE(direct->usesRenderTarget());
    ASSERT_TRUE(masked->usesRenderTarget());
    ASSERT_TRUE(masked->getRenderTarget()) << "made at the manager's screen size";
    const RgbaImage directImage = drawFrame(*direct);
    const RgbaImage targetImage = drawFrame(*masked);
    EXPECT_FALSE(scene_->manager->isOffscreenTargetOn()) << "the target is unbound after the tree";

    // Alike: only the rasterisation of the panel's edges may differ.
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const auto a = rgb(directImage, x, y);
            const auto b = rgb(targetImage, x, y);
            for (int c = 0; c < 3; ++c) {
                if (std::abs(a[c] - b[c]) > 8) {
                    ++differing;
                    break;
                }
            }
        }
    }
    EXPECT_LE(differing, kWidth * kHeight / 20);

    const std::array<int, 3> red{255, 0, 0};
    for (const RgbaImage* image : {&directImage, &targetImage}) {
        // The background outside the turned panel and its shadow is untouched.
        EXPECT_EQ(rgb(*image, 1, 1), red);
        EXPECT_EQ(rgb(*image, 30, 1), red);
        EXPECT_EQ(rgb(*image, 1, 30), red);
        EXPECT_EQ(rgb(*image, 5, 16), red) << "left of the panel";
        // The panel itself.
        EXPECT_EQ(rgb(*image, 16, 16), (std::array<int, 3>{0, 0, 255}));
        // The shadow pokes out right of and below the panel, at half
        // strength, and not above it.
        for (const auto& at : {std::array<int, 2>{25, 20}, {16, 24}}) {
            const auto shadow = rgb(*image, at[0], at[1]);
            EXPECT_NEAR(shadow[0], 128, 8) << at[0] << ", " << at[1];
            EXPECT_EQ(shadow[1], 0);
            EXPECT_EQ(shadow[2], 0);
        }
        EXPECT_EQ(rgb(*image, 16, 6), red) << "above the panel";
    }
    const auto nested = loadPanel(true, true);
    ASSERT_TRUE(nested->usesRenderTarget());
    const RgbaImage nestedImage = drawFrame(*nested);
    EXPECT_TRUE(nestedImage.pixels == targetImage.pixels) << "a plain widget node inside changes nothing";
    EXPECT_TRUE(dravel::test::matchesGolden(directImage, "gui_widget_view3d_direct.ppm", 1));
    EXPECT_TRUE(dravel::test::matchesGolden(targetImage, "gui_widget_view3d_target.ppm", 1));
}

TEST_F(WidgetView3d, RefreshRemakesTargetAndView)
{
    const auto masked = loadPanel(true);
    drawFrame(*masked);
    ASSERT_TRUE(masked->getPerspective()->viewBuilt);
    ASSERT_EQ(masked->getRenderTarget()->getWidth(), kWidth);
    // A later screen size: the refresh must make the target at it.
    scene_->manager->setScreenSize(16, 16, 0, 0);
    masked->refreshRecursive(false);
    EXPECT_FALSE(masked->getPerspective()->viewBuilt);
    drawFrame(*masked);
    EXPECT_TRUE(masked->getPerspective()->viewBuilt);
    ASSERT_TRUE(masked->getRenderTarget());
    EXPECT_EQ(masked->getRenderTarget()->getWidth(), 16);
}

} // namespace
