// The text node's layout properties, font sets, copies and the interface
// rules that need no font: what a layout element sets, what depends on
// earlier elements, and what the setters leave alone.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ImageNodeTestSupport.h"
#include "CapturingSink.h"
#include "Fixtures.h"
#include "tvn/gui/GuiCompositionSet.h"
#include "tvn/gui/GuiManager.h"
#include "../../../tvngui/src/node/TextNode.h"
#include "../../../tvngui/src/node/TextNodeData.h"

namespace text_node_props_test {

using dravel::test::image_node::loadLayoutNode;
using tvn::gui::TextNode;

// Checks which fields a text node takes from layout elements, in what order they must come, and
// how its setters, clone and rebuild hooks behave when no font is loaded. The fixture wraps a
// test's own elements in a text node element, has the node built against one shared widget, and
// the tests read the result back through getters. Two dependencies recur: text rows count only
// from FontName on, and shadow rows need the effect record that the alpha row makes. Tests that
// depend on manager state set it on the widget's manager before the step that reads it.
class TextNodeProps : public ::testing::Test {
protected:
    // A text node read from a layout element whose base properties end at
    // "Children"; `own` follows them.
    std::unique_ptr<TextNode> load(const std::string& own, const std::string& beforeChildren = "")
    {
        // The own elements keep the order in which the test wrote them. The tests of dependent
        // rows rely on that, so nothing here may sort or merge them.
        return loadLayoutNode<TextNode>("<TextNode><Name>label</Name><Size><W>200</W><H>40</H></Size>" +
                                            beforeChildren + "<Children/>" + own + "</TextNode>",
                                        widget_.get());
    }

    // Takes the whole element from the fixture, without the wrapper that load adds. Callers assert
    // that the result is not null before they use it.
    std::unique_ptr<TextNode> loadFixture(const char* name)
    {
        return loadLayoutNode<TextNode>(dravel::test::readFixture(name), widget_.get());
    }

