// A button's own layout properties (read from TextName on, in document
// order), its copies, its state labels with a variant, the looks of
// enabling and disabling, the relayout that shows a toggle, and the hit
// area's expansion for a swipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ButtonTestSupport.h"
#include "tvn/gui/CollisionNode.h"
#include "tvn/gui/GuiNames.h"
#include "tvn/gui/ImageNode.h"
#include "tvn/gui/TextNode.h"

namespace dravel::test::button {
namespace {

using Lines = std::vector<std::string>;
using tvn::gui::ButtonComponentNode;

// Makes the button through the scene and lays it out once, so a test sees it after a first
// relayout. A null from make is passed on unchanged; callers assert on it or go straight to using
// the button.
std::unique_ptr<ButtonComponentNode> loadButton(ComponentScene& scene, const std::string& xml)
{
    auto button = scene.make("ButtonComponentNode", xml, &tvn::gui::GuiNode::asButtonComponent);
    if (button != nullptr) {
        button->relayoutRecursive();
    }
    return button;
}

// Puts `before` and then `ownProperties` after the Children element, so a test can place an
// element ahead of TextName. The "hit" and "label" nodes are direct children of the button, while
// "icon" lies one level deeper, under "deep", with chip 5 of its own. The button and its hit node
// are both 100 by 40, which the hit area test relies on.
std::string buttonWith(const std::string& ownProperties, const std::string& before = {})
{
    const std::string size = "<Size><W>100</W><H>40</H></Size>";
    return "<ButtonComponentNode xmlns:xsi=\"x\"><Name>B</Name>" + size + "<Children><CollisionNode><Name>hit</Name>" +
           size +
           "</CollisionNode><TextNode><Name>label</Name></TextNode>"
           "<ComponentNode><Name>deep</Name><Children>"
           "<ImageNode><Name>icon</Name><ChipIndex>5</ChipIndex></ImageNode>"
           "</Children></ComponentNode></Children>" +
           before + ownProperties + "</ButtonComponentNode>";
}

TEST(ButtonLayout, PropertiesFromTextNameOnInOrder)
{
    ComponentScene scene;
    // Document order matters twice here. SeNo 99 comes ahead of TextName and must lose to the 12
    // after it, and IsToggleDown comes ahead of IsUseToggle, so it has no effect.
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
    EXPECT_EQ(button->getCollisionNode()->getInputMask(), 0x200u);
    EXPECT_TRUE(button->getCollisionNode()->isButtonHitArea());
    // BindDirect and FontSize stand in the button's own element, but their values end up on the
    // text node that TextName names.
    tvn::gui::TextNode* text = button->getTextNode()->asTextNode();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getBindDirect(), orlet::OlQID("title"));
    EXPECT_EQ(text->getFontSize(), 18);
    ASSERT_NE(button->getImageNode(), nullptr) << "found anywhere below the button";
    EXPECT_EQ(button->getImageNode()->getChipIndex(), 0) << "chip 0 without ImageExChipIndex";

    // The icon's own chip 5 gives way in both cases: to 0 above, where no ImageExChipIndex is
    // given, and to 3 here.
    auto chosen = loadButton(scene, buttonWith("<TextName>label</TextName><ImageNameEx>icon</ImageNameEx>"
                                               "<ImageExChipIndex>3</ImageExChipIndex>"));
    EXPECT_EQ(chosen->getImageNode()->getChipIndex(), 3);

