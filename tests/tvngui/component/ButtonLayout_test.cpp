// A button's own layout properties (read from TextName on, in document
// order), its copies, its state labels with a variant, the looks of
// enabling and disabling (and the dimmed look as drawn), the relayout that
// shows a toggle, and the hit area's expansion for a swipe.

// The GL fixture's headers go ahead of any other GL header.
#include "../node/ImageDrawFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ButtonTestSupport.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "tvn/gui/GuiNames.h"
#include "../../../tvngui/src/node/ImageNode.h"
#include "../../../tvngui/src/node/TextNode.h"
#include "tvn/gui/GuiLabelTable.h"
#include "tvn/gui/GuiSystem.h"

namespace dravel::test::button {
namespace {

using Lines = std::vector<std::string>;
using tvn::gui::ButtonComponentNode;

// Builds the button through the scene and lays it out once, as the slots and looks are checked
// after a layout. A null from make is passed on for the caller to assert. The callers declare the
// scene first, so the button is destroyed before it.
std::unique_ptr<ButtonComponentNode> loadButton(ComponentScene& scene, const std::string& xml)
{
    auto button = scene.make("ButtonComponentNode", xml, &tvn::gui::GuiNode::asButtonComponent);
    if (button != nullptr) {
        button->relayoutRecursive();
    }
    return button;
}

// `before` goes after the Children but ahead of `ownProperties`, so a test can put a property in
// front of TextName, where the button starts reading its own. The icon sits one level deeper than
// the label and the hit area, and starts on chip 5 so that a changed chip shows.
std::string buttonWith(const std::string& ownProperties, const std::string& before = {})
{
    // The button and its hit area share this size; HitAreaExpansion derives its expected centre
    // and scale from 100 x 40.
    const std::string size = "<Size><W>100</W><H>40</H></Size>";
    return "<ButtonComponentNode xmlns:xsi=\"x\"><Name>B</Name>" + size + "<Children><CollisionNode><Name>hit</Name>" +
           size +
           "</CollisionNode><TextNode><Name>label</Name></TextNode>"
           "<ComponentNode><Name>deep</Name><Children>"
           "<ImageNode><Name>icon</Name><ChipIndex>5</ChipIndex></ImageNode>"
           "</Children></ComponentNode></Children>" +
           before + ownProperties + "</ButtonComponentNode>";
}

// Buttons drawn on the GL test context: a 32 x 32 button over an image
// child that shows the four-colour fixture picture (red in its top left
// quadrant), with the state looks given.
class DrawnButtons : public dravel::test::image_node::ImageDrawFixture {
public:
    // The object is a local variable of a test and not a fixture that gtest runs, so the
    // constructor has to do the set-up itself. A fatal failure in SetUp merely returns from it,
    // hence the check before the widget is loaded.
    DrawnButtons()
    {
        DrawTestFixture::SetUp();
        if (!HasFatalFailure()) {
            loadWidget(dravel::test::image_node::asset("quad", "image_node.png",
                                                       dravel::test::image_node::chip(0, 0, 32, 32)));
        }
    }
    // The counterpart of the constructor: gtest does not call TearDown on an object it did not
    // create. Buttons from make() hold the widget and have to be gone by now.
    ~DrawnButtons() override { TearDown(); }
    // Pure virtual in testing::Test; without an empty body the class could not be instantiated.
    void TestBody() override {}

    // HasFatalFailure asks about the running test, so it also sees what failed inside the
    // constructor. Callers check this before they use manager() or make(), which both go through
    // widget_.
    bool ready() const { return !HasFatalFailure() && widget_.get() != nullptr; }
    tvn::gui::GuiManager& manager() { return *widget_.manager; }

    // "none" matches no child; TextName is there to open the button's own properties, so that
    // CollisionName and what follows are read. The timeline comes last in the element.
    std::unique_ptr<ButtonComponentNode> make(const std::string& timeLine)
    {
        const std::string size = "<Size><W>32</W><H>32</H></Size>";
        const dravel::test::image_node::Layout layout(
            "<ButtonComponentNode xmlns:xsi=\"x\"><Name>B</Name>" + size + "<Children><ImageNode><Name>i</Name>" +
            size + "<ImageAssetLabel>quad</ImageAssetLabel></ImageNode><CollisionNode><Name>hit</Name>" + size +
            "</CollisionNode></Children><TextName>none</TextName><CollisionName>hit</CollisionName>" + timeLine +
            "</ButtonComponentNode>");
        auto button = std::make_unique<ButtonComponentNode>(widget_.get(), nullptr);
        button->loadLayout(layout.root());
        button->relayoutRecursive();
        return button;
    }