    // Nodes are built with a pointer to this widget. They are locals of the test body, so they are
    // gone before this member is destroyed.
    dravel::test::widget::TestWidget widget_ = dravel::test::node::makeScreenWidget();
};

TEST_F(TextNodeProps, KeysInTableOrder)
{
    const auto entries = tvn::gui::TextNodeData::entries();
    // An assert rather than an expect: the indexed reads of rows 6 and 12 below are in range only
    // if the table has its full length.
    ASSERT_EQ(entries.size(), 39u);
    EXPECT_STREQ(entries.front().name, "FontName");
    // The key is computed from the name's characters, so any change to a name's spelling changes
    // the key that a layout element is matched by.
    EXPECT_EQ(tvn::gui::gutKey(entries.front().name), 0x16D70E0Eu);
    EXPECT_STREQ(entries[6].name, "FixedPich");
    EXPECT_STREQ(entries[12].name, "Wapping");
    EXPECT_STREQ(entries.back().name, "DrawResolutionScale");
    EXPECT_EQ(tvn::gui::TextNodeData().size(), 39u) << "no two names share a key";
}

// Both rows carry the same name but set different font sizes, so the size left on the node tells
// which row ran.
TEST(TextNodeData, DuplicateKeyKeepsTheFirst)
{
    using Table = tvn::gui::NodePropertyTable<TextNode>;
    static constexpr Table::Entry kEntries[] = {
        {"FontName",
         [](TextNode& node, const tvn::gui::GutElement&) {
             node.setFontSize(1);
             return true;
         }},
        {"FontName",
         [](TextNode& node, const tvn::gui::GutElement&) {
             node.setFontSize(2);
             return true;
         }},
    };
    // The sink has to exist before the table, because the duplicate is reported while the table is
    // being constructed.
    dravel::test::CapturingSink log;
    const Table table(kEntries, "TextNode key already exits [%s]", Table::OnDuplicate::KeepEarlier);
    EXPECT_TRUE(log.contains("TextNode key already exits [FontName]"));
    const dravel::test::image_node::Layout layout("<FontName>x</FontName>");
    TextNode node;
    // The layout has a single FontName element. A result of 1 shows that the first row ran and
    // that the second did not run after it, which would have left 2.
    table.apply(&layout.root(), node);
    EXPECT_EQ(node.getFontSize(), 1);
}

TEST_F(TextNodeProps, EveryProperty)
{
    const auto node = loadFixture("gui/text/text_node_every_property.gut");
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->getFontName().c_str(), "mirel");
    EXPECT_STREQ(node->getSubFontName().c_str(), "Common");
    // 300 is 256 + 44, so keeping the low 8 bits leaves 44.
    EXPECT_EQ(node->getFontSize(), 44) << "300 keeps its low 8 bits";
    EXPECT_EQ(node->getBaseFontSize(), 44);
    EXPECT_EQ(node->getLineSpacing(), 44);
    EXPECT_TRUE(node->isBold() && node->isItalic() && node->isFixedPitch() && node->isMultiLine() && node->isWrap() &&
                node->isIgnoreBaseLine() && node->isEllipsis() && node->isAutoAdjust() && node->isAutoAdjustHeight() &&
                node->isProhibited());
    EXPECT_EQ(node->getColorBytes(), (TextNode::Rgb{0xFF, 0x80, 0x00}));
    EXPECT_EQ(node->getText(), "") << "dummy text only in preview or dummy mode";
    EXPECT_STREQ(node->getBindDirect().c_str(), "title");
    EXPECT_EQ(node->getAlignment(), 8);
    EXPECT_TRUE(node->isGradation());
    // Active needs more than the flag: the under colour 112233 must also differ from the text
    // colour FF8000.
    EXPECT_TRUE(node->isGradationActive());
    const tvn::gui::TextEffects* effects = node->getEffects();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->outlineSize, 3);
    EXPECT_EQ(effects->outlineColor, (TextNode::Rgb{1, 2, 3}));
    EXPECT_EQ(effects->outlineExSize, 4);
    EXPECT_EQ(effects->outlineExColor, (TextNode::Rgb{4, 5, 6}));
    EXPECT_EQ(effects->outlineEx2Size, 5);
    EXPECT_EQ(effects->outlineEx2Color, (TextNode::Rgb{7, 8, 9}));
    EXPECT_FLOAT_EQ(effects->shadowAlpha, 0.5f);
    EXPECT_EQ(effects->shadowDistance, 6);
    // The offset is the distance of 6 turned by the shadow angle; here it lies wholly along x,
    // giving (6, 0).
    EXPECT_FLOAT_EQ(effects->shadowOffsetX, 6.0f);
    EXPECT_NEAR(effects->shadowOffsetY, 0.0f, 1e-5f);
    EXPECT_EQ(effects->shadowColor, (TextNode::Rgb{11, 12, 13}));
    EXPECT_EQ(effects->gradationDir, 1);
    EXPECT_EQ(effects->underColor, (TextNode::Rgb{0x11, 0x22, 0x33}));
    EXPECT_EQ(effects->blurSize, 2);
    EXPECT_EQ(effects->blurColor, (TextNode::Rgb{14, 15, 16}));
    EXPECT_FLOAT_EQ(effects->blurAlpha, 0.25f);
    EXPECT_EQ(effects->fontSizeUS, 20);
    EXPECT_EQ(effects->fontSizeEN, 22);
    EXPECT_EQ(node->getMainBlend(), 5);
    EXPECT_FLOAT_EQ(node->getDrawResolutionScale(), 2.0f);
}

