// The text node's requests and measuring against a real font: the pixel
// size small texts render at, no second request for the same text and
// size, shrink-to-fit down to 4, colour-tagged texts kept whole, and the
// measuring that line breaking and message text rely on.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TextNodeScene.h"
#include "tvn/gui/GuiFontCreator.h"
#include "../../../tvngui/src/font/GuiFontManager.h"
#include "../../../tvngui/src/text/GuiFontSprite.h"
#include "tvn/gui/GuiManager.h"
#include "../../../tvngui/src/text/TextNode.h"

namespace dravel::test {
namespace text_node_render_test {

using tvn::gui::TextNode;

std::array<float, 2> imageSize(TextNode& node)
{
    std::array<float, 2> size{0.0f, 0.0f};
    if (node.getTextImage()) {
        node.getTextImage()->getSize(size[0], size[1], false);
    }
    return size;
}

TEST(TextNode, SameTextNoRequest)
{
    TextScene scene;
    std::unique_ptr<TextNode> text = scene.node(400, 50, "<FontSize>24</FontSize>");
    ASSERT_TRUE(text);
    text->setText("Hello");
    const tvn::gui::GuiFontSprite* first = text->getTextImage().get();
    ASSERT_NE(first, nullptr);
    const tvn::gui::GuiFontCreator& creator = *scene.manager->getFontManager()->getCreator();
    const std::uint64_t requests = creator.getRequestCount();
    text->setText("Hello");
    EXPECT_EQ(text->getTextImage().get(), first) << "same text, same pixel size: no new image";
    EXPECT_EQ(creator.getRequestCount(), requests) << "and no request, not even a measuring one";

    text->setFontSize(30);
    text->setText("Hello");
    EXPECT_NE(text->getTextImage().get(), first) << "a new size renders again";
    EXPECT_EQ(text->getRenderedPixelSize(), 30);
}

// A wrap or outline change renders the same text again.
TEST(TextNode, RebuildRendersAgain)
{
    TextScene scene;
    std::unique_ptr<TextNode> text = scene.node(400, 50, "<FontSize>24</FontSize><OutlineSize>1</OutlineSize>");
    ASSERT_TRUE(text);
    text->setText("Hello");
    const tvn::gui::GuiFontCreator& creator = *scene.manager->getFontManager()->getCreator();
    std::uint64_t requests = creator.getRequestCount();
    text->setWrap(!text->isWrap());
    EXPECT_GT(creator.getRequestCount(), requests) << "wrap";
    requests = creator.getRequestCount();
    text->setOutlineSize(3);
    EXPECT_GT(creator.getRequestCount(), requests) << "outline";
    EXPECT_EQ(text->getRenderedPixelSize(), 24);
}

// Pixel sizes of 256 and more are compared whole: 300 and 44 share their
// low byte, and the second must still render.
TEST(TextNode, PixelSizesPastOneByteRenderAgain)
{
    TextScene scene;
    std::unique_ptr<TextNode> text =
        scene.node(400, 400, "<FontSize>150</FontSize><DrawResolutionScale>2</DrawResolutionScale>");
    ASSERT_TRUE(text);
    text->setText("a");
    EXPECT_EQ(text->getRenderedPixelSize(), 300);
    const tvn::gui::GuiFontSprite* large = text->getTextImage().get();
    text->setFontSize(22);
    text->setText("a");
    EXPECT_EQ(text->getRenderedPixelSize(), 44);
    EXPECT_NE(text->getTextImage().get(), large);
    EXPECT_LT(imageSize(*text)[1], 100.0f);
}

TEST(TextNode, Size18RendersAt27)
{
    TextScene scene;
    std::unique_ptr<TextNode> small = scene.node(400, 60, "<FontSize>18</FontSize>");
    std::unique_ptr<TextNode> plain = scene.node(400, 60, "<FontSize>19</FontSize>");
    ASSERT_TRUE(small && plain);
    small->setText("Hello");
    plain->setText("Hello");
    EXPECT_EQ(small->getRenderedPixelSize(), 27);
    EXPECT_EQ(plain->getRenderedPixelSize(), 19);

    // A fixed-resolution node asked for 27 renders the same image, and the
    // 18 one measures at 1/1.5 of it.
    scene.manager->setFixedResolution(true);
    std::unique_ptr<TextNode> fixed = scene.node(400, 60, "<FontSize>27</FontSize>");
    fixed->setText("Hello");
    EXPECT_EQ(fixed->getRenderedPixelSize(), 27);
    EXPECT_EQ(imageSize(*fixed), imageSize(*small));
    float fixedW = 0.0f, fixedH = 0.0f, smallW = 0.0f, smallH = 0.0f;
    fixed->measureText("Hello", fixedW, fixedH, false);
    scene.manager->setFixedResolution(false);
    small->measureText("Hello", smallW, smallH, false);
    EXPECT_GT(smallW, 0.0f);
    EXPECT_FLOAT_EQ(smallW * 1.5f, fixedW);
    EXPECT_FLOAT_EQ(smallH * 1.5f, fixedH);
}

// A text that never fits shrinks to size 4 (rendered at 6): the image is
// that of a node of size 4; a size of 5 goes straight to 4.
TEST(TextNode, AutoAdjustStopsAtFour)
{
    TextScene scene;
    const std::string text = "A text far too wide for its box";
    std::unique_ptr<TextNode> reference = scene.node(2, 40, "<FontSize>4</FontSize>");
    std::unique_ptr<TextNode> six = scene.node(2, 40, "<FontSize>6</FontSize>");
    ASSERT_TRUE(reference && six);
    reference->setText(text);
    six->setText(text);
    ASSERT_NE(imageSize(*reference), imageSize(*six)) << "sizes 4 and 6 must differ for the check to mean anything";

    for (const char* start : {"30", "5"}) {
        std::unique_ptr<TextNode> adjusted =
            scene.node(2, 40, std::string("<FontSize>") + start + "</FontSize><IsAutoAdjust>true</IsAutoAdjust>");
        ASSERT_TRUE(adjusted);
        adjusted->setText(text);
        EXPECT_EQ(imageSize(*adjusted), imageSize(*reference)) << "from size " << start;
    }
}

TEST(TextNode, ColourTagNeverShortened)
{
    TextScene scene;
    const std::string words = "a long line of words that cannot fit";
    std::unique_ptr<TextNode> whole = scene.node(1000, 40, "<FontSize>20</FontSize>");
    std::unique_ptr<TextNode> plain = scene.node(80, 40, "<FontSize>20</FontSize><IsEllipsis>true</IsEllipsis>");
    std::unique_ptr<TextNode> coloured = scene.node(80, 40, "<FontSize>20</FontSize><IsEllipsis>true</IsEllipsis>");
    ASSERT_TRUE(whole && plain && coloured);
    whole->setText(words);
    plain->setText(words);
    coloured->setText("<font color=\"#FF0000\">" + words + "</font>");
    EXPECT_LT(imageSize(*plain)[0], imageSize(*whole)[0]) << "a plain text is shortened";
    EXPECT_EQ(imageSize(*coloured)[0], imageSize(*whole)[0]) << "a colour-tagged one is not";
}

// Measuring renders through the font: longer texts measure wider, the
// rules shrink a text to its box where the plain measure does not, and a
// node without a font manager measures 0.
TEST(TextNode, MeasuringWithAndWithoutRules)
{
    TextScene scene;
    std::unique_ptr<TextNode> text = scene.node(60, 40, "<FontSize>20</FontSize><IsAutoAdjust>true</IsAutoAdjust>");
    ASSERT_TRUE(text);
    float shortW = 0, shortH = 0, longW = 0, longH = 0, ruledW = 0, ruledH = 0;
    text->measureText("ab", shortW, shortH, false);
    text->measureText("ab ab ab", longW, longH, false);
    EXPECT_GT(shortW, 0.0f);
    EXPECT_GT(longW, 60.0f);
    text->measureTextWithRules("ab ab ab", ruledW, ruledH, false);
    EXPECT_GT(ruledW, 0.0f);
    EXPECT_LE(ruledW, 60.0f) << "shrunk to the 60-wide box";

    TextNode loose;
    float w = 1, h = 1;
    loose.measureTextWithRules("ab", w, h, false);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);
}

// The overflow check records a too-wide text; checkOverflow clears it for
// an empty text.
TEST(TextNode, OverflowFlags)
{
    TextScene scene;
    scene.manager->setOverflowCheck(true);
    std::unique_ptr<TextNode> text = scene.node(30, 100, "<FontSize>20</FontSize>");
    ASSERT_TRUE(text);
    text->setText("far too wide");
    EXPECT_TRUE(text->isOverflowWidth());
    EXPECT_FALSE(text->isOverflowHeight());
    text->setText("");
    text->checkOverflow();
    EXPECT_FALSE(text->isOverflowWidth());
}

// The report of an overflowing node: the depth, the path from the root
// indented one blank a level, the text and the root's widget; nothing when
// the text fits or the root is hidden.
TEST(TextNode, OverflowReportLines)
{
    TextScene scene;
    tvn::gui::GuiNode root(scene.widget.get());
    root.setName(orlet::OlQID("root"));
    auto* panel = new tvn::gui::GuiNode(scene.widget.get(), &root);
    panel->setName(orlet::OlQID("panel"));
    root.appendChild(panel, false);
    auto* text = new TextNode(scene.widget.get(), panel);
    panel->appendChild(text, false);
    text->loadLayout(
        scene.read("<TextNode><Name>t</Name><Size><W>30</W><H>100</H></Size><Children></Children>"
                   "<FontName>sans</FontName><FontSize>20</FontSize></TextNode>"));
    text->setSynchronous(true);
    text->setText("far too wide");

    std::vector<std::string> lines;
    text->collectOverflowReport(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"3", "root", " panel", "  t", "far too wide", "layer"}));

    lines.clear();
    root.hide(true);
    text->collectOverflowReport(lines);
    EXPECT_TRUE(lines.empty()) << "a hidden root reports nothing";
    root.show(true);
    text->setText("a");
    text->collectOverflowReport(lines);
    EXPECT_TRUE(lines.empty()) << "a fitting text reports nothing";
}

} // namespace text_node_render_test
} // namespace dravel::test
