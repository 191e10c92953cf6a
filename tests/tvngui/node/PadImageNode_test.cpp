// The pad image node: the pad button definition picks a cell of the
// manager's pad chip sheet, arrows and d-pad marks go on fixed places around
// it. The sheet is the fixture picture whose 55 chips differ in colour; the
// draws are recorded and each quad is matched to the chip it samples.

// GLEW goes ahead of any other GL header.
#include "GlTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../GuiDrawRecorder.h"
#include "Fixtures.h"
#include "ImageNodeTestSupport.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/ImageAsset.h"
#include "../../../tvngui/src/node/PadImageNode.h"

namespace pad_image_node_test {

using dravel::test::image_node::Layout;
using tvn::gui::GuiRectF;
using Node = tvn::gui::PadImageNode;

constexpr float kSheetWidth = 704.0f;
constexpr float kSheetHeight = 616.0f;

std::unique_ptr<Node> loadPad(const dravel::test::widget::TestWidget& widget, const std::string& properties)
{
    auto node = std::make_unique<Node>(widget.get(), nullptr);
    node->loadLayout(Layout("<PadImageNode><Name>pad</Name>" + properties + "</PadImageNode>").root());
    return node;
}

struct DrawnChip {
    std::int32_t chip;
    GuiRectF rect;
};

class PadImageNode : public dravel::test::GlTestFixture {
protected:
    void SetUp() override
    {
        GlTestFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        env_->color[0] = env_->color[1] = env_->color[2] = env_->color[3] = 1.0f;
        widget_ = dravel::test::node::makeScreenWidget();
        const std::string sheet = dravel::test::readFixture("gui/textures/pad_sheet.png");
        widget_.manager->setPadChipImage(sheet.data(), static_cast<std::int32_t>(sheet.size()), "pad.png");
        ASSERT_NE(widget_.manager->getPadChipSheet(), nullptr);
        ASSERT_TRUE(widget_.manager->getPadChipSheet()->hasTexture());
    }

    void TearDown() override
    {
        widget_.widget.reset();
        widget_.manager.reset();
        GlTestFixture::TearDown();
    }

    // The chip every queued quad samples, by its texture rectangle, and where
    // it went; -1 for a rectangle that is no chip.
    std::vector<DrawnChip> drawnChips(Node& node, bool shadowPass = false)
    {
        node.updateRecursive(0.0f, false);
        if (shadowPass) {
            node.drawShadowRecursive();
        } else {
            node.drawRecursive();
        }
        target_.batches.clear();
        queue_->flushExplicit();
        std::vector<DrawnChip> out;
        if (target_.batches.empty()) {
            return out;
        }
        const auto& v = target_.batches.back().vertices;
        // Quads are strips of four joined by two repeated vertices.
        for (std::size_t first = 0; first + 4 <= v.size(); first += 6) {
            const GuiRectF texels{v[first].u * kSheetWidth, v[first + 3].v * kSheetHeight, v[first + 3].u * kSheetWidth,
                                  v[first].v * kSheetHeight};
            out.push_back({chipAt(texels), {v[first + 1].x, v[first + 1].y, v[first + 2].x, v[first + 2].y}});
        }
        return out;
    }

    std::int32_t chipAt(const GuiRectF& texels) const
    {
        const tvn::gui::ImageAsset& sheet = *widget_.manager->getPadChipSheet();
        for (std::int32_t i = 0; i < sheet.getChipCount(); ++i) {
            const tvn::gui::ImageAssetChip* c = sheet.getChip(i);
            if (std::abs(texels.x0 - c->x) < 0.5f && std::abs(texels.y0 - c->y) < 0.5f &&
                std::abs(texels.x1 - (c->x + c->width)) < 0.5f && std::abs(texels.y1 - (c->y + c->height)) < 0.5f) {
                return i;
            }
        }
        return -1;
    }