// The alpha row makes the effect record and the other shadow rows only fill one that exists, so
// the same four elements give different results in a different order.
TEST_F(TextNodeProps, ShadowAngleAfterAlpha)
{
    // Alpha comes first, then the distance, then the angle, which uses the distance already
    // stored: 10 × cos 90° = 0 and 10 × sin 90° = 10.
    const auto node = load(
        "<FontName>f</FontName><ShadowAlpha>0.5</ShadowAlpha><ShadowDistance>10</ShadowDistance>"
        "<ShadowAngle>90</ShadowAngle>");
    ASSERT_NE(node->getEffects(), nullptr);
    // The cosine of 90° in floating point is a tiny number rather than exactly zero, so x is
    // compared with a tolerance.
    EXPECT_NEAR(node->getEffects()->shadowOffsetX, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(node->getEffects()->shadowOffsetY, 10.0f);

    // Before the alpha, distance, angle and colour are ignored.
    const auto early = load(
        "<FontName>f</FontName><ShadowDistance>10</ShadowDistance><ShadowAngle>90</ShadowAngle>"
        "<ShadowColorValue>FF0000</ShadowColorValue><ShadowAlpha>0.5</ShadowAlpha>");
    ASSERT_NE(early->getEffects(), nullptr);
    // The 10 came before there was a record to hold it, so the distance is still the record's
    // default of 4.
    EXPECT_EQ(early->getEffects()->shadowDistance, 4);
    EXPECT_FLOAT_EQ(early->getEffects()->shadowOffsetX, tvn::gui::TextEffects::kDefaultShadowOffset);
    // Black is the default; FF0000 was read too early to be stored.
    EXPECT_EQ(early->getEffects()->shadowColor, (TextNode::Rgb{0, 0, 0}));
}

TEST_F(TextNodeProps, BeforeFontNameIgnored)
{
    // Bold stands ahead of FontName and Italic behind it, so one node shows both sides of the
    // rule.
    const auto node = load("<Bold>true</Bold><FontName>f</FontName><Italic>true</Italic>", "");
    EXPECT_FALSE(node->isBold()) << "a property before FontName is not read";
    EXPECT_TRUE(node->isItalic());
    const auto none = load("<Bold>true</Bold><Italic>true</Italic>");
    EXPECT_FALSE(none->isBold() || none->isItalic()) << "without FontName no text property is read";

    // Every property before FontName: the node keeps its defaults.
    const auto late = loadFixture("gui/text/text_node_before_font_name.gut");
    ASSERT_NE(late, nullptr);
    EXPECT_STREQ(late->getFontName().c_str(), "mirel");
    EXPECT_STREQ(late->getSubFontName().c_str(), "");
    // The default font size is 100, the same value a node keeps when a font set gives a size of 0.
    EXPECT_EQ(late->getFontSize(), 100);
    EXPECT_EQ(late->getLineSpacing(), 0);
    EXPECT_EQ(late->getColorBytes(), (TextNode::Rgb{255, 255, 255}));
    EXPECT_EQ(late->getAlignment(), 0);
    EXPECT_FALSE(late->isBold() || late->isItalic() || late->isFixedPitch() || late->isMultiLine() || late->isWrap() ||
                 late->isIgnoreBaseLine() || late->isGradation() || late->isEllipsis() || late->isAutoAdjust() ||
                 late->isAutoAdjustHeight() || late->isProhibited());
    EXPECT_EQ(late->getEffects(), nullptr);
    EXPECT_EQ(late->getMainBlend(), 0);
    EXPECT_FLOAT_EQ(late->getDrawResolutionScale(), 1.0f);
    EXPECT_STREQ(late->getBindDirect().c_str(), "");
}

// Each case lists several rows together, since the outcome of one can depend on another: the under
// colour is compared with a text colour set earlier.
TEST_F(TextNodeProps, DependentRowsAndDefaults)
{
    // Words the node does not know, such as Nowhere for the alignment or Odd for the blend mode,
    // leave the value at 0 and do not make the load fail.
    const struct {
        const char* own;
        bool gradationActive;
        TextNode::Rgb color;
        std::int32_t alignment;
        std::uint8_t mainBlend;
    } cases[] = {
        // An under colour equal to the text colour ends the gradation.
        {"<TextColorValue>102030</TextColorValue><IsGradation>true</IsGradation>"
         "<UnderColorValue>102030</UnderColorValue>",
         false,
         {0x10, 0x20, 0x30},
         0,
         0},
        // "0" and more than six digits are black.
        {"<TextColorValue>0</TextColorValue><Alignment>Nowhere</Alignment><MainBlendMode>Odd</MainBlendMode>",
         false,
         {0, 0, 0},
         0,
         0},
        {"<TextColorValue>1234567</TextColorValue><Alignment>CenterMiddle</Alignment>"
         "<MainBlendMode>TransAlphaMask</MainBlendMode>",
         false,
         {0, 0, 0},
         4,
         3},
    };
    for (const auto& c : cases) {
        // FontName has to lead, otherwise none of the case's rows would be read.
        const auto node = load(std::string("<FontName>f</FontName>") + c.own);
        EXPECT_EQ(node->isGradationActive(), c.gradationActive) << c.own;
        EXPECT_EQ(node->getColorBytes(), c.color) << c.own;
        EXPECT_EQ(node->getAlignment(), c.alignment) << c.own;
        EXPECT_EQ(node->getMainBlend(), c.mainBlend) << c.own;
    }
    // Colours before their size and an outline size of 0 make nothing.
    const auto plain = load(
        "<FontName>f</FontName><OutlineColorValue>FF0000</OutlineColorValue>"
        "<OutlineSize>0</OutlineSize><BlurAlpha>0.1</BlurAlpha>");
    // The outline colour finds no record to go into, a size of 0 does not make one, and neither
    // does a blur alpha that no blur size precedes.
    EXPECT_EQ(plain->getEffects(), nullptr);
}

TEST_F(TextNodeProps, DummyTextInDummyMode)
{
    // Must be set before the load, because the dummy text is taken or skipped while the element is
    // being read.
    widget_.manager->setDummyText(true);
    // The markup is escaped so that the layout parser delivers "<br>" as text instead of a child
    // element.
    const auto node = load("<FontName>f</FontName><MultiLine>true</MultiLine><DummyText>a&lt;br&gt;b</DummyText>");
    EXPECT_EQ(node->getText(), "a<br>b");
    // After a relayout each "<br>" is a line feed, or nothing on one line.
    node->relayoutRecursive();
    EXPECT_EQ(node->getText(), "a\nb");
    // Decoded, this is "<br>a<<br>br>b<br>". Removing the three marks joins the left-over "<" and
    // "br>" into a new "<br>", which must stay: the text is gone through once and the result is
    // not searched again.
    const auto single = load("<FontName>f</FontName><DummyText>&lt;br&gt;a&lt;&lt;br&gt;br&gt;b&lt;br&gt;</DummyText>");
    single->relayoutRecursive();
    EXPECT_EQ(single->getText(), "a<br>b");
}

// Colour and outline setters called on a node without an effect record do nothing; the record
// comes from the layout or a font set.
TEST_F(TextNodeProps, SettersWithoutEffectRecord)
{
    TextNode node(widget_.get());
    node.setShadowColor(1, 2, 3);
    node.setOutlineColor(1, 2, 3);
    node.setOutlineSize(3);
    EXPECT_EQ(node.getEffects(), nullptr) << "no setter makes the effect record";

    node.setColor(1.0f, 0.5f, 0.0f);
    // 0.5 × 255 is 127.5, which is truncated to 127.
    EXPECT_EQ(node.getColorBytes(), (TextNode::Rgb{255, 127, 0}));
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    node.getColor(r, g, b);
    // The getter works from the stored byte, so 0.5 comes back as 127/255, about 0.498.
    EXPECT_FLOAT_EQ(g, 127.0f / 255.0f);
    // Scripts and easing overshoot: out of range is held to 0..255.
    node.setColor(1.5f, -0.25f, std::nanf(""));
    // 1.5 is held to 255 and -0.25 to 0. NaN must become 0 explicitly, since it fails every
    // ordered comparison and converting it to an integer is undefined.
    EXPECT_EQ(node.getColorBytes(), (TextNode::Rgb{255, 0, 0}));

    // Layer 2 is the shadow, so 4 must arrive there; layer 7 does not exist, and its 1 must not
    // land in the main blend.
    node.setBlendMode(2, 4);
    node.setBlendMode(7, 1);
    EXPECT_EQ(node.getShadowBlend(), 4);
    EXPECT_EQ(node.getMainBlend(), 0) << "an unknown layer is ignored";
}

TEST_F(TextNodeProps, CloneCopiesStateButNotImage)
{
    const auto node = load(
        "<FontName>f</FontName><FontSize>24</FontSize><Bold>true</Bold>"
        "<OutlineSize>2</OutlineSize><Alignment>CenterTop</Alignment>");
    node->setTextImage("hello", nullptr);
    node->setMargin(3, 4);
    node->setSaturation(true, 0.5f);
    // The clone comes back as a raw pointer that the caller owns, hence the unique_ptr around it.
    std::unique_ptr<tvn::gui::GuiNode> copy(node->clone(nullptr));
    TextNode* text = copy->asTextNode();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), "hello");
    EXPECT_EQ(text->getFontSize(), 24);
    EXPECT_TRUE(text->isBold());
    EXPECT_EQ(text->getAlignment(), 1);
    ASSERT_NE(text->getEffects(), nullptr);
    EXPECT_NE(text->getEffects(), node->getEffects()) << "the record is the copy's own";
    EXPECT_EQ(text->getEffects()->outlineSize, 2);
    EXPECT_EQ(text->getTextImage().get(), nullptr);
    EXPECT_EQ(text->asTextFace(), static_cast<tvn::gui::IGuiTextNode*>(text));
    EXPECT_EQ(text->getKind(), 7);
    // The adjust factor too: a copy without it would draw grey.
    EXPECT_EQ(text->adjustSaturation({255, 0, 0}), node->adjustSaturation({255, 0, 0}));
    // Grey 127 is what pure red turns into at factor 0, so this catches a copy that took over the
    // switch but lost the 0.5.
    EXPECT_NE(text->adjustSaturation({255, 0, 0}), (TextNode::Rgb{127, 127, 127}));
}

