// The image node drawn through the real draw layer with decoded fixture
// pictures: each source and mode in its own 32 x 32 frame, the frames laid
// side by side and compared with a golden; and a widget's worth of image
// nodes drawn as one batch without taking memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PeakAllocationProbe.h"
#include "DrawTestFixture.h"
#include "Fixtures.h"
#include "ImageCompare.h"
#include "ImageDrawFixture.h"
#include "ImageNodeTestSupport.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlMemory.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiSystem.h"
#include "../../../tvngui/src/texture/GuiTextureManager.h"
#include "tvn/gui/ImageAsset.h"
#include "../../../tvngui/src/node/ImageNode.h"

// A named namespace: names here stay apart from those of the other tests
// built in the same unit.
namespace image_node_draw_test {

using dravel::test::RgbaImage;
using dravel::test::image_node::asset;
using dravel::test::image_node::chip;
using dravel::test::image_node::Layout;
using tvn::gui::ImageNode;

constexpr std::uint32_t kBackground = 0xFF404040u;
// Panels of the composite, four a row.
constexpr int kPanelsPerRow = 4;

class ImageNodeDraw : public dravel::test::image_node::ImageDrawFixture {
protected:
    void SetUp() override
    {
        DrawTestFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // image_node.png: four 16 x 16 quadrants (red, green / blue, yellow);
        // image_wide.png: 20 x 10.
        loadWidget(asset("quad", "image_node.png", chip(0, 0, 32, 32)) + asset("wide", "image_wide.png"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(widget_->findImageAsset(orlet::OlQID("quad"))->hasTexture());
    }

    void TearDown() override
    {
        nodes_.clear();
        ImageDrawFixture::TearDown();
    }

    ImageNode* addNode(const std::string& properties)
    {
        nodes_.push_back(std::make_unique<ImageNode>(widget_.get(), nullptr));
        ImageNode* node = nodes_.back().get();
        node->loadLayout(Layout("<ImageNode><Name>n</Name>" + properties + "</ImageNode>").root());
        return node;
    }

    // The node alone on the background, as the framebuffer shows it.
    RgbaImage drawAlone(ImageNode& node)
    {
        orlet::dw::OlDwApi::clear(kBackground);
        node.updateRecursive(0.0f, false);
        node.drawRecursive();
        orlet::dw::OlDwQueue::getInstance().flushExplicit();
        return readPixels();
    }

    static void place(RgbaImage& composite, const RgbaImage& panel, int index)
    {
        const int left = (index % kPanelsPerRow) * kWidth;
        const int top = (index / kPanelsPerRow) * kHeight;
        for (int y = 0; y < kHeight; ++y) {
            const std::uint8_t* row = panel.at(0, y);
            std::copy(row, row + kWidth * 4, composite.pixels.begin() + ((top + y) * composite.width + left) * 4);
        }
    }

    std::vector<std::unique_ptr<ImageNode>> nodes_;
};

TEST_F(ImageNodeDraw, SourcesGolden)
{
    const std::string full = "<Size><W>32</W><H>32</H></Size>";
    const std::string quad = "<ImageAssetLabel>quad</ImageAssetLabel>";
    ImageNode* radial = addNode(full + quad);
    radial->setRadial(true);
    radial->setRadialRatio(0.25f);
    ImageNode* saturated = addNode(full + quad);
    saturated->setSaturation(true, 0.0f);
    const std::vector<ImageNode*> panels = {
        addNode(full + quad),
        addNode(full + quad + "<FlipH>true</FlipH>"),
        addNode("<Size><W>24</W><H>32</H></Size>" + quad + "<ShearRange>8</ShearRange>"),
        addNode("<Position><X>4</X><Y>4</Y></Position><Size><W>24</W><H>24</H></Size>"
                "<ImageAssetLabel>none</ImageAssetLabel><NoTexture>true</NoTexture>"),
        radial,
        addNode(full + "<ImageAssetLabel>wide</ImageAssetLabel><ImageAspect>true</ImageAspect>"),
        saturated,
        addNode(full + "<BlendMode>ADD</BlendMode>" + quad),
    };
    // The plain quad takes the draw colour.
    float* colour = orlet::dw::OlDwApi::getDrawEnv()->color;
    const std::array<float, 4> white = {colour[0], colour[1], colour[2], colour[3]};
    RgbaImage composite{kWidth * kPanelsPerRow, kHeight * 2, {}};
    composite.pixels.resize(static_cast<std::size_t>(composite.width) * composite.height * 4);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const bool plain = panels[i]->isNoTexture();
        if (plain) {
            colour[0] = 1.0f;
            colour[1] = 0.5f;
            colour[2] = 0.0f;
        }
        place(composite, drawAlone(*panels[i]), static_cast<int>(i));
        std::copy(white.begin(), white.end(), colour);
    }

    // A few pixels spelled out: the golden holds the rest.
    const auto rgb = [&](int x, int y) {
        const std::uint8_t* p = composite.at(x, y);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(rgb(4, 4), (std::array<int, 3>{255, 0, 0})) << "chip: red top left";
    EXPECT_EQ(rgb(32 + 4, 4), (std::array<int, 3>{0, 255, 0})) << "FlipH: green top left";
    EXPECT_EQ(rgb(64 + 2, 1), (std::array<int, 3>{0x40, 0x40, 0x40})) << "shear: the top edge starts at 8";
    EXPECT_EQ(rgb(64 + 2, 30), (std::array<int, 3>{0, 0, 255})) << "shear: the bottom edge stays";
    EXPECT_EQ(rgb(96 + 16, 16), (std::array<int, 3>{255, 127, 0})) << "NoTexture: the draw colour";
    EXPECT_EQ(rgb(96 + 2, 2), (std::array<int, 3>{0x40, 0x40, 0x40}));
    // The wipe runs between the axis points: a quarter is the triangle from
    // 12 o'clock over the centre to 3 o'clock.
    EXPECT_EQ(rgb(20, 32 + 12), (std::array<int, 3>{0, 255, 0})) << "radial: the quarter after 12 o'clock";
    EXPECT_EQ(rgb(8, 32 + 8), (std::array<int, 3>{0x40, 0x40, 0x40}));
    EXPECT_EQ(rgb(8, 32 + 24), (std::array<int, 3>{0x40, 0x40, 0x40}));
    EXPECT_EQ(rgb(32 + 16, 32 + 4), (std::array<int, 3>{0x40, 0x40, 0x40})) << "aspect: nothing above y 8";
    EXPECT_EQ(rgb(32 + 16, 32 + 12), (std::array<int, 3>{255, 0, 255})) << "aspect: 32 x 16 from y 8";
    EXPECT_EQ(rgb(32 + 16, 32 + 27), (std::array<int, 3>{0x40, 0x40, 0x40}));
    const std::array<int, 3> grey = rgb(64 + 4, 32 + 4);
    EXPECT_EQ(grey[0], grey[1]) << "saturation 0: grey";
    EXPECT_EQ(grey[1], grey[2]);
    EXPECT_EQ(rgb(96 + 4, 32 + 4), (std::array<int, 3>{255, 0x40, 0x40})) << "ADD: red on the background";
    EXPECT_TRUE(dravel::test::matchesGolden(composite, "gui_image_node_sources.ppm", 1));
}

TEST_F(ImageNodeDraw, OneFlushFor500Nodes)
{
    constexpr int kNodes = 500;
    // A widget's tree: one root over 500 image nodes of one texture.
    auto root = std::make_unique<tvn::gui::GuiNode>(widget_.get(), nullptr);
    for (int i = 0; i < kNodes; ++i) {
        auto* node = new ImageNode(widget_.get(), root.get());
        node->setImageAssetLabel(orlet::OlQID("quad"));
        node->setPosition(static_cast<float>(i % 25), static_cast<float>(i / 25));
        node->setSize(4.0f, 4.0f);
        root->appendChild(node, false);
    }
    orlet::dw::OlDwQueue& queue = orlet::dw::OlDwQueue::getInstance();
    int queued = 0;
    const auto frame = [&] {
        root->updateRecursive(0.0f, false);
        root->drawRecursive();
        queued = queue.getVertexCount();
        queue.flushExplicit();
    };
    frame(); // warm-up

    // Any block the frame takes, even one it gives back, shows.
    const dravel::test::PeakAllocationProbe allocations;
    ASSERT_TRUE(allocations.isAtPeak());
    const int flushesBefore = queue.getFlushCount();

    frame();

    EXPECT_EQ(queue.getFlushCount() - flushesBefore, 1) << "the frame's own flush only";
    EXPECT_EQ(allocations.peakGrowth(), 0);
    // Every node was drawn: 500 strips of four, joined by two vertices each.
    EXPECT_EQ(queued, kNodes * 6 - 2);
    root.reset();
}

} // namespace image_node_draw_test