    dravel::test::widget::TestWidget widget_;
    tvn::gui::test::RecordingTarget target_;
    std::unique_ptr<orlet::dw::OlDwQueue> queue_ = std::make_unique<orlet::dw::OlDwQueue>(target_);
    std::unique_ptr<orlet::dw::OlDrawEnv> env_ = std::make_unique<orlet::dw::OlDrawEnv>();
    tvn::gui::detail::ScopedGuiDrawTarget scope_{*queue_, *env_};
};

bool operator==(const DrawnChip& a, const DrawnChip& b)
{
    return a.chip == b.chip && a.rect.x0 == b.rect.x0 && a.rect.y0 == b.rect.y0 && a.rect.x1 == b.rect.x1 &&
           a.rect.y1 == b.rect.y1;
}

void PrintTo(const DrawnChip& d, std::ostream* os)
{
    *os << "chip " << d.chip << " on (" << d.rect.x0 << ", " << d.rect.y0 << ", " << d.rect.x1 << ", " << d.rect.y1
        << ")";
}

TEST_F(PadImageNode, ArrowChips)
{
    // The node sits at (10, 10); the arrow places are in its own units and
    // do not follow its size.
    const GuiRectF whole{10.0f, 10.0f, 52.0f, 48.0f};
    const struct {
        const char* properties;
        std::vector<DrawnChip> expected;
    } cases[] = {
        {"<Define>18</Define><Arrow>Left Right</Arrow>",
         {{9, whole}, {19, {12.0f, 23.0f, 20.0f, 35.0f}}, {18, {42.0f, 23.0f, 50.0f, 35.0f}}}},
        {"<Define>17</Define><Arrow>Top Bottom</Arrow>",
         {{8, whole}, {16, {25.0f, 8.0f, 37.0f, 16.0f}}, {17, {25.0f, 41.0f, 37.0f, 49.0f}}}},
        {"<Define>18</Define><Arrow>None</Arrow>", {{9, whole}}},
        // The d-pad definitions add their direction mark.
        {"<Define>2</Define>", {{13, whole}, {15, {36.0f, 29.0f, 49.0f, 37.0f}}}},
        {"<Define>7</Define>", {{0, whole}}},
        {"<Define>56</Define>", {{0, whole}}},
    };
    for (const auto& c : cases) {
        auto node = loadPad(widget_, "<Position><X>10</X><Y>10</Y></Position><Size><W>42</W><H>38</H></Size>" +
                                         std::string(c.properties));
        EXPECT_EQ(node->getSheet(), widget_.manager->getPadChipSheet());
        EXPECT_EQ(drawnChips(*node), c.expected) << c.properties;
    }

    // The shadow shows the main chip only.
    auto arrows = loadPad(widget_,
                          "<Position><X>10</X><Y>10</Y></Position><Size><W>42</W><H>38</H></Size>"
                          "<Define>18</Define><Arrow>Left Right</Arrow>");
    EXPECT_EQ(drawnChips(*arrows, true), (std::vector<DrawnChip>{{9, whole}}));
}

TEST(PadImageNodeLayout, DefineToChip)
{
    const struct {
        std::int32_t define;
        std::int16_t chip;
    } cases[] = {
        {0, 0},   {1, 13},  {4, 13},  {45, 13}, {5, 1},   {6, 3},   {7, 0},   {8, 2},   {13, 8},  {17, 8},
        {14, 9},  {18, 9},  {16, 12}, {19, 11}, {20, 20}, {23, 23}, {24, 25}, {25, 24}, {26, 26}, {27, 28},
        {28, 29}, {29, 27}, {30, 30}, {44, 44}, {46, 45}, {55, 54}, {56, 0},  {-1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Node::chipOfDefine(c.define), c.chip) << c.define;
    }
}

TEST(PadImageNodeLayout, ArrowWordsByTheirFirstLetter)
{
    const dravel::test::widget::TestWidget widget = dravel::test::node::makeScreenWidget();
    const struct {
        const char* properties;
        std::uint8_t arrow;
    } cases[] = {
        {"<Define>17</Define><Arrow>Top Bottom Left Right</Arrow>", 15},
        {"<Define>18</Define><Arrow>Top None Left</Arrow>", 1}, // other letters end the list
        {"<Define>18</Define><Arrow>L</Arrow>", 4},             // a cut word reads no further
        {"<Define>18</Define><Arrow>Ri</Arrow>", 8},
        {"<Define>18</Define><Arrow></Arrow>", 0},
        {"<Define>5</Define><Arrow>Left</Arrow>", 0},  // not a direction with arrows
        {"<Arrow>Left</Arrow><Define>18</Define>", 0}, // Define must come first
        {"<Define>18</Define><ShearRange>3</ShearRange><Arrow>Right</Arrow>", 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loadPad(widget, c.properties)->getArrow(), c.arrow) << c.properties;
    }
}

TEST(PadImageNodeLayout, CopyTakesTheDefinitionAndArrows)
{
    const dravel::test::widget::TestWidget widget = dravel::test::node::makeScreenWidget();
    auto source = loadPad(widget, "<Define>18</Define><Arrow>Left</Arrow>");
    source->setSaturation(true, 0.5f);
    std::unique_ptr<tvn::gui::GuiNode> copy(source->clone(nullptr));
    Node* pad = copy->asPadImageNode();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->getDefine(), 18);
    EXPECT_EQ(pad->getChip(), 9);
    EXPECT_EQ(pad->getArrow(), Node::kArrowLeft);
    EXPECT_EQ(copy->getKind(), tvn::gui::kKindNumberPadImage);
}

} // namespace pad_image_node_test