// Under plain nodes that keep no colour matrix the widget's opacity still
// reaches the text, as for every other node.
TEST_F(TextNodeProps, OpacityFallsBackToTheWidget)
{
    widget_->getTransform().setOpacity(0.5f);
    tvn::gui::GuiNode parent(widget_.get());
    auto* text = new TextNode(widget_.get(), &parent);
    ASSERT_TRUE(parent.appendChild(text, false));
    ASSERT_EQ(text->getParent(), &parent);
    text->setAlpha(0.8f);
    // The opacity is worked out during the update, so the widget's opacity and the node's alpha
    // must both be set before it.
    parent.updateRecursive(0.0f, false);
    // The widget's 0.5 times the node's own 0.8 gives 0.4; the plain parent in between adds no
    // factor.
    EXPECT_FLOAT_EQ(text->getOpacity(), 0.4f);
}

TEST_F(TextNodeProps, SaturationAdjust)
{
    TextNode node(widget_.get());
    node.setSaturation(true, 0.0f);
    // The grey is the midpoint of the largest and smallest channel: (255 + 0) / 2 = 127.5,
    // truncated to 127. A mean of the three channels would give 85.
    EXPECT_EQ(node.adjustSaturation({255, 0, 0}), (TextNode::Rgb{127, 127, 127})) << "no saturation left";
    node.setSaturation(true, 1.0f);
    const TextNode::Rgb kept = node.adjustSaturation({200, 40, 90});
    const TextNode::Rgb source{200, 40, 90};
    for (int i = 0; i < 3; ++i) {
        // Channels are truncated on the way back.
        EXPECT_NEAR(kept[i], source[i], 1) << "factor 1 keeps the colour, channel " << i;
    }
    // The factor may go above 1. Grey has a saturation of 0, and three times 0 is still 0, so the
    // colour comes back exactly.
    node.setSaturation(true, 3.0f);
    EXPECT_EQ(node.adjustSaturation({90, 90, 90}), (TextNode::Rgb{90, 90, 90})) << "grey stays grey";
}

