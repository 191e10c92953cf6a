// Pad focus targets of a scroll view over the grid fixture
// (gui/scroll/targets_grid.gut): buttons "bRC" in rows 300 apart, each with a
// hidden cursor; b01 is hidden, and so are b11 and b12, which the links below
// join into a cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "ScrollSceneSupport.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "tvn/gui/IGuiButtonBehavior.h"

namespace scroll_targets_test {

using dravel::test::CapturingSink;
using dravel::test::scroll::ScrollScene;
using orlet::OlQID;
using tvn::gui::GuiNode;
using tvn::gui::ScrollInputTargetDesc;

// Key-only direction bits and the decide button (face down).
constexpr std::uint32_t kUp = 1;
constexpr std::uint32_t kRight = 2;
constexpr std::uint32_t kDown = 4;
constexpr std::uint32_t kLeft = 8;
constexpr std::uint32_t kDecide = 0x40;

// An empty string for a link gives an empty tag, which leaves that direction without a neighbour.
// The cursor tag is the same for every target, so the cursor has to be looked up inside the
// target's own node.
ScrollInputTargetDesc target(const char* tag, const char* left, const char* right, const char* up, const char* down,
                             std::int32_t focusMode = 0, float focusScale = 1.0f)
{
    ScrollInputTargetDesc desc;
    desc.targetTag = OlQID(tag);
    desc.cursorTag = OlQID("cursor");
    desc.leftTag = OlQID(left);
    desc.rightTag = OlQID(right);
    desc.upTag = OlQID(up);
    desc.downTag = OlQID(down);
    desc.focusMode = focusMode;
    desc.focusScale = focusScale;
    return desc;
}

// gtest builds a new fixture for each test, so each one starts with its own scene and the same six
// records. Tests that need other links or focus modes clear the records and add their own.
class ScrollTargets : public ::testing::Test {
protected:
    ScrollTargets()
    {
        // Screen places are known once a frame has run.
        scene_.frame();
        // Direction keys move the focus only while the scroll view has input focus, so this has to
        // be on before a test sends a key.
        scene_.scroll->setInputFocus(true);
        // b00 → b01 (hidden) → b02 to the right and back to the left;
        // b10 → b11 → b12 → b11 … all hidden; b10 down to b20, which is
        // no target; b00 up to a tag no node bears.
        for (const ScrollInputTargetDesc& desc : {
                 target("b00", "", "b01", "nowhere", "b10"),
                 target("b01", "b00", "b02", "", ""),
                 target("b02", "b01", "", "", ""),
                 target("b10", "", "b11", "b00", "b20"),
                 target("b11", "", "b12", "", ""),
                 target("b12", "", "b11", "", ""),
             }) {
            // The order of adding is kept: b00 becomes record 0, which
            // AddInputTargetFindsNodesByTagAndWarns relies on.
            scene_.scroll->addInputTarget(desc);
        }
    }

    GuiNode& node(const char* tag)
    {
        std::vector<GuiNode*> found;
        scene_.scroll->collectNodesByTag(tvn::gui::GuiNodeKind::Node, OlQID(tag), found);
        EXPECT_FALSE(found.empty()) << tag;
        return *found.front();
    }
    // Searches below the button rather than the whole view, because all the cursors bear the same
    // tag.
    GuiNode& cursorOf(const char* tag) { return *node(tag).findChildByKey(OlQID("cursor")); }
    // Gives an empty string when no target has the focus. Returning a std::string makes the checks
    // against literals compare text, not addresses.
    std::string focused() const { return scene_.scroll->getFocusedInputTarget().c_str(); }

