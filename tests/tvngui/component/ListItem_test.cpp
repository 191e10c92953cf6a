/*
 * Drives a list item the way a scene would and checks what its listener hears, which timeline
 * label plays and where the item stands. Touches and clicks enter at the item's hit area, the item
 * turns them into item events, and ItemRecorder keeps those as text lines for comparison.
 * ItemScene builds and lays out the item before a test can attach a recorder, so that first
 * relayout leaves no line behind. Selection, hiding and sliding are called on the item directly;
 * their results show once the timeline or the update has been advanced by hand. Each test makes
 * its own scenes, so nothing carries over between tests.
 */
#include "../../../tvngui/src/component/ListItemComponentNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../timeline/TimeLineTestSupport.h"
#include "CapturingSink.h"
#include "ComponentSceneSupport.h"
#include "Fixtures.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "tvn/gui/GuiManager.h"
#include "../../../tvngui/src/component/IGuiListItemBehavior.h"
#include "tvn/gui/NodeTimeLine.h"
#include "../touch/ScriptedTouchDriver.h"

namespace dravel::test {
namespace list_item_test {

using tvn::gui::CollisionNode;
using tvn::gui::GuiNode;
using tvn::gui::ListItemComponentNode;

// Every item event as one line: "down 3,4", "clicked 3,4", "selected" …
class ItemRecorder : public tvn::gui::IGuiListItemBehavior {
public:
    using Item = ListItemComponentNode;

    void onItemLoaded(Item* /*item*/) override { lines.push_back("loaded"); }
    void onItemCancel(Item* /*item*/) override { lines.push_back("cancel"); }
    void onItemClicked(Item* /*item*/, std::int32_t x, std::int32_t y) override { push("clicked", x, y); }
    void onItemDown(Item* /*item*/, std::int32_t x, std::int32_t y) override { push("down", x, y); }
    void onItemSelected(Item* /*item*/) override { lines.push_back("selected"); }
    void onItemLongPressed(Item* /*item*/, std::int32_t x, std::int32_t y) override { push("long", x, y); }
    void onItemUp(Item* /*item*/, std::int32_t x, std::int32_t y) override { push("up", x, y); }
    void onItemIn(Item* /*item*/, std::int32_t x, std::int32_t y) override { push("in", x, y); }
    void onItemEnd(Item* /*item*/) override { lines.push_back("end"); }
    void onItemOut(Item* /*item*/, std::int32_t x, std::int32_t y) override { push("out", x, y); }
    void onItemOver(Item* /*item*/, std::int32_t x, std::int32_t y) override { push("over", x, y); }
    void onItemLeave(Item* /*item*/, std::int32_t x, std::int32_t y) override { push("leave", x, y); }

    // Grows in call order until a test clears it, so a comparison with the whole vector checks the
    // order and the absence of extra events as well.
    std::vector<std::string> lines;

private:
    void push(const char* what, std::int32_t x, std::int32_t y)
    {
        // The first operand has to be a std::string, since two C strings cannot be joined with +.
        // With "down", 5 and 6 the line becomes "down 5,6".
        lines.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
};

// The fixture row (gui/lists/item_row.gut), laid out so that it listens to
// its hit area and its timeline.
struct ItemScene : ComponentScene {
    // Null when the layout did not yield a list item, which is why the tests assert on it before
    // calling the helpers below; those dereference it unchecked.
    std::unique_ptr<ListItemComponentNode> item;