// Counts the rebuilds: each is a setText with the current text.
class RebuildCountingNode : public TextNode {
public:
    using TextNode::TextNode;
    int rebuilds = 0;

    // Overrides the virtual setText, so rebuilds started inside TextNode are counted too; the call
    // is passed on so that the node still behaves as usual.
    void setText(const std::string& text) override
    {
        ++rebuilds;
        TextNode::setText(text);
    }
};

// A layout's "DrawResolutionScale" that could not be drawn falls back to 1;
// with 1 a size of 20 renders at its own pixel size.
TEST_F(TextNodeProps, DrawResolutionScaleOnlySaneValues)
{
    // 1e30 and 100 are finite and positive yet refused, so there is an upper limit as well. The
    // cases place it somewhere from 2 up to, but not including, 100.
    const struct {
        const char* value;
        float scale;
    } cases[] = {{"2", 2.0f},   {"0.5", 0.5f}, {"0", 1.0f},    {"-2", 1.0f},
                 {"inf", 1.0f}, {"nan", 1.0f}, {"1e30", 1.0f}, {"100", 1.0f}};
    for (const auto& c : cases) {
        const auto node = load(std::string("<FontName>f</FontName><FontSize>20</FontSize><DrawResolutionScale>") +
                               c.value + "</DrawResolutionScale>");
        node->setText("a");
        // Rounded to the nearest pixel: scale 2 gives 40, 0.5 gives 10, and each refused value
        // gives the plain 20.
        EXPECT_EQ(node->getRenderedPixelSize(), static_cast<std::int32_t>(20 * c.scale + 0.5f)) << c.value;
    }
}

