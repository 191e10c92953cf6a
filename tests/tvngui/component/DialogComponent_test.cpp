// Dialog components: the eleven parts and the keys read from the layout (in
// both file forms), the size taken from the text with its rates, minimums
// and the screen as limits, scaling about the centre point, keeping on the
// screen, the parts laid out around the text, copies, and the layouts that
// are refused.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "DialogTestSupport.h"
#include "Fixtures.h"
#include "TempDir.h"

namespace {

using dravel::test::CapturingSink;
using dravel::test::dialog::child;
using dravel::test::dialog::DialogScene;
using dravel::test::dialog::edgeDialogXml;
using dravel::test::dialog::showText;
using dravel::test::dialog::textOf;
using tvn::gui::DialogComponentNode;
using tvn::gui::GuiNode;
using DialogPart = DialogComponentNode::Part;
using NodePair = GuiNode::Pair;
using NodeShortPair = GuiNode::ShortPair;

// The message box fixture as XML (its source) and as the binary layout
// mkguiroot writes of it.
class DialogLayoutFiles : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new dravel::test::TempDir();
        ASSERT_EQ(dravel::test::runTool("mkguiroot", {dravel::test::fixturePath("gui/dialog"), dir_->file("gui")}), 0);
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string messagePath(bool binary)
    {
        return binary ? dir_->file("gui/components/message.gutb")
                      : dravel::test::fixturePath("gui/dialog/components/message.gutb.gut");
    }

    DialogComponentNode* loadMessage(DialogScene& scene) { return scene.load(messagePath(GetParam())); }

    static dravel::test::TempDir* dir_;
};

dravel::test::TempDir* DialogLayoutFiles::dir_ = nullptr;

INSTANTIATE_TEST_SUITE_P(Forms, DialogLayoutFiles, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Binary" : "Xml"; });

TEST_P(DialogLayoutFiles, ReadsPartsAndKeys)
{
    DialogScene scene;
    DialogComponentNode* dialog = loadMessage(scene);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getKind(), 34);
    const std::array<const char*, DialogComponentNode::kPartCount> names = {
        "back", "text", "ul", "up", "ur", "left", "middle", "right", "dl", "down", "dr"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(dialog->getPart(static_cast<DialogPart>(i)), &child(*dialog, names[i])) << names[i];
    }
    EXPECT_NE(dialog->getPart(DialogPart::Text)->asTextNode(), nullptr);
    EXPECT_EQ(dialog->getLayoutSize(), (NodePair{200.0f, 100.0f}));
    EXPECT_EQ(dialog->getCenterShort(), (NodeShortPair{100, 50}));

    // Menus find it by its Tag.
    tvn::gui::IGuiDialogComponent* found = nullptr;
    EXPECT_TRUE(scene.root->findByTag(found, orlet::OlQID("dialog")));
    EXPECT_EQ(found, dialog->asDialogFace());
    EXPECT_FALSE(scene.root->findByTag(found, orlet::OlQID("other")));

    // An empty text still gives the minimum size, not the layout size.
    showText(*dialog, 0.0f, 0.0f);
    EXPECT_EQ(dialog->getSize(), (NodePair{120.0f, 60.0f}));
}

TEST_P(DialogLayoutFiles, LaysOutPartsAroundText)
{
    DialogScene scene;
    DialogComponentNode* dialog = loadMessage(scene);
    ASSERT_NE(dialog, nullptr);
    showText(*dialog, 260.0f, 130.0f); // 300 × 150 with the edges: 100 wider, 50 taller

    struct Expect {
        const char* name;
        NodePair position;
        NodePair size;
    };
    const std::vector<Expect> parts = {
        {"back", {0, 0}, {300, 150}},     {"text", {20, 10}, {260, 130}},  {"ul", {0, 0}, {20, 10}},
        {"up", {20, 0}, {260, 10}},       {"ur", {280, 0}, {20, 10}},      {"left", {0, 10}, {20, 130}},
        {"middle", {20, 10}, {260, 130}}, {"right", {280, 10}, {20, 130}}, {"dl", {0, 140}, {20, 10}},
        {"down", {20, 140}, {260, 10}},   {"dr", {280, 140}, {20, 10}},
    };
    for (const Expect& e : parts) {
        const GuiNode& node = child(*dialog, e.name);
        EXPECT_EQ(node.getPosition(), e.position) << e.name;
        EXPECT_EQ(node.getSize(), e.size) << e.name;
    }
    // Edge children stay centred on their edge; the middle grows two levels deep.
    EXPECT_EQ(child(child(*dialog, "up"), "upMark").getPosition(), (NodePair{120, 0}));
    EXPECT_EQ(child(child(*dialog, "left"), "leftMark").getPosition(), (NodePair{0, 55}));
    const GuiNode& fill = child(child(*dialog, "middle"), "fill");
    EXPECT_EQ(fill.getSize(), (NodePair{260, 130}));
    EXPECT_EQ(child(fill, "shade").getSize(), (NodePair{260, 130}));
    // Any other child is scaled with the dialog (1.5 × 1.5), its subtree too.
    const GuiNode& badge = child(*dialog, "badge");
    EXPECT_EQ(badge.getPosition(), (NodePair{15, 30}));
    EXPECT_EQ(badge.getSize(), (NodePair{45, 60}));
    EXPECT_EQ(child(badge, "badgeIcon").getPosition(), (NodePair{3, 6}));
    EXPECT_EQ(child(badge, "badgeIcon").getSize(), (NodePair{9, 12}));
}