    explicit ItemScene(const std::string& xml = readFixture("gui/lists/item_row.gut"))
    {
        item = make("ListItemComponentNode", xml, &GuiNode::asListItemComponent);
        if (item != nullptr) {
            // Needed before hit-area events reach the item. It also raises the "loaded" event,
            // which goes unheard here because no listener is attached yet.
            item->relayoutRecursive();
        }
    }
    // For layouts that have a hit area. An item made by plainItem() has none, so this must not be
    // called on it.
    CollisionNode& hit() { return *item->getCollisionNode(); }
    // Needs an item with a timeline; plainItem() without an argument gives none. The text is
    // copied out, so the result stays as it was when the timeline moves on.
    std::string currentLabel() { return item->getTimeLine()->getCurrentLabel().c_str(); }
    void advance(float seconds)
    {
        // Splits the time into four equal updates, so 0.2 s runs as four of 0.05 s. An animation
        // that ends partway through still gets the remaining updates, in which whatever follows it
        // can run.
        for (int i = 0; i < 4; ++i) {
            item->advanceTimeLineRecursive(seconds / 4.0f, true);
        }
    }
};

// A 100 x 40 item without a hit area, with `timeLine` when given.
std::string plainItem(const std::string& timeLine = {})
{
    // The timeline text goes in as the last element, after the empty child list; left empty, the
    // item has neither hit area nor timeline.
    return "<ListItemComponentNode xmlns:xsi=\"x\"><Name>plain</Name><Size><W>100</W><H>40</H></Size><Children/>" +
           timeLine + "</ListItemComponentNode>";
}

TEST(ListItem, OneBehaviourTheSecondRefused)
{
    ItemScene scene;
    ASSERT_NE(scene.item, nullptr);
    ItemRecorder first;
    ItemRecorder second;
    // Created once the scene stands, so nothing logged during the layout can count towards the
    // single entry expected below.
    CapturingSink log;
    scene.item->addBehavior(&first);
    scene.item->addBehavior(&second);
    EXPECT_EQ(scene.item->getBehavior(), &first);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, orlet::OlLogLevel::Warn);
    EXPECT_TRUE(log.contains("ListItemComponentNode::addBehavior - over 1"));

    // The press goes in at the hit area rather than the item, which shows that the refused
    // listener is also left out of real event delivery.
    dravel::test::touchPress(scene.hit(), 5, 6);
    EXPECT_EQ(first.lines, std::vector<std::string>{"down 5,6"});
    EXPECT_TRUE(second.lines.empty());