// Runs each refresh hook under a mix of orientation setting, forced orientation and screen shape,
// and counts how often the node sets its text again.
TEST_F(TextNodeProps, OrientationRebuildTriggers)
{
    enum class Hook { Refresh, RefreshFlagged, Relayout, RefreshText };
    // With setting and forced both 0, an unflagged refresh and a relayout rebuild only on the
    // matching wide screen, and a flagged refresh does not. Setting 1 or 2, or a forced 1, makes a
    // refresh rebuild even on the tall screen, whereas a relayout stays idle in the rows where
    // either value is not 0. The text refresh rebuilds despite setting 3.
    const struct {
        Hook hook;
        std::int32_t setting;
        std::int32_t forced;
        bool tallScreen;
        bool rebuilds;
    } cases[] = {
        // The landscape widget matches a wide screen only.
        {Hook::Refresh, 0, 0, false, true},         {Hook::Refresh, 0, 0, true, false},
        {Hook::RefreshFlagged, 0, 0, false, false}, {Hook::Refresh, 1, 0, true, true},
        {Hook::RefreshFlagged, 2, 0, true, true},   {Hook::RefreshFlagged, 0, 1, true, true},
        {Hook::Refresh, 3, 0, false, false},        {Hook::Relayout, 0, 0, false, true},
        {Hook::Relayout, 0, 0, true, false},        {Hook::Relayout, 0, 2, false, false},
        {Hook::Relayout, 1, 0, false, false},       {Hook::RefreshText, 3, 1, true, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        // The rows have no names, so a failure is traced by its row index, counted from 0.
        SCOPED_TRACE(index++);
        widget_.manager->setOrientationMode(c.setting);
        widget_.manager->setForcedOrientation(c.forced);
        widget_.manager->setScreenSize(c.tallScreen ? 240 : 320, c.tallScreen ? 320 : 240, 0, 0);
        RebuildCountingNode node(widget_.get());
        for (const bool withText : {false, true}) {
            node.setTextImage(withText ? "text" : "", nullptr);
            // Cleared after the text is put in place, so that only calls made by the hook under
            // test are counted.
            node.rebuilds = 0;
            switch (c.hook) {
            case Hook::Refresh:
                node.refreshRecursive(false);
                break;
            case Hook::RefreshFlagged:
                node.refreshRecursive(true);
                break;
            case Hook::Relayout:
                node.relayoutRecursive();
                break;
            case Hook::RefreshText:
                node.refreshTextRecursive();
                break;
            }
            // The condition groups as (withText && c.rebuilds) ? 1 : 0: a node with empty text
            // must not rebuild in any row, and one with text rebuilds exactly once, not once per
            // reason.
            EXPECT_EQ(node.rebuilds, withText && c.rebuilds ? 1 : 0) << (withText ? "with text" : "empty");
        }
    }
}

} // namespace text_node_props_test