TEST_P(DialogLayoutFiles, SecondSetTextDoesNotCompound)
{
    DialogScene scene;
    DialogComponentNode* dialog = loadMessage(scene);
    ASSERT_NE(dialog, nullptr);
    showText(*dialog, 260.0f, 130.0f);
    const NodePair position = dialog->getPosition();
    showText(*dialog, 260.0f, 130.0f);
    EXPECT_EQ(dialog->getPosition(), position);
    EXPECT_EQ(dialog->getSize(), (NodePair{300, 150}));
    EXPECT_EQ(dialog->getCenterShort(), (NodeShortPair{150, 75}));
    EXPECT_EQ(child(*dialog, "badge").getSize(), (NodePair{45, 60}));
    EXPECT_EQ(child(child(*dialog, "badge"), "badgeIcon").getPosition(), (NodePair{3, 6}));
    EXPECT_EQ(child(*dialog, "middle").getSize(), (NodePair{260, 130}));

    // Back to the layout's text size: everything returns to the layout.
    showText(*dialog, 160.0f, 80.0f);
    EXPECT_EQ(dialog->getPosition(), (NodePair{100, 200}));
    EXPECT_EQ(dialog->getCenterShort(), (NodeShortPair{100, 50}));
    EXPECT_EQ(child(*dialog, "badge").getPosition(), (NodePair{10, 20}));
    EXPECT_EQ(child(*dialog, "middle").getSize(), (NodePair{160, 80}));
    EXPECT_EQ(child(*dialog, "dr").getPosition(), (NodePair{180, 90}));
}

TEST_P(DialogLayoutFiles, CopyTakesItsOwnParts)
{
    DialogScene scene;
    DialogComponentNode* source = loadMessage(scene);
    ASSERT_NE(source, nullptr);
    showText(*source, 260.0f, 130.0f);
    std::unique_ptr<GuiNode> cloned(source->clone(scene.root.get()));
    DialogComponentNode* copy = cloned->asDialogComponent();
    ASSERT_NE(copy, nullptr);
    for (std::size_t i = 0; i < DialogComponentNode::kPartCount; ++i) {
        GuiNode* part = copy->getPart(static_cast<DialogPart>(i));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->getParent(), copy) << "part " << i << " is the copy's own child";
        EXPECT_EQ(part->getName(), source->getPart(static_cast<DialogPart>(i))->getName());
    }
    // The move is the source's alone; the rates, minimums, base position and
    // centre came along, so the copy lays out as the source did.
    std::int32_t x = 7;
    std::int32_t y = 9;
    copy->getPositionChange(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    scene.root->appendChild(cloned.release(), false);
    showText(*copy, 0.0f, 0.0f);
    EXPECT_EQ(copy->getSize(), (NodePair{120, 60}));
    showText(*copy, 260.0f, 130.0f);
    EXPECT_EQ(copy->getPosition(), source->getPosition());
    EXPECT_EQ(copy->getCenterShort(), source->getCenterShort());
    EXPECT_EQ(child(*copy, "badge").getSize(), (NodePair{45, 60}));
}

TEST_P(DialogLayoutFiles, PreviewLaysOutOnLoad)
{
    DialogScene preview(true);
    DialogComponentNode* laidOut = loadMessage(preview);
    ASSERT_NE(laidOut, nullptr);
    EXPECT_EQ(laidOut->getSize(), (NodePair{120, 60})) << "the minimums around an empty text";

    DialogScene plain;
    DialogComponentNode* loaded = loadMessage(plain);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getSize(), (NodePair{200, 100}));

    // The text node always leaves its own anchor layout to the dialog; the
    // back node only in preview.
    for (DialogComponentNode* dialog : {laidOut, loaded}) {
        dialog->getPart(DialogPart::Back)->setHoldLayout(true);
        dialog->getPart(DialogPart::Text)->setHoldLayout(true);
        showText(*dialog, 10.0f, 10.0f);
        EXPECT_EQ(dialog->getPart(DialogPart::Back)->isHoldLayout(), dialog == loaded);
        EXPECT_FALSE(dialog->getPart(DialogPart::Text)->isHoldLayout());
    }
}