    // Only the stored listener is removed; a relayout then tells nobody.
    scene.item->removeBehavior(&second);
    EXPECT_EQ(scene.item->getBehavior(), &first);
    scene.item->removeBehavior(&first);
    EXPECT_EQ(scene.item->getBehavior(), nullptr);
    // With the place free again the listener refused earlier is accepted, and the relayout gives
    // it exactly one "loaded".
    scene.item->addBehavior(&second);
    scene.item->relayoutRecursive();
    EXPECT_EQ(second.lines, std::vector<std::string>{"loaded"});
}

// Each hit-area event and the item events it becomes, in order.
TEST(ListItem, CollisionEventsBecomeItemEvents)
{
    struct Case {
        const char* event;
        // Calls one hit-area handler on the item directly, bypassing the touch handling, so each
        // row sees the effect of a single event.
        std::function<void(ListItemComponentNode&, CollisionNode*)> raise;
        std::vector<std::string> expected;
    };
    // Leaving and entering each become two item events: "out" is followed by "leave", and "in" by
    // "over". A hit-area "over" by itself is swallowed, so the item's "over" comes from "in" here.
    // The rows with an empty list are events the item does not forward.
    const Case cases[] = {
        {"down", [](auto& i, auto* n) { i.onDown(n, 1, 2); }, {"down 1,2"}},
        {"up", [](auto& i, auto* n) { i.onUp(n, 1, 2); }, {"up 1,2"}},
        {"clicked", [](auto& i, auto* n) { i.onClicked(n, 1, 2); }, {"clicked 1,2"}},
        {"long", [](auto& i, auto* n) { i.onLongPressed(n, 1, 2); }, {"long 1,2"}},
        {"out", [](auto& i, auto* n) { i.onOut(n, 1, 2); }, {"out 1,2", "leave 1,2"}},
        {"in", [](auto& i, auto* n) { i.onIn(n, 1, 2); }, {"in 1,2", "over 1,2"}},
        {"leave", [](auto& i, auto* n) { i.onLeave(n, 1, 2); }, {"leave 1,2"}},
        {"cancel", [](auto& i, auto* n) { i.onCancel(n); }, {"cancel"}},
        {"end", [](auto& i, auto* n) { i.onEnd(n); }, {"end"}},
        {"press", [](auto& i, auto* n) { i.onPress(n, 1, 2); }, {}},
        {"move", [](auto& i, auto* n) { i.onMove(n, 1, 2); }, {}},
        {"over", [](auto& i, auto* n) { i.onOver(n, 1, 2); }, {}},
        {"flick", [](auto& i, auto* n) { i.onFlick(n, 1); }, {}},
    };
    ItemScene scene;
    ASSERT_NE(scene.item, nullptr);
    ItemRecorder recorder;
    scene.item->addBehavior(&recorder);
    for (const Case& c : cases) {
        recorder.lines.clear();
        c.raise(*scene.item, &scene.hit());
        EXPECT_EQ(recorder.lines, c.expected) << c.event;
    }
    // A disabled item passes none of them on.
    scene.item->setItemEnabled(false);
    for (const Case& c : cases) {
        recorder.lines.clear();
        c.raise(*scene.item, &scene.hit());
        EXPECT_TRUE(recorder.lines.empty()) << c.event;
    }
}

// A click through the hit area always logs its line; the listener hears it
// unless the item is disabled or both suppression flags are set.
TEST(ListItem, ClickLineAndSuppression)
{
    struct Case {
        const char* name;
        bool enabled;
        bool firstFlag;
        bool secondFlag;
        // False for a disabled item and when both flags are set; one flag alone does not silence
        // the click.
        bool heard;
    };
    const Case cases[] = {
        {"plain", true, false, false, true},          {"disabled", false, false, false, false},
        {"first flag only", true, true, false, true}, {"second flag only", true, false, true, true},
        {"both flags", true, true, true, false},
    };
    for (const Case& c : cases) {
        ItemScene scene;
        ASSERT_NE(scene.item, nullptr);
        ItemRecorder recorder;
        scene.item->addBehavior(&recorder);
        scene.item->setItemEnabled(c.enabled);
        scene.hit().setClickSuppression(c.firstFlag, c.secondFlag);
        // Set up just before the click, so the line looked for must come from the click itself. It
        // is expected in the disabled and suppressed cases too.
        CapturingSink log;
        scene.hit().click();
        EXPECT_TRUE(log.contains("[tvngui] ListItemComponentNode::onCollisionClick row")) << c.name;
        // Searches for the click instead of comparing the whole record, so other events raised
        // along with it do not matter.
        const bool clicked =
            std::find(recorder.lines.begin(), recorder.lines.end(), "clicked 100,20") != recorder.lines.end();
        EXPECT_EQ(clicked, c.heard) << c.name;
    }
}

TEST(ListItem, SetSelectedPlaysItsLabelAndTellsTheListener)
{
    // An immediate change jumps to "select" or "off", a gradual one plays the matching "_start"
    // label. Selecting tells the listener; deselecting does so only in the row where the manager
    // is in fixed setup mode.
    struct Case {
        bool selected;
        bool immediate;
        bool locked;
        const char* label;
        bool told;
    };
    const Case cases[] = {
        {true, true, false, "select", true},     {true, false, false, "select_start", true},
        {false, true, false, "off", false},      {false, false, false, "off_start", false},
        {false, false, true, "off_start", true},
    };
    for (const Case& c : cases) {
        ItemScene scene;
        ASSERT_NE(scene.item, nullptr);
        ItemRecorder recorder;
        scene.item->addBehavior(&recorder);
        // A fresh item is unselected, so deselecting it would be no change. It is selected first,
        // before the setup mode is switched, and the line this records is cleared below.
        if (!c.selected) {
            scene.item->setSelected(true, true);
        }
        scene.manager->setFixedSetupMode(c.locked);
        recorder.lines.clear();
        scene.item->setSelected(c.selected, c.immediate);
        EXPECT_EQ(scene.item->isSelected(), c.selected);
        EXPECT_EQ(scene.currentLabel(), c.label);
        EXPECT_EQ(recorder.lines.size(), c.told ? 1u : 0u) << c.label;
        // The same value again changes nothing.
        scene.item->getTimeLine()->play(orlet::OlQID("off"));
        // Repeats the value with the other immediacy. The timeline was put on "off" beforehand so
        // that a newly played label would show: in the first row it would turn to "select_start".
        scene.item->setSelected(c.selected, !c.immediate);
        EXPECT_EQ(scene.currentLabel(), "off");
        EXPECT_EQ(recorder.lines.size(), c.told ? 1u : 0u) << c.label;
    }
}

TEST(ListItem, ShowPendingIsVisibleAtTheNextUpdate)
{
    ItemScene scene;
    ASSERT_NE(scene.item, nullptr);
    scene.item->hide(true);
    scene.item->setPosition(30.0f, 40.0f);
    // The show is only prepared: the item stays hidden, but its position is worked out and it
    // takes part in updates again, which it must for the next update to reach it and complete the
    // show.
    scene.item->prepareShow();
    // Brought up to date although still hidden.
    EXPECT_FLOAT_EQ(scene.item->getScreenBounds()[0], 30.0f);
    EXPECT_TRUE(scene.item->isShowPending());
    EXPECT_TRUE(scene.item->isHidden());
    EXPECT_FALSE(scene.item->isUpdateSkipped());

    // A step of zero is enough, because the pending show depends on an update taking place and not
    // on time passing.
    scene.item->updateRecursive(0.0f, false);
    EXPECT_FALSE(scene.item->isShowPending());
    EXPECT_TRUE(scene.item->isVisible());
    EXPECT_FALSE(scene.item->isHidden());

    // A hide drops a pending show; the list can still hide a shown item.
    scene.item->hide(true);
    scene.item->prepareShow();
    scene.item->hide(true);
    EXPECT_FALSE(scene.item->isShowPending());
    EXPECT_TRUE(scene.item->isUpdateSkipped());
    scene.item->show(true);
    // Hiding by the list is a separate state: the item counts as hidden although show() has just
    // been called on it.
    scene.item->setHiddenByList(true);
    EXPECT_TRUE(scene.item->isHidden());
}

TEST(ListItem, SlideEasesInFromFourHundred)
{
    // Directions 1 and 2 slide along x from -400 and 400, directions 3 and 4 along y in the same
    // way. The other axis stays at 0.
    struct Case {
        std::uint8_t direction;
        int axis;
        float start;
    };
    const Case cases[] = {{1, 0, -400.0f}, {2, 0, 400.0f}, {3, 1, -400.0f}, {4, 1, 400.0f}};
    // The slide follows a quarter sine wave over 0.2 s. At 0.1 s it is halfway, at an angle of
    // pi/4, so 400 * (1 - 0.7071), about 117.2, is still left to go.
    const float half = 400.0f * (1.0f - std::sin(0.7853982f));
    for (const Case& c : cases) {
        ItemScene scene(plainItem());
        ASSERT_NE(scene.item, nullptr);
        scene.item->startSlide(c.direction);
        // Refers to the item's own offset, so the later checks read the current value without
        // fetching it again.
        const tvn::gui::IGuiNode::Pair& offset = *scene.item->getExtraOffsetRef();
        EXPECT_FLOAT_EQ(offset[c.axis], c.start);
        EXPECT_FLOAT_EQ(offset[1 - c.axis], 0.0f);
        EXPECT_FALSE(scene.item->isIdle());
        scene.item->advanceTimeLineRecursive(0.1f, true);
        EXPECT_NEAR(offset[c.axis], c.start > 0 ? half : -half, 0.05f) << int(c.direction);
        // Brings the total to 0.25 s, past the end of the slide. The offset must stop at exactly 0
        // and not swing beyond it.
        scene.item->advanceTimeLineRecursive(0.15f, true);
        EXPECT_FLOAT_EQ(offset[c.axis], 0.0f);
        EXPECT_TRUE(scene.item->isSlideDone());
        EXPECT_TRUE(scene.item->isIdle());
    }

    // An item with "in_item_start" plays it instead.
    const std::string timeLine = xmlTimeLine(
        {xmlList(kLabelType, {xmlLabel(0, "Play", "in_item_start"), xmlLabel(6, "Stop", "in_item_start_e")})});
    ItemScene labelled(plainItem(timeLine));
    ASSERT_NE(labelled.item, nullptr);
    // The direction has no effect here: the offset stays 0 and the label does the work. The item
    // is still not idle, since the label's animation is running.
    labelled.item->startSlide(2);
    EXPECT_FALSE(labelled.item->isSlideActive());
    EXPECT_FLOAT_EQ((*labelled.item->getExtraOffsetRef())[0], 0.0f);
    EXPECT_EQ(labelled.currentLabel(), "in_item_start");
    EXPECT_FALSE(labelled.item->isIdle());
}

// "on_start" ending plays "off"; an ending "out_start" hides nothing.
TEST(ListItem, AnimationEnds)
{
    ItemScene scene;
    ASSERT_NE(scene.item, nullptr);
    scene.item->playAnimation(orlet::OlQID("on_start"));
    scene.advance(0.2f);
    EXPECT_EQ(scene.currentLabel(), "off");

    // A gradual hide plays "out_start", unlike the immediate hide(true). When the animation has
    // stopped, the item is still visible.
    scene.item->hide(false);
    EXPECT_EQ(scene.currentLabel(), "out_start");
    scene.advance(0.2f);
    EXPECT_FALSE(scene.item->getTimeLine()->isPlaying());
    EXPECT_TRUE(scene.item->isVisible());
}

TEST(ListItem, CopyResetsItsPlaceAndFindsItsOwnHitArea)
{
    ItemScene scene;
    ASSERT_NE(scene.item, nullptr);
    int data = 7;
    // Values other than the defaults, so that a copy which took them over would be noticed.
    scene.item->setGridPlace(2, 3, 11);
    scene.item->setUserData(&data);
    scene.item->setItemEnabled(false);
    std::unique_ptr<GuiNode> copy(scene.item->clone(nullptr));
    ListItemComponentNode* item = copy->asListItemComponent();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getColumn(), 0);
    EXPECT_EQ(item->getRow(), 0);
    EXPECT_EQ(item->getIndex(), 0);
    EXPECT_EQ(item->getUserData(), nullptr);
    ASSERT_NE(item->getCollisionNode(), nullptr);
    // A copy still pointing at the source's hit area would react to touches on the wrong item; the
    // parent check ties the new hit area to the copy.
    EXPECT_NE(item->getCollisionNode(), &scene.hit());
    EXPECT_EQ(item->getCollisionNode()->getParent(), item);
    // Resetting the copy must leave the source's own place alone.
    EXPECT_EQ(scene.item->getIndex(), 11);
}

// The face's hit-area operations reach the hit area, and do nothing
// without one.
TEST(ListItem, HitAreaPassThroughs)
{
    ItemScene scene;
    ASSERT_NE(scene.item, nullptr);
    EXPECT_TRUE(scene.hit().isInListItem());
    scene.item->setCollisionPriority(9);
    scene.item->setCollisionEnabled(true, 4, 5);
    EXPECT_EQ(scene.hit().getPriority(), 9);
    EXPECT_TRUE(scene.item->isCollisionEnabled());
    // The last argument of setCollisionEnabled arrives as the second of the hit area's enable
    // values.
    EXPECT_EQ(scene.hit().getEnableValues()[1], 5);
    dravel::test::touchPress(scene.hit(), 1, 1);
    EXPECT_EQ(scene.item->getCollisionState(), 1);

    // Without a hit area the setters must return quietly, and the queries answer false and 0.
    ItemScene bare(plainItem());
    ASSERT_NE(bare.item, nullptr);
    bare.item->setCollisionPriority(9);
    bare.item->setCollisionEnabled(true, 4, 5);
    EXPECT_FALSE(bare.item->isCollisionEnabled());
    EXPECT_EQ(bare.item->getCollisionState(), 0);
}

} // namespace list_item_test
} // namespace dravel::test