    ScrollScene scene_{dravel::test::readFixture("gui/scroll/targets_grid.gut")};
};

TEST_F(ScrollTargets, SkipInvisibleNeighbour)
{
    // With false as second argument the focus changes without scrolling to the target, so the
    // view's position plays no part here.
    scene_.scroll->focusInputTarget(OlQID("b00"), false);
    ASSERT_TRUE(cursorOf("b00").isVisible());
    // Cleared after the set-up focus, so the counts below see only what the key causes.
    scene_.recorder.clear();

    EXPECT_FALSE(scene_.key(kRight)) << "a focus move is not marked handled";
    EXPECT_EQ(focused(), "b02") << "the hidden b01 is passed through";
    EXPECT_EQ(scene_.recorder.count("target b00->b02"), 1);
    EXPECT_TRUE(cursorOf("b02").isVisible());
    EXPECT_FALSE(cursorOf("b00").isVisible());
    EXPECT_FALSE(cursorOf("b01").isVisible());

    scene_.recorder.clear();
    scene_.key(kLeft);
    EXPECT_EQ(focused(), "b00") << "and back the other way";
    EXPECT_EQ(scene_.recorder.count("target b02->b00"), 1);
}

TEST_F(ScrollTargets, NavigationTable)
{
    // One key word sent from one focused target. When `to` equals `from`, the focus must stay and
    // no change may be reported.
    struct Case {
        const char* from;
        std::uint32_t word;
        const char* to;
        const char* why;
    };
    // Direction bits can be combined: kRight | kDown is 2 | 4 = 6, yet only one direction is
    // followed. The first row also checks that the walk ends: b10 goes to b11, b12 and b11 again
    // without meeting a visible node.
    const Case cases[] = {
        {"b10", kRight, "b10", "a cycle of hidden neighbours"},
        {"b00", kLeft | kDown, "b00", "left is tested first and has no link; down is not looked at"},
        {"b00", kUp, "b00", "a neighbour tag no node bears leaves the link empty"},
        {"b10", kDown, "b10", "a visible neighbour that is no target"},
        {"b00", kRight | kDown, "b02", "right before down"},
        {"b10", kUp | kLeft, "b10", "left has no link, so nothing, even with up"},
    };
    for (const Case& c : cases) {
        // Each row sets its own start, since a row that moves leaves the focus elsewhere, as the
        // fifth does on b02.
        scene_.scroll->focusInputTarget(OlQID(c.from), false);
        scene_.recorder.clear();
        scene_.key(c.word);
        // Made a std::string first, because comparing two const char pointers would compare
        // addresses.
        const bool moved = std::string(c.from) != c.to;
        EXPECT_EQ(focused(), c.to) << c.why;
        EXPECT_EQ(scene_.recorder.count("target " + std::string(c.from) + "->" + c.to), moved ? 1 : 0) << c.why;
    }
}

TEST_F(ScrollTargets, NavigationNeedsFocusInputAndTwoTargets)
{
    scene_.scroll->focusInputTarget(OlQID("b00"), false);
    // Taking the input focus away keeps the focused target; only the navigation stops.
    scene_.scroll->setInputFocus(false);
    scene_.key(kRight);
    EXPECT_EQ(focused(), "b00");

    scene_.scroll->setInputFocus(true);
    // b02 stays visible in the layout but loses its record, so b00 is the only target left.
    scene_.scroll->clearInputTargets();
    scene_.scroll->addInputTarget(target("b00", "", "b02", "", ""));
    scene_.scroll->focusInputTarget(OlQID("b00"), false);
    scene_.key(kRight);
    EXPECT_EQ(focused(), "b00") << "one target: no navigation";
}

TEST_F(ScrollTargets, AddInputTargetFindsNodesByTagAndWarns)
{
    // A reference to the live list, so the size checks further down see later additions without
    // fetching it again.
    const auto& targets = scene_.scroll->getInputTargets();
    ASSERT_EQ(targets.size(), 6u);
    EXPECT_EQ(targets[0].node, &node("b00"));
    EXPECT_EQ(targets[0].cursor, &cursorOf("b00")) << "the cursor is the target's own";
    EXPECT_EQ(targets[0].right, &node("b01"));
    EXPECT_EQ(targets[0].down, &node("b10"));
    EXPECT_EQ(targets[0].left, nullptr);
    EXPECT_EQ(targets[0].up, nullptr) << "no node bears the tag";

    CapturingSink sink;
    scene_.scroll->addInputTarget(target("", "b00", "", "", ""));
    scene_.scroll->addInputTarget(target("nothing", "b00", "", "", ""));
    EXPECT_EQ(targets.size(), 6u);
    EXPECT_TRUE(sink.contains("[tvngui] addInputTarget : ターゲットタグが無い"));
    EXPECT_TRUE(sink.contains("[tvngui] addInputTarget : nothing タグに該当するノードが無い"));

    // An empty cursor tag gives no cursor rather than the first untagged
    // node of the target (its hit area), which would hide with the focus.
    ScrollInputTargetDesc noCursor = target("b20", "", "", "", "");
    // target() fills in "cursor", so the empty tag has to be set afterwards.
    noCursor.cursorTag = OlQID();
    scene_.scroll->addInputTarget(noCursor);
    ASSERT_EQ(targets.size(), 7u);
    EXPECT_EQ(targets.back().cursor, nullptr);
    scene_.scroll->focusInputTarget(OlQID("b20"), false);
    EXPECT_EQ(focused(), "b20");
    EXPECT_TRUE(node("b20").findChildByKey(OlQID("hit"))->isVisible());
}

TEST_F(ScrollTargets, FocusShowsCursorAndScalesInFocusMode1)
{
    // The fixture's records use focus mode 0, so they are dropped before the same buttons are
    // added with mode 1.
    scene_.scroll->clearInputTargets();
    scene_.scroll->addInputTarget(target("b00", "", "b02", "", "", 1, 1.5f));
    scene_.scroll->addInputTarget(target("b02", "b00", "", "", "", 1, 1.25f));
    auto extraScale = [&](const char* tag) { return *node(tag).getScaleFactorRef(); };

    scene_.scroll->focusInputTarget(OlQID("b00"), false);
    EXPECT_EQ(extraScale("b00"), (GuiNode::Pair{1.5f, 1.5f}));
    EXPECT_EQ(extraScale("b02"), (GuiNode::Pair{1.0f, 1.0f}));
    EXPECT_EQ(node("b00").getCenterShort(), (GuiNode::ShortPair{40, 40})) << "scaled about its centre";

    // The scale belongs to the record, not to the move: b00 falls back from 1.5 to 1 while b02
    // takes its own 1.25.
    scene_.key(kRight);
    EXPECT_EQ(extraScale("b00"), (GuiNode::Pair{1.0f, 1.0f}));
    EXPECT_EQ(extraScale("b02"), (GuiNode::Pair{1.25f, 1.25f}));

    // A tag no target bears unfocuses them all.
    scene_.scroll->focusInputTarget(OlQID("nothing"), false);
    EXPECT_EQ(focused(), "");
    EXPECT_EQ(extraScale("b02"), (GuiNode::Pair{1.0f, 1.0f}));
    EXPECT_FALSE(cursorOf("b00").isVisible());
    EXPECT_FALSE(cursorOf("b02").isVisible());
}

TEST_F(ScrollTargets, FocusScrollsTheTargetIntoView)
{
    // The expected "move scroll" line is read from the log, so the threshold is set to Debug
    // before anything is focused.
    dravel::test::ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
    CapturingSink sink;
    // The fixture links b10 down to b20 but gives b20 no record, so it must be added before it can
    // take the focus.
    scene_.scroll->addInputTarget(target("b20", "", "", "b10", ""));
    // b20's centre sits at 650; centring it asks for −500, held to the
    // view's end at 300 − 700.
    scene_.scroll->focusInputTarget(OlQID("b20"), true);
    // Centring in the 300 high frame asks for 150 - 650 = -500. The view is 700 high, so its
    // lowest position is 300 - 700 = -400.
    EXPECT_TRUE(scene_.scroll->isAutoScrolling());
    EXPECT_TRUE(sink.contains("move scroll 0.000000, -400.000000"));
    // About 54 frames of 1/60 s, enough for the automatic scroll to arrive and switch itself off.
    scene_.run(0.9f);
    EXPECT_FLOAT_EQ(scene_.viewY(), -400.0f);
    EXPECT_FALSE(scene_.scroll->isAutoScrolling());

    // Already in view: no scroll starts.
    sink.clear();
    // At -400 b20's centre lies at 650 - 400 = 250, inside the frame though not in its middle, and
    // that is enough to stay put.
    scene_.scroll->focusInputTarget(OlQID("b20"), true);
    EXPECT_FALSE(scene_.scroll->isAutoScrolling());
    EXPECT_FALSE(sink.contains("move scroll"));
}

TEST_F(ScrollTargets, TargetsWhoseNodeIsGoneAreSkipped)
{
    scene_.scroll->focusInputTarget(OlQID("b02"), false);
    tvn::gui::IGuiNode* gone = &node("b02");
    // Removes the node while its record and b01's link to it were already set up. The pointer must
    // not be used after this.
    ASSERT_TRUE(scene_.view().deleteDuplicate(gone));

    EXPECT_EQ(focused(), "") << "its record no longer counts as focused";
    scene_.scroll->focusInputTarget(OlQID("b00"), false);
    EXPECT_EQ(focused(), "b00");
    scene_.recorder.clear();
    // b00 leads to the hidden b01, whose right link was b02; with that node gone there is nowhere
    // to land.
    scene_.key(kRight);
    EXPECT_EQ(focused(), "b00") << "the walk through b01 ends at the link to the gone node";
    EXPECT_EQ(scene_.recorder.count("target b00->b02"), 0);
}

class ClickCounter : public tvn::gui::IGuiButtonBehavior {
public:
    void onButtonClicked(tvn::gui::IGuiButtonComponent* /*button*/, const orlet::OlQID& /*param*/, std::int32_t /*x*/,
                         std::int32_t /*y*/) override
    {
        ++clicks;
    }
    int clicks = 0;
};

TEST_F(ScrollTargets, ConfirmClicksTheFocusedEnabledButton)
{
    ClickCounter counter;
    tvn::gui::ButtonComponentNode& button = *node("b00").asButtonComponent();
    // The button is given the address of a local object, while the scene outlives the test body,
    // hence the removal at the end.
    button.addListener(&counter);
    scene_.scroll->focusInputTarget(OlQID("b00"), false);
    scene_.recorder.clear();

    EXPECT_TRUE(scene_.key(kDecide));
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_TRUE(scene_.recorder.lines.empty()) << "a click ends the input step before the listeners";

    button.setButtonEnabled(false);
    scene_.recorder.clear();
    // The recorder's `handle` is 0 here, so its onInput adds nothing to the handled count and the
    // key comes back unhandled.
    EXPECT_FALSE(scene_.key(kDecide));
    EXPECT_EQ(counter.clicks, 1) << "a disabled button is not clicked";
    // key() passes one word as held, pressed and repeated, so the mark is expected in all three.
    const std::string marked = std::to_string(kDecide | tvn::gui::ScrollviewComponentNode::kConfirmMark);
    EXPECT_EQ(scene_.recorder.count("input " + marked + "," + marked + "," + marked), 1)
        << "the listeners get the marked words instead";

    // Enabled again first, so that the missing focus is the only thing left to prevent a click.
    button.setButtonEnabled(true);
    scene_.scroll->focusInputTarget(OlQID("nothing"), false);
    EXPECT_FALSE(scene_.key(kDecide)) << "no focused target";
    EXPECT_EQ(counter.clicks, 1);
    button.removeListener(&counter);
}

} // namespace scroll_targets_test