TEST(DialogComponent, CenterScalesAboutBase)
{
    DialogScene scene;
    DialogComponentNode* dialog = scene.load(dravel::test::fixturePath("gui/dialog/components/message.gutb.gut"));
    ASSERT_NE(dialog, nullptr);
    showText(*dialog, 260.0f, 130.0f); // 200 × 100 → 300 × 150
    EXPECT_EQ(dialog->getSize(), (NodePair{300, 150}));
    EXPECT_EQ(dialog->getPosition(), (NodePair{100 - 50, 200 - 25}));
    EXPECT_EQ(dialog->getCenterShort(), (NodeShortPair{150, 75}));
    std::int32_t x = 0;
    std::int32_t y = 0;
    dialog->getPositionChange(x, y);
    EXPECT_EQ(x, -50);
    EXPECT_EQ(y, -25);
}

// The size from the text (40 × 20 of edges around it): rates above 0
// multiply, minimums raise, the screen (1280 × 720) limits.
TEST(DialogComponent, SizeFromText)
{
    struct Case {
        const char* keys;
        NodePair text;
        NodePair size;
    };
    const std::vector<Case> cases = {
        {"", {100, 50}, {140, 70}},
        {"<TextSizeWidthRate>2</TextSizeWidthRate><TextSizeHeightRate>0.5</TextSizeHeightRate>", {100, 50}, {240, 45}},
        {"<TextSizeWidthRate>0</TextSizeWidthRate><TextSizeHeightRate>-2</TextSizeHeightRate>", {100, 50}, {140, 70}},
        {"<TextSizeWidthRate/>", {100, 50}, {140, 70}},
        {"<DialogMinWidth>300</DialogMinWidth><DialogMinHeight>200</DialogMinHeight>", {100, 50}, {300, 200}},
        {"<DialogMinWidth>100</DialogMinWidth><DialogMinHeight>10</DialogMinHeight>", {100, 50}, {140, 70}},
        {"<DialogMinHeight>200</DialogMinHeight>", {100, 50}, {140, 200}},
        {"<DialogMinWidth>5000</DialogMinWidth>", {100, 50}, {1280, 70}},
        {"", {3000, 1000}, {1280, 720}},
    };
    for (const Case& c : cases) {
        DialogScene scene;
        DialogComponentNode* dialog = scene.loadText(edgeDialogXml("<W>200</W><H>100</H>", c.keys));
        ASSERT_NE(dialog, nullptr);
        showText(*dialog, c.text[0], c.text[1]);
        EXPECT_EQ(dialog->getSize(), c.size) << c.keys << " text " << c.text[0] << " x " << c.text[1];
        EXPECT_EQ(textOf(*dialog).getSize(), (NodePair{c.size[0] - 40, c.size[1] - 20})) << c.keys;
    }
}

// Where the dialog lands, measured from its widget node at (px, py), for a
// 140 × 70 dialog (or a screen-wide one) whose centre point is (0, 0).
TEST(DialogComponent, KeepsOnScreen)
{
    struct Case {
        const char* what;
        NodePair widgetNode;
        const char* base;
        NodePair text;
        NodePair position;
    };
    const std::vector<Case> cases = {
        {"inside stays at its base", {0, 0}, "<X>300</X><Y>200</Y>", {100, 50}, {300, 200}},
        {"right edge on the screen's", {0, 0}, "<X>1200</X><Y>100</Y>", {100, 50}, {1140, 100}},
        {"right edge with the widget node", {100, 0}, "<X>1100</X><Y>100</Y>", {100, 50}, {1040, 100}},
        {"bottom edge on the screen's", {0, 0}, "<X>0</X><Y>700</Y>", {100, 50}, {0, 650}},
        {"left and top edges", {0, 0}, "<X>-50</X><Y>-20</Y>", {100, 50}, {0, 0}},
        {"left edge of a moved widget node", {30, 40}, "<X>-50</X><Y>-60</Y>", {100, 50}, {-30, -40}},
        {"wider than the screen", {40, 0}, "<X>500</X><Y>100</Y>", {3000, 50}, {-40, 100}},
    };
    for (const Case& c : cases) {
        DialogScene scene;
        scene.root->setPosition(c.widgetNode[0], c.widgetNode[1]);
        DialogComponentNode* dialog = scene.loadText(edgeDialogXml("<W>200</W><H>100</H>", "", c.base));
        ASSERT_NE(dialog, nullptr);
        showText(*dialog, c.text[0], c.text[1]);
        EXPECT_EQ(dialog->getPosition(), c.position) << c.what;
    }
}