    // ActionParam is in the layout, but with no TextName ahead of it the reading never starts and
    // the parameter stays empty.
    auto before = loadButton(scene, buttonWith("", "<ActionParam>early</ActionParam>"));
    EXPECT_EQ(before->getActionParam(), orlet::OlQID()) << "no TextName: none of the button's properties";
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
    // clone returns a node that the caller owns. With a null argument the copy stands on its own
    // beside the original.
    std::unique_ptr<tvn::gui::GuiNode> copy(button->clone(nullptr));
    ButtonComponentNode* copied = copy->asButtonComponent();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getActionParam(), orlet::OlQID("go"));
    EXPECT_TRUE(copied->isUseToggle());
    EXPECT_TRUE(copied->getListeners().empty()) << "listeners stay with the original";
    ASSERT_NE(copied->getCollisionNode(), nullptr);
    // A copied pointer would pass the null check and still lead into the original's tree, so the
    // node must differ and must have the copy as its parent.
    EXPECT_NE(copied->getCollisionNode(), button->getCollisionNode());
    EXPECT_EQ(copied->getCollisionNode()->getParent(), copied);
    ASSERT_NE(copied->getTextNode(), nullptr);
    EXPECT_EQ(copied->getTextNode()->getParent(), copied);
    // The icon's parent is "deep", not the button, so only the chip is checked: 2 from
    // ImageExChipIndex, not the 5 of the icon's own layout.
    ASSERT_NE(copied->getImageNode(), nullptr);
    EXPECT_EQ(copied->getImageNode()->getChipIndex(), 2);
}

TEST(ButtonLayout, StateLabelVariant)
{
    ComponentScene scene;
    auto button = loadButton(scene, buttonWith("<TextName>label</TextName>"));
    // The variant number is written straight after the label's name, so "down_start" with 2
    // becomes "down_start2".
    button->setLabelVariant(2);
    EXPECT_EQ(button->getStateLabel(tvn::gui::GuiLabel::DownStart), orlet::OlQID("down_start2"));
    EXPECT_EQ(button->getStateLabel(tvn::gui::GuiLabel::OffStart), orlet::OlQID("off_start")) << "never varied";
    // "down_on_start" already takes 13 characters, so only the first digit of 123 fits within 14.
    button->setLabelVariant(123);
    EXPECT_EQ(button->getStateLabel(tvn::gui::GuiLabel::DownOnStart), orlet::OlQID("down_on_start1"))
        << "cut to 14 characters by the format buffer";
    // Variant 0 leaves the plain name: "off", not "off0".
    button->setLabelVariant(0);
    EXPECT_EQ(button->getStateLabel(tvn::gui::GuiLabel::Off), orlet::OlQID("off"));
}

