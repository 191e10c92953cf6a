// The debug view of the node base drawn through the real draw layer: each
// node's rectangle in its kind's colour, a Bound area in white.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "DrawTestFixture.h"
#include "ImageCompare.h"
#include "NodePassesTestSupport.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "tvn/gui/GuiManager.h"

namespace {

using dravel::test::node::ProbeNode;

// Each test gets its own widget, manager and set of root nodes, drawn into the fixture's target.
// The roots have no parent, so drawAll walks them one by one instead of starting from a single
// tree.
class NodeDebugDraw : public orlet::dw::DrawTestFixture {
protected:
    void SetUp() override
    {
        DrawTestFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the draw calls below would run on a failed setup.
        if (HasFatalFailure()) {
            return;
        }
        setPixelTransform();
        orlet::dw::OlDwApi::clear(0xFF404040u); // grey: what no node covers
        widget_ = dravel::test::node::makeScreenWidget();
        widget_.manager->setScreenSize(kWidth, kHeight, 0, 0);
    }

    void TearDown() override
    {
        // The nodes were built on the widget's pointer, so they go first, then the widget, then
        // its manager; the base tears down the draw layer last.
        nodes_.clear();
        widget_.widget.reset();
        widget_.manager.reset();
        DrawTestFixture::TearDown();
    }

    // The vector owns the node; the returned pointer stays valid as the vector grows, because only
    // the unique_ptr moves.
    ProbeNode* addRoot(std::int32_t kind, float x)
    {
        nodes_.push_back(std::make_unique<ProbeNode>(widget_.get(), nullptr, kind));
        ProbeNode* node = nodes_.back().get();
        node->setPosition(x, 8.0f);
        node->setSize(5.0f, 16.0f);
        return node;
    }

    void drawAll()
    {
        // The update must come before the draw, since it works out the matrix and screen quad that
        // the draw uses.
        for (const auto& node : nodes_) {
            node->updateRecursive(0.0f, false);
            node->drawRecursive();
        }
        orlet::dw::OlDwQueue::getInstance().flushExplicit();
    }

    dravel::test::widget::TestWidget widget_;
    std::vector<std::unique_ptr<ProbeNode>> nodes_;
};

TEST_F(NodeDebugDraw, KindColours)
{
    widget_.manager->setDebugDrawEnabled(true);
    const std::array<std::int32_t, 6> kinds = {2, 3, 4, 7, 10, 11};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Node i covers x from 1 + 5i to 6 + 5i, so the six stand side by side from 1 to 31.
        addRoot(kinds[i], 1.0f + 5.0f * static_cast<float>(i));
    }
    // A Bound of 3 × 4 pixels inside the last node, read as layouts give it.
    dravel::test::ScopedMemoryFiles files;
    // The last node starts at (26, 8), so this area covers x 27 to 30 and y 12 to 16. The probe at
    // (28, 14) falls inside it, while the kind colour is read below it at (28, 20).
    files.access.files["/bound.gut"] =
        "<Node><Name>last</Name><Bound><L>1</L><T>4</T><R>4</R><B>8</B></Bound><Children/></Node>";
    tvn::gui::GutDocument document;
    ASSERT_EQ(document.load("/bound.gut", true), 0);
    ASSERT_NE(nodes_.back()->loadLayout(*document.getFirstEntry()), nullptr);
    drawAll();

    const dravel::test::RgbaImage image = readPixels();
    const std::array<std::array<int, 3>, 6> colours = {{
        {0x00, 0x00, 0x00},
        {0xFF, 0x00, 0xFF},
        {0xFF, 0x00, 0x00},
        {0x00, 0xFF, 0xFF},
        {0xD2, 0x69, 0x12},
        {0x1E, 0x90, 0xFF},
    }};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::uint8_t* p = image.at(3 + 5 * static_cast<int>(i), 20);
        EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), colours[i]) << "kind " << kinds[i];
    }
    const std::uint8_t* bound = image.at(28, 14);
    EXPECT_EQ((std::array<int, 3>{bound[0], bound[1], bound[2]}), (std::array<int, 3>{255, 255, 255}));
    EXPECT_TRUE(dravel::test::matchesGolden(image, "gui_node_debug_kinds.ppm", 0));
}

TEST_F(NodeDebugDraw, NothingWithoutTheSwitch)
{
    // Kind 4 shows red in the test above, so grey at (6, 16), inside this node, can only come from
    // the switch being off.
    addRoot(4, 4.0f);
    drawAll();
    const dravel::test::RgbaImage image = readPixels();
    const std::uint8_t* p = image.at(6, 16);
    EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{0x40, 0x40, 0x40}));
}

} // namespace