TEST(DialogComponent, PositionChangeOnlyWithFlag)
{
    for (const bool animate : {false, true}) {
        DialogScene scene;
        const std::string keys = animate ? "<AnimationPositonChange>true</AnimationPositonChange>" : "";
        DialogComponentNode* dialog =
            scene.loadText(edgeDialogXml("<W>200</W><H>100</H>", keys, "<X>400</X><Y>300</Y>", "<X>100</X><Y>51</Y>"));
        ASSERT_NE(dialog, nullptr);
        showText(*dialog, 360.0f, 130.0f); // 400 × 150: twice as wide, 1.5 times as tall
        EXPECT_EQ(dialog->getPosition(), (NodePair{300.0f, 300.0f - 25.5f}));
        std::int32_t x = 7;
        std::int32_t y = 9;
        dialog->getPositionChange(x, y);
        EXPECT_EQ(x, animate ? -100 : 7);
        EXPECT_EQ(y, animate ? -25 : 9) << "truncated toward zero";
        EXPECT_EQ(dialog->getCenterShort(), (NodeShortPair{200, 76}));
    }
}

// A dialog whose layout gave it no size would divide by 0: it is left as it
// is, with one log line per refused layout.
TEST(DialogComponent, ZeroLayoutSizeIsNotLaidOut)
{
    for (const char* size : {"<W>0</W><H>100</H>", "<W>200</W><H>0</H>", "<W>0</W><H>0</H>"}) {
        DialogScene scene;
        DialogComponentNode* dialog = scene.loadText(edgeDialogXml(size, "", "<X>10</X><Y>20</Y>", "<X>5</X><Y>5</Y>"));
        ASSERT_NE(dialog, nullptr);
        const NodePair layoutSize = dialog->getLayoutSize();
        CapturingSink log;
        showText(*dialog, 100.0f, 50.0f);
        EXPECT_EQ(textOf(*dialog).getText(), "text") << "the text node still takes the text";
        EXPECT_EQ(dialog->getSize(), layoutSize) << size;
        EXPECT_EQ(dialog->getPosition(), (NodePair{10, 20}));
        EXPECT_EQ(dialog->getCenterShort(), (NodeShortPair{5, 5}));
        EXPECT_EQ(textOf(*dialog).getSize(), (NodePair{0, 0}));
        ASSERT_EQ(log.texts().size(), 1u) << size;
        EXPECT_TRUE(log.contains("not laid out"));
    }
}

// Parts the layout does not name, or names but does not have, stay null:
// without the text node or an edge nothing is laid out, without corners the
// edges keep their size, without a middle the rest still is laid out.
TEST(DialogComponent, MissingParts)
{
    const std::string withoutEdge = R"(<ComponentNode xmlns:xsi="x" xsi:type="DialogComponentNode"><Name>d</Name>
<Size><W>200</W><H>100</H></Size><Children><TextNode><Name>t</Name></TextNode>
<ComponentNode><Name>u</Name></ComponentNode></Children>
<TextName>t</TextName><UpMarginName>u</UpMarginName><DownMarginName>nowhere</DownMarginName>
<LeftMarginName></LeftMarginName></ComponentNode>)";
    DialogScene scene;
    DialogComponentNode* partial = scene.loadText(withoutEdge);
    ASSERT_NE(partial, nullptr);
    EXPECT_NE(partial->getPart(DialogPart::Up), nullptr);
    EXPECT_EQ(partial->getPart(DialogPart::Down), nullptr) << "a name no child has";
    EXPECT_EQ(partial->getPart(DialogPart::Left), nullptr) << "an empty name";
    EXPECT_EQ(partial->getPart(DialogPart::Right), nullptr) << "no key";
    showText(*partial, 100.0f, 50.0f);
    EXPECT_EQ(textOf(*partial).getText(), "text");
    EXPECT_EQ(partial->getSize(), (NodePair{200, 100})) << "not laid out without its edges";

    const std::string withoutText = R"(<ComponentNode xmlns:xsi="x" xsi:type="DialogComponentNode"><Name>d</Name>
<Size><W>200</W><H>100</H></Size></ComponentNode>)";
    DialogComponentNode* empty = scene.loadText(withoutText);
    ASSERT_NE(empty, nullptr);
    empty->setText("ignored");
    empty->relayout();
    EXPECT_EQ(empty->getSize(), (NodePair{200, 100}));

    // Edges only: the text and the dialog are laid out, the edges keep
    // their sizes since there are no corners to fit them between.
    DialogComponentNode* edges = scene.loadText(edgeDialogXml("<W>200</W><H>100</H>", ""));
    ASSERT_NE(edges, nullptr);
    showText(*edges, 100.0f, 50.0f);
    EXPECT_EQ(edges->getSize(), (NodePair{140, 70}));
    EXPECT_EQ(textOf(*edges).getPosition(), (NodePair{20, 10}));
    EXPECT_EQ(child(*edges, "u").getSize(), (NodePair{100, 10}));
    EXPECT_EQ(child(*edges, "l").getSize(), (NodePair{20, 50}));
}

} // namespace