    // The colour drawn in the picture's red quadrant.
    std::array<int, 3> pixel(tvn::gui::GuiNode& node)
    {
        // The background reads 64 in each channel, which is more than the tolerance away from
        // every expected colour, the nearest being the grey of 54. A button that was not drawn at
        // all therefore fails.
        orlet::dw::OlDwApi::clear(0xFF404040u);
        // A step of zero seconds applies the current look without moving the timeline on. The
        // queue is flushed before the pixels are read, since drawing goes through it.
        node.updateRecursive(0.0f, false);
        node.drawRecursive();
        orlet::dw::OlDwQueue::getInstance().flushExplicit();
        const dravel::test::RgbaImage image = readPixels();
        // (4, 4) is well inside the 16 x 16 red quadrant, away from the edges where filtering
        // could mix in a neighbour.
        const std::uint8_t* p = image.at(4, 4);
        return {p[0], p[1], p[2]};
    }
};

TEST(ButtonLayout, PropertiesFromTextNameOnInOrder)
{
    ComponentScene scene;
    auto button = loadButton(
        scene, buttonWith("<TextName>label</TextName><CollisionName>hit</CollisionName><ActionParam>go</ActionParam>"
                          "<IsToggleDown>true</IsToggleDown><IsUseToggle>true</IsUseToggle><SeNo>12</SeNo>"
                          "<BindDirect>title</BindDirect><Shortcut>R1</Shortcut><FontSize>18</FontSize>"
                          "<ImageNameEx>icon</ImageNameEx>",
                          "<SeNo>99</SeNo>"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getActionParam(), orlet::OlQID("go"));
    EXPECT_EQ(button->getSeNo(), 12) << "SeNo before TextName is not the button's";
    EXPECT_TRUE(button->isUseToggle());
    EXPECT_FALSE(button->isToggleDown()) << "IsToggleDown before IsUseToggle is ignored";
    ASSERT_NE(button->getCollisionNode(), nullptr);
    // The Shortcut name ends up as an input mask on the hit area, not on the button.
    EXPECT_EQ(button->getCollisionNode()->getInputMask(), 0x200u);
    EXPECT_TRUE(button->getCollisionNode()->isButtonHitArea());
    tvn::gui::TextNode* text = button->getTextNode()->asTextNode();
    ASSERT_NE(text, nullptr);
    // BindDirect and FontSize stand among the button's properties but are handed on to the text
    // node that TextName names.
    EXPECT_EQ(text->getBindDirect(), orlet::OlQID("title"));
    EXPECT_EQ(text->getFontSize(), 18);
    ASSERT_NE(button->getImageNode(), nullptr) << "found anywhere below the button";
    // The icon's own layout says chip 5, so 0 here means that naming it in ImageNameEx resets the
    // chip when no index follows.
    EXPECT_EQ(button->getImageNode()->getChipIndex(), 0) << "chip 0 without ImageExChipIndex";

    auto chosen = loadButton(scene, buttonWith("<TextName>label</TextName><ImageNameEx>icon</ImageNameEx>"
                                               "<ImageExChipIndex>3</ImageExChipIndex>"));
    EXPECT_EQ(chosen->getImageNode()->getChipIndex(), 3);

    // With no TextName in the element the button's own section never opens, so ActionParam keeps
    // its default, an empty id.
    auto before = loadButton(scene, buttonWith("", "<ActionParam>early</ActionParam>"));
    EXPECT_EQ(before->getActionParam(), orlet::OlQID()) << "no TextName: none of the button's properties";
}

// The draw audit hears of a button drawn while the text node its label slot names holds no words, once a
// button however often it is drawn; a label with words, a hidden label, a button without a slot and an
// audit turned off report nothing.
TEST(ButtonLayout, DrawAuditReportsAnEmptyLabel)
{
    namespace audit = tvn::gui::DrawAudit;
    // `auditing` decides whether a sink is set at all; having none is how the audit is off.
    // `reports` is the count after two draws, so 1 also proves that the second draw is not
    // reported again.
    struct Case {
        const char* name;
        const char* properties;
        const char* label;
        bool hidden;
        bool auditing;
        std::size_t reports;
    };
    const Case cases[] = {
        {"empty label", "<TextName>label</TextName>", "", false, true, 1},
        {"label with words", "<TextName>label</TextName>", "Save", false, true, 0},
        {"hidden label", "<TextName>label</TextName>", "", true, true, 0},
        {"no label slot", "<CollisionName>hit</CollisionName>", "", false, true, 0},
        {"audit off", "<TextName>label</TextName>", "", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<audit::Finding> findings;
        if (c.auditing) {
            // The sink keeps a reference to `findings`, which lives for one round of the loop, so
            // it has to be taken out before the round ends.
            audit::setSink([&findings](const audit::Finding& finding) { findings.push_back(finding); });
        }
        ComponentScene scene;
        auto button = loadButton(scene, buttonWith(c.properties));
        ASSERT_NE(button, nullptr);
        // The label node exists in every case. In "no label slot" it is just as empty, but the
        // button does not name it, so nothing is reported.
        tvn::gui::GuiNode* label = button->findChildByKey(orlet::OlQID("label"));
        ASSERT_NE(label, nullptr);
        label->asTextNode()->setText(c.label);
        if (c.hidden) {
            label->hide(true);
        }
        button->drawRecursive();
        button->drawRecursive();
        // Cleared ahead of the assertions: a failing ASSERT returns at once and would otherwise
        // leave a sink that refers to a destroyed vector.
        audit::setSink({});
        ASSERT_EQ(findings.size(), c.reports);
        if (c.reports != 0) {
            EXPECT_EQ(findings[0].kind, audit::Finding::Kind::EmptyButtonLabel);
            // The button has no parent here, so its path is its bare name.
            EXPECT_EQ(findings[0].path, "B");
        }
    }
}

TEST(ButtonLayout, CopyFindsItsNodesAgain)
{
    ComponentScene scene;
    auto button =
        loadButton(scene, buttonWith("<TextName>label</TextName><CollisionName>hit</CollisionName>"
                                     "<ActionParam>go</ActionParam><IsUseToggle>true</IsUseToggle>"
                                     "<ImageNameEx>icon</ImageNameEx><ImageExChipIndex>2</ImageExChipIndex>"));
    EventLog calls;
    RecordingButtonListener listener(calls);
    button->addListener(&listener);
    // clone hands over a raw pointer that the caller owns.
    std::unique_ptr<tvn::gui::GuiNode> copy(button->clone(nullptr));
    ButtonComponentNode* copied = copy->asButtonComponent();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getActionParam(), orlet::OlQID("go"));
    EXPECT_TRUE(copied->isUseToggle());
    EXPECT_TRUE(copied->getListeners().empty()) << "listeners stay with the original";
    ASSERT_NE(copied->getCollisionNode(), nullptr);
    // The copy has to look its slots up among its own children. A pointer taken over from the
    // original would change the wrong button and dangle once the original is destroyed.
    EXPECT_NE(copied->getCollisionNode(), button->getCollisionNode());
    EXPECT_EQ(copied->getCollisionNode()->getParent(), copied);
    ASSERT_NE(copied->getTextNode(), nullptr);
    EXPECT_EQ(copied->getTextNode()->getParent(), copied);
    ASSERT_NE(copied->getImageNode(), nullptr);
    // Chip 2 comes from ImageExChipIndex; 5 would be the icon's own layout value and 0 the reset
    // for a missing index.
    EXPECT_EQ(copied->getImageNode()->getChipIndex(), 2);
}

TEST(ButtonLayout, StateLabelVariant)
{
    ComponentScene scene;
    auto button = loadButton(scene, buttonWith("<TextName>label</TextName>"));
    button->setLabelVariant(2);
    EXPECT_EQ(button->getStateLabel(tvn::gui::GuiLabel::DownStart), orlet::OlQID("down_start2"));
    EXPECT_EQ(button->getStateLabel(tvn::gui::GuiLabel::OffStart), orlet::OlQID("off_start")) << "never varied";
    // "down_on_start" has 13 characters, so of the digits 123 just the 1 fits into 14. Variants of
    // two or more digits can therefore fall together on the long labels.
    button->setLabelVariant(123);
    EXPECT_EQ(button->getStateLabel(tvn::gui::GuiLabel::DownOnStart), orlet::OlQID("down_on_start1"))
        << "cut to 14 characters by the format buffer";
    // Variant 0 appends nothing, so it is the way back to the plain labels.
    button->setLabelVariant(0);
    EXPECT_EQ(button->getStateLabel(tvn::gui::GuiLabel::Off), orlet::OlQID("off"));
}

TEST(ButtonLayout, EnablingLooks)
{
    // `disabling` holds the log lines expected from setEnabled(false). An empty list means that no
    // label was played and the dimming is done without the timeline.
    struct Case {
        const char* name;
        std::vector<StateLook> looks;
        bool ownDim;
        bool managerDim;
        Lines disabling;
    };
    const std::vector<StateLook> withDisable = {{"off", 1, 1, 1}, {"disable", 0.5f, 0.5f, 0.5f}};
    const std::vector<StateLook> withoutDisable = {{"off", 1, 1, 1}};
    // Which of them dim is drawn by DisabledButtonDrawsDimmed.
    const Case cases[] = {
        {"disable label", withDisable, false, false, {"label disable"}},
        {"no disable label dims", withoutDisable, false, false, {}},
        {"own dim look", withDisable, true, false, {}},
        {"manager's dim", withDisable, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonScene scene;
        scene.manager->setComponentOption(c.managerDim, 0.6f);
        auto button =
            scene.makeButton(buttonXml("B", "", stateTimeLine(c.looks), "<ImageNode><Name>i</Name></ImageNode>"));
        button->setDimLook(c.ownDim, 0.3f);

        // Either dim flag wins over the timeline: the last two cases do have a "disable" label,
        // yet it is not played.
        button->setEnabled(false);
        EXPECT_EQ(scene.log.lines(), c.disabling);
        EXPECT_FALSE(button->isButtonEnabled());
        EXPECT_FALSE(button->isEnabled()) << "the node's own flag follows";
        scene.log.clear();

        button->setEnabled(true);
        // The way back depends on the flags alone. "no disable label dims" logged nothing when
        // disabled but still plays "off" here, while the two dim flags leave the timeline
        // untouched both ways.
        const bool labelLook = !c.ownDim && !c.managerDim;
        EXPECT_EQ(scene.log.lines(), labelLook ? Lines{"label off"} : Lines{});
    }
}

// A disabled button as the screen shows it: its image child (the red
// quadrant of the four-colour picture) drawn through the saturation its
// dimmed look sets, or in the "disable" label's colour when it has one.
TEST(ButtonLayout, DisabledButtonDrawsDimmed)
{
    // One GL fixture and widget serve all the cases. Each case's button is destroyed at the end of
    // its round, before the fixture goes.
    DrawnButtons drawn;
    ASSERT_TRUE(drawn.ready());
    using Rgb = std::array<int, 3>;
    // Red through the saturation matrix of strength s (luminance weights
    // 0.213, 0.715, 0.072).
    const auto dimmedRed = [](float s) {
        const auto byte = [](float v) { return static_cast<int>(v * 255.0f); };
        return Rgb{byte(0.213f + 0.787f * s), byte(0.213f - 0.213f * s), byte(0.213f - 0.213f * s)};
    };
    struct Case {
        const char* name;
        std::vector<StateLook> looks;
        bool ownDim;
        bool managerDim;
        float strength; // the button's own dim strength
        Rgb disabled;
    };
    const std::vector<StateLook> withDisable = {{"off", 1, 1, 1}, {"disable", 0.5f, 0.5f, 0.5f}};
    const std::vector<StateLook> withoutDisable = {{"off", 1, 1, 1}};
    // The last case gives the button 0.3 and the manager 0.6 and expects the result for 0.6, so
    // the manager's strength replaces the button's own. The "disable" label multiplies by 0.5, and
    // half of 255 is cut to 127.
    const Case cases[] = {
        {"disable label", withDisable, false, false, 0.3f, Rgb{127, 0, 0}},
        {"no disable label: grey", withoutDisable, false, false, 0.0f, dimmedRed(0.0f)},
        {"own dim look", withDisable, true, false, 0.3f, dimmedRed(0.3f)},
        {"manager's dim and strength", withDisable, false, true, 0.3f, dimmedRed(0.6f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager is shared between the cases, so each one sets the option anew and does not
        // inherit the last.
        drawn.manager().setComponentOption(c.managerDim, 0.6f);
        std::unique_ptr<ButtonComponentNode> button = drawn.make(stateTimeLine(c.looks));
        button->setDimLook(c.ownDim, c.strength);
        // The parentheses keep the commas inside the braces from being taken as further macro
        // arguments.
        EXPECT_EQ(drawn.pixel(*button), (Rgb{255, 0, 0})) << "enabled";

        button->setEnabled(false);
        const Rgb disabled = drawn.pixel(*button);
        for (int i = 0; i < 3; ++i) {
            // The expected bytes are cut, not rounded, and the GPU may round differently, hence a
            // tolerance of 2.
            EXPECT_NEAR(disabled[i], c.disabled[i], 2) << "channel " << i;
        }

        button->setEnabled(true);
        EXPECT_EQ(drawn.pixel(*button), (Rgb{255, 0, 0})) << "enabled again";
    }
}

TEST(ButtonLayout, RelayoutShowsToggleAndBackKey)
{
    ButtonScene scene;
    // Set before the button is made: by the time makeButton returns, the back key has already
    // become a mask on the hit area and the button's own flag is off.
    scene.manager->setKeyShortcuts(true);
    auto button = scene.makeButton(
        buttonXml("B", "<IsUseToggle>true</IsUseToggle><IsToggleDown>true</IsToggleDown><IsBackKey>true</IsBackKey>"));
    EXPECT_EQ(button->getCollisionNode()->getInputMask(), 0x80000000u) << "the back key as a shortcut";
    EXPECT_FALSE(button->isBackKey());
    RecordingButtonListener listener(scene.log);
    button->addListener(&listener);

    // Nothing toggles here. The relayout shows the state the button already has, first through its
    // label and then to the listener, so listeners must expect a report without a touch.
    button->relayoutRecursive();
    EXPECT_EQ(scene.log.lines(), (Lines{"label on_start", "onButtonToggled(down)"}));
}

TEST(ButtonLayout, HitAreaExpansion)
{
    ComponentScene scene;
    auto button = loadButton(scene, buttonWith("<TextName>label</TextName><CollisionName>hit</CollisionName>"));
    tvn::gui::CollisionNode& hit = *button->getCollisionNode();
    // expandHitArea writes the old scale and centre into these, and the caller keeps them to hand
    // back to restoreHitArea.
    float sx = 0, sy = 0, cx = 0, cy = 0;
    EXPECT_FALSE(button->restoreHitArea(1, 1, 0, 0)) << "nothing was expanded";
    hit.setScale(1.5f, 1.5f);

    ASSERT_TRUE(button->expandHitArea(sx, sy, cx, cy, 1, 3.0f));
    EXPECT_FLOAT_EQ(sx, 1.5f);
    EXPECT_FLOAT_EQ(sy, 1.5f);
    // Half the width and the full height of the 100 x 40 area: scaling around the bottom edge
    // makes it grow from there.
    EXPECT_EQ(hit.getCenterShort(), (tvn::gui::GuiNode::ShortPair{50, 40})) << "side 1: the bottom edge";
    const float screenH = scene.manager->getScreenHeight();
    EXPECT_FLOAT_EQ(hit.getScale()[0], 4.5f) << "factor times the old scale along x";
    // Along y the old scale of 1.5 plays no part. The area is stretched to twice the screen's
    // height over its own 40 pixels; a height of 720 would give 18 * 2 = 36.
    EXPECT_FLOAT_EQ(hit.getScale()[1], std::max(1.0f, screenH / 40.0f) * 2.0f);
    EXPECT_TRUE(button->isHitAreaExpanded());

    ASSERT_TRUE(button->restoreHitArea(sx, sy, cx, cy));
    EXPECT_FLOAT_EQ(hit.getScale()[0], 1.5f);
    EXPECT_FLOAT_EQ(hit.getScale()[1], 1.5f);
    EXPECT_FALSE(button->isHitAreaExpanded());
}

} // namespace
} // namespace dravel::test::button
