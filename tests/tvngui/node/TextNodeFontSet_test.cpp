// Composition font sets applied to a text node (the "FontDefine" property):
// every field of a set that gives them all, the rows that apply nothing
// without their size or alpha, and the set's index as the node's group.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../GutTestFiles.h"
#include "../manager/GuiManagerTestSeam.h"
#include "Fixtures.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiWidget.h"
#include "../../../tvngui/src/node/TextNode.h"

namespace text_node_font_set_test {

using tvn::gui::TextNode;

// A widget whose manager has read gui/text/CompositionFont.cfg from an
// in-memory root.
struct FontSetScene {
    dravel::test::ScopedMemoryFiles files;
    dravel::test::ManagerPtr manager = dravel::test::makeInitializedManager();
    dravel::test::WidgetRef widget{new tvn::gui::GuiWidget(orlet::OlQID("layer"), "layer")};

    FontSetScene()
    {
        files.access.files["/gui/font/CompositionFont.cfg"] = dravel::test::readFixture("gui/text/CompositionFont.cfg");
        manager->setRootPath("/gui", "");
        manager->loadCompositionFonts("/gui");
        widget->setManager(manager.get());
    }
};

TEST(TextNodeFontSet, EveryFieldInRowOrder)
{
    FontSetScene scene;
    TextNode node(scene.widget.get());
    node.applyFontSet("Every");
    EXPECT_EQ(node.getFontSetIndex(), 1);
    EXPECT_STREQ(node.getFontName().c_str(), "mirel");
    EXPECT_STREQ(node.getSubFontName().c_str(), "Common");
    EXPECT_EQ(node.getFontSize(), 28);
    EXPECT_EQ(node.getBaseFontSize(), 28);
    EXPECT_TRUE(node.isBold() && node.isItalic() && node.isGradation());
    EXPECT_EQ(node.getColorBytes(), (TextNode::Rgb{10, 20, 30}));
    const tvn::gui::TextEffects* effects = node.getEffects();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->outlineSize, 3);
    EXPECT_EQ(effects->outlineColor, (TextNode::Rgb{1, 2, 3}));
    EXPECT_EQ(effects->outlineExSize, 4);
    EXPECT_EQ(effects->outlineExColor, (TextNode::Rgb{4, 5, 6}));
    EXPECT_EQ(effects->outlineEx2Size, 5);
    EXPECT_EQ(effects->outlineEx2Color, (TextNode::Rgb{7, 8, 9}));
    EXPECT_FLOAT_EQ(effects->shadowAlpha, 0.5f);
    EXPECT_EQ(effects->shadowDistance, 6);
    // The angle row follows the distance row: the offsets use the new 6.
    EXPECT_NEAR(effects->shadowOffsetX, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(effects->shadowOffsetY, 6.0f);
    EXPECT_EQ(effects->shadowColor, (TextNode::Rgb{11, 12, 13}));
    EXPECT_EQ(effects->blurSize, 2);
    EXPECT_FLOAT_EQ(effects->blurAlpha, 0.25f);
    EXPECT_EQ(effects->blurColor, (TextNode::Rgb{14, 15, 16}));
    EXPECT_TRUE(node.isGradationActive());
    EXPECT_EQ(effects->underColor, (TextNode::Rgb{17, 18, 19}));
    EXPECT_EQ(effects->gradationDir, 1);

    // The set's index is the node's group: the tree finds the node by it.
    tvn::gui::GuiNode root(scene.widget.get());
    auto* child = new TextNode(scene.widget.get(), &root);
    root.appendChild(child, false);
    child->applyFontSet("Every");
    std::vector<tvn::gui::IGuiTextNode*> found;
    root.collectTextNodesByCode(found, 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front(), static_cast<tvn::gui::IGuiTextNode*>(child));
    found.clear();
    root.collectTextNodesByCode(found, 2);
    EXPECT_TRUE(found.empty());
}

TEST(TextNodeFontSet, RowsWithoutTheirSizeOrAlphaApplyNothing)
{
    FontSetScene scene;
    TextNode node(scene.widget.get());
    node.applyFontSet("Ignored");
    EXPECT_EQ(node.getFontSetIndex(), 2);
    EXPECT_EQ(node.getFontSize(), 100) << "a size of 0 is not taken";
    EXPECT_EQ(node.getColorBytes(), (TextNode::Rgb{40, 50, 60}));
    EXPECT_TRUE(node.isGradation());
    EXPECT_FALSE(node.isGradationActive()) << "a gradation colour equal to the text colour ends the gradation";
    EXPECT_EQ(node.getEffects(), nullptr) << "no row made the effect record";

    node.applyFontSet("Nowhere");
    EXPECT_EQ(node.getFontSetIndex(), 2) << "an unknown name changes nothing";
}

} // namespace text_node_font_set_test