TEST(ButtonLayout, EnablingLooks)
{
    // One way of showing a disabled button. `disabling` holds the log lines of setEnabled(false)
    // alone, and `strength` is what the child reports afterwards, 0 when a label is played instead
    // of dimming.
    struct Case {
        const char* name;
        std::vector<StateLook> looks;
        bool ownDim;
        bool managerDim;
        Lines disabling;
        bool dimmedWhileDisabled;
        float strength;
    };
    const std::vector<StateLook> withDisable = {{"off", 1, 1, 1}, {"disable", 0.5f, 0.5f, 0.5f}};
    const std::vector<StateLook> withoutDisable = {{"off", 1, 1, 1}};
    // A "disable" label is played only when neither dim flag is set. The second row has no such
    // label and falls back to dimming with the button's own 0.3, even though its own flag is off.
    // The last row takes the manager's 0.6 over that 0.3. Both flags set together is not covered.
    const Case cases[] = {
        {"disable label", withDisable, false, false, {"label disable"}, false, 0.0f},
        {"no disable label dims", withoutDisable, false, false, {}, true, 0.3f},
        {"own dim look", withDisable, true, false, {}, true, 0.3f},
        {"manager's dim", withDisable, false, true, {}, true, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonScene scene;
        // The manager's strength is 0.6 in every row, so a result of 0.3 shows that the button's
        // own value was used.
        scene.manager->setComponentOption(c.managerDim, 0.6f);
        auto button =
            scene.makeButton(buttonXml("B", "", stateTimeLine(c.looks), "<ImageNode><Name>i</Name></ImageNode>"));
        button->setDimLook(c.ownDim, 0.3f);
        // Dimming is checked on a child that follows the collision node, since the look has to
        // reach the nodes below the button.
        tvn::gui::GuiNode* child = button->getCollisionNode()->getNextSibling();
        ASSERT_NE(child, nullptr);

        button->setEnabled(false);
        EXPECT_EQ(scene.log.lines(), c.disabling);
        EXPECT_FALSE(button->isButtonEnabled());
        EXPECT_FALSE(button->isEnabled()) << "the node's own flag follows";
        EXPECT_EQ(child->isDimmed(), c.dimmedWhileDisabled);
        EXPECT_FLOAT_EQ(child->getDimStrength(), c.strength);
        // Cleared so that the comparison after enabling sees only the lines of that step.
        scene.log.clear();

        button->setEnabled(true);
        EXPECT_FALSE(child->isDimmed());
        // This depends on the two flags and not on the time line: the row without a "disable"
        // label dims when disabled, yet still plays "off" when enabled again.
        const bool labelLook = !c.ownDim && !c.managerDim;
        EXPECT_EQ(scene.log.lines(), labelLook ? Lines{"label off"} : Lines{});
    }
}

TEST(ButtonLayout, RelayoutShowsToggleAndBackKey)
{
    ButtonScene scene;
    // Switched on before the button is made, because the mask and the back key flag are checked
    // without another relayout.
    scene.manager->setKeyShortcuts(true);
    auto button = scene.makeButton(
        buttonXml("B", "<IsUseToggle>true</IsUseToggle><IsToggleDown>true</IsToggleDown><IsBackKey>true</IsBackKey>"));
    EXPECT_EQ(button->getCollisionNode()->getInputMask(), 0x80000000u) << "the back key as a shortcut";
    EXPECT_FALSE(button->isBackKey());
    // Added after the button is made, so the listener hears only the relayout called below.
    RecordingButtonListener listener(scene.log);
    button->addListener(&listener);

    // IsUseToggle precedes IsToggleDown here, so the down state is accepted. The relayout plays
    // its label first and then tells the listener.
    button->relayoutRecursive();
    EXPECT_EQ(scene.log.lines(), (Lines{"label on_start", "onButtonToggled(down)"}));
}

TEST(ButtonLayout, HitAreaExpansion)
{
    ComponentScene scene;
    auto button = loadButton(scene, buttonWith("<TextName>label</TextName><CollisionName>hit</CollisionName>"));
    tvn::gui::CollisionNode& hit = *button->getCollisionNode();
    float sx = 0, sy = 0, cx = 0, cy = 0;
    EXPECT_FALSE(button->restoreHitArea(1, 1, 0, 0)) << "nothing was expanded";
    // A scale other than 1 tells a true restore from a reset to 1, and makes the multiplication
    // along x visible: 3 times 1.5 is 4.5.
    hit.setScale(1.5f, 1.5f);

    // The old scale and centre are written to the four output values. The caller has to keep them,
    // since restoreHitArea takes them back as arguments.
    ASSERT_TRUE(button->expandHitArea(sx, sy, cx, cy, 1, 3.0f));
    EXPECT_FLOAT_EQ(sx, 1.5f);
    EXPECT_FLOAT_EQ(sy, 1.5f);
    EXPECT_EQ(hit.getCenterShort(), (tvn::gui::GuiNode::ShortPair{50, 40})) << "side 1: the bottom edge";
    const float screenH = scene.manager->getScreenHeight();
    EXPECT_FLOAT_EQ(hit.getScale()[0], 4.5f) << "factor times the old scale along x";
    // The hit node is 40 high, so a screen height of 720 would give 18, doubled to 36. The
    // quotient is held at 1 or more, and unlike along x the old scale of 1.5 plays no part.
    EXPECT_FLOAT_EQ(hit.getScale()[1], std::max(1.0f, screenH / 40.0f) * 2.0f);
    EXPECT_TRUE(button->isHitAreaExpanded());

    ASSERT_TRUE(button->restoreHitArea(sx, sy, cx, cy));
    EXPECT_FLOAT_EQ(hit.getScale()[0], 1.5f);
    EXPECT_FLOAT_EQ(hit.getScale()[1], 1.5f);
    EXPECT_FALSE(button->isHitAreaExpanded());
}

} // namespace
} // namespace dravel::test::button
