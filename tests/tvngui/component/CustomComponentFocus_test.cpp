/*
 * Tests how a component node moves focus among its items and clicks the current one. FocusScene
 * builds a group from a layout, collects the nodes tagged "item" and attaches one Recorder to the
 * group and to its buttons. A test then enables an input mask, presses key bits and checks the
 * current index, the recorded calls and the clicks. A press is offered to the listeners as raw
 * input and then as navigation before the group moves by itself, either by geometry or in list
 * order. Input has to be enabled after the items are added, because a group without items keeps no
 * mask.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../manager/GuiManagerTestSeam.h"
#include "ComponentSceneSupport.h"
#include "Fixtures.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/component/CustomComponentNode.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "../../../tvngui/src/component/IGuiCustomComponentBehavior.h"
#include "../../../tvngui/src/component/ScrollviewComponentNode.h"

namespace custom_focus {

using tvn::gui::CustomComponentNode;
using tvn::gui::GuiNode;
using Behavior = tvn::gui::IGuiCustomComponentBehavior;

// Item order after addItemsByTag("item") on gui/focus/row_group.gut.
enum Index : std::int32_t { B0, B1, B2, B3, B4, Aside, Below, ItemCount };

// Every call, as text, in order; answers what a test sets.
class Recorder : public Behavior, public tvn::gui::IGuiButtonBehavior {
public:
    // Order matters to the tests: the last entry shows how far an input got before something
    // consumed it.
    std::vector<std::string> calls;
    // The buttons' clicks, by name.
    std::vector<std::string> clicks;
    bool takeRaw = false;
    bool takeNavigate = false;
    // −2: do not consume onDirection; otherwise consume it with this index.
    std::int32_t directionIndex = -2;

    void onFocusChanged(GuiNode* /*element*/, std::int32_t index, GuiNode* item) override
    {
        // The text ends in "-" when there is no item, so the callback can be recorded without a
        // node to name.
        calls.push_back("focus " + std::to_string(index) + " " + (item != nullptr ? item->getName().c_str() : "-"));
    }
    void onNavigate(GuiNode* /*element*/, bool& consumed) override
    {
        calls.push_back("navigate");
        consumed = takeNavigate;
    }
    void onRawInput(GuiNode* /*element*/, std::uint32_t bits, bool& consumed) override
    {
        calls.push_back("raw " + std::to_string(bits));
        consumed = takeRaw;
    }
    void onDirection(GuiNode* /*element*/, std::int32_t direction, std::int32_t& index, bool& consumed) override
    {
        calls.push_back("direction " + std::to_string(direction));
        // Both outputs are left untouched when unset, so the group goes on with its own search.
        if (directionIndex != -2) {
            index = directionIndex;
            consumed = true;
        }
    }
    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& /*param*/, std::int32_t /*x*/,
                         std::int32_t /*y*/) override
    {
        clicks.push_back(button->getNode()->getName().c_str());
    }
};

// The group is deleted before the manager and widget of the base, since members of a derived
// struct are destroyed before its base.
struct FocusScene : dravel::test::ComponentScene {
    std::unique_ptr<CustomComponentNode> group;
    Recorder recorder;

    FocusScene()
    {
        group =
            make("ComponentNode", dravel::test::readFixture("gui/focus/row_group.gut"), &GuiNode::asCustomComponent);
        // The layout and one update with zero time run before the items are collected, so the
        // geometry tests start from nodes that are already in place.
        group->relayoutRecursive();
        group->updateRecursive(0.0f, true);
        // Items come before any enableInput of a test; with an empty group the mask would not be
        // kept.
        group->addItemsByTag(orlet::OlQID("item"));
        group->addListener(&recorder);
        for (std::int32_t i = 0; i < group->getItemCount(); ++i) {
            // The same recorder hears the buttons, so a click is noted under the name of the
            // button that was really clicked, whichever item stood for it.
            button(i).addListener(&recorder);
        }
    }

    tvn::gui::ButtonComponentNode& button(std::int32_t index)
    {
        // The index must name an item whose node is a button: getItem gives null outside the list,
        // and nothing is checked here.
        return *group->getItem(index)->getNode()->asButtonComponent();
    }
    // One frame with `bits` newly pressed (and so repeated and held).
    bool press(std::uint32_t bits) { return group->onInput(group.get(), bits, bits, bits); }
    std::uint32_t left() const { return manager->getLeftInputMask(false, false, false); }
    std::uint32_t right() const { return manager->getRightInputMask(false, false, false); }
    std::uint32_t up() const { return manager->getUpInputMask(false, false, false); }
    std::uint32_t down() const { return manager->getDownInputMask(false, false, false); }
    // The bits for previous and next depend on the group's current mask, so they have to be asked
    // for after enableInput.
    std::uint32_t previous() const { return manager->getPrevInputMask(group->getInputMask()); }
    std::uint32_t next() const { return manager->getNextInputMask(group->getInputMask()); }
    std::uint32_t decide() const { return manager->getDecideButtonBit(); }
};

TEST(FocusGroup, JoinsOnlyButtonsAndScrollViewsWithHitAreas)
{
    FocusScene scene;
    CustomComponentNode& group = *scene.group;
    ASSERT_EQ(group.getItemCount(), ItemCount) << "the bare button and the image are left out";
    const char* names[] = {"b0", "b1", "b2", "b3", "b4", "aside", "below"};
    for (std::int32_t i = 0; i < ItemCount; ++i) {
        GuiNode* item = group.getItem(i)->getNode();
        EXPECT_STREQ(item->getName().c_str(), names[i]);
        // Joining also makes the group the owner of the button's hit area, which ties the
        // collision node back to the group.
        EXPECT_EQ(item->asButtonComponent()->getCollisionNode()->getGroupOwner(), &group) << names[i];
    }
    EXPECT_EQ(group.getItem(-1), nullptr);
    EXPECT_EQ(group.getItem(ItemCount), nullptr);

    // With a tag the first tagged node of the subtree is the button, and
    // the node given stands for it.
    group.clearItems();
    // Of these four calls only the first adds an item. The second tag matches nothing, the group
    // itself is not a button, and neither is the picture.
    group.addItem(group.getNodeInterface(), orlet::OlQID("item"));
    group.addItem(group.getNodeInterface(), orlet::OlQID("nothing"));
    group.addItem(group.getNodeInterface(), {});
    GuiNode* picture = group.findChildByKey(orlet::OlQID("picture"));
    group.addItem(picture->getNodeInterface(), {});
    ASSERT_EQ(group.getItemCount(), 1);
    // The item's node is the group that was passed in, while the click goes to b0, the first node
    // tagged "item" below it.
    EXPECT_EQ(group.getItem(0)->getNode(), &group);
    group.clickItem(0);
    EXPECT_EQ(scene.recorder.clicks, std::vector<std::string>{"b0"});

    // A scroll view joins by its hit area; a decide does not click it.
    auto view = scene.make("ScrollviewComponentNode", dravel::test::readFixture("gui/lists/view_frame.gut"),
                           &GuiNode::asScrollviewComponent);
    group.addItem(view->getNodeInterface(), {});
    ASSERT_EQ(group.getItemCount(), 2);
    EXPECT_EQ(view->getCollisionNode()->getGroupOwner(), &group);
    group.clickItem(1);
    // Still the one click from before: the scroll view is an item but has no button to click.
    EXPECT_EQ(scene.recorder.clicks.size(), 1u);
}

TEST(FocusGroup, ItemLookups)
{
    FocusScene scene;
    CustomComponentNode& group = *scene.group;
    GuiNode* b3 = group.getItem(B3)->getNode();
    b3->setTag(orlet::OlQID("third"));
    EXPECT_EQ(group.findItemByTag(orlet::OlQID("third")), B3);
    // A tag that no item carries gives 0, the same answer as for the first item.
    EXPECT_EQ(group.findItemByTag(orlet::OlQID("none")), 0);

    group.selectItem(b3->getNodeInterface());
    EXPECT_EQ(group.getCurrentIndex(), B3);
    group.selectItem(group.getNodeInterface());
    EXPECT_EQ(group.getCurrentIndex(), B3) << "not an item: unchanged";

    group.removeItem(b3->getNodeInterface());
    EXPECT_EQ(group.getItemCount(), ItemCount - 1);
    // Later items move up by one, so slot 3 now holds b4. Indices kept from before a removal name
    // other items afterwards.
    EXPECT_STREQ(group.getItem(B3)->getNode()->getName().c_str(), "b4");

    group.clearItems();
    EXPECT_EQ(group.getItemCount(), 0);
    // Clearing also resets the current index, which was 3 until here.
    EXPECT_EQ(group.getCurrentIndex(), 0);
}

TEST(FocusGroup, GeometryPrefersSameRow)
{
    FocusScene scene;
    CustomComponentNode& group = *scene.group;

    // b1 is 10 pixels lower and nearer than b2 on b0's row.
    group.enableInput(CustomComponentNode::kInputGeometry | CustomComponentNode::kInputDistanceLimits);
    EXPECT_TRUE(scene.press(scene.right()));
    EXPECT_EQ(group.getCurrentIndex(), B2);
    const std::string raw = "raw " + std::to_string(scene.right());
    // The full order of one move: raw input, navigation, direction, and the focus change last,
    // once the target is known.
    EXPECT_EQ(scene.recorder.calls, (std::vector<std::string>{raw, "navigate", "direction 2", "focus 2 b2"}));

    group.setCurrentIndex(B0);
    // enableInput replaces the whole mask. Without the distance limits the nearer b1 wins,
    // although it is off the row.
    group.enableInput(CustomComponentNode::kInputGeometry);
    EXPECT_TRUE(scene.press(scene.right()));
    EXPECT_EQ(group.getCurrentIndex(), B1);

    // In list order, "previous" at the first item stays there and is still
    // the group's input.
    group.setCurrentIndex(B0);
    group.enableInput(0);
    // Drops the entries of the steps above, so the count below covers this press alone.
    scene.recorder.calls.clear();
    EXPECT_TRUE(scene.press(scene.previous()));
    EXPECT_EQ(group.getCurrentIndex(), B0);
    EXPECT_EQ(scene.recorder.calls.back(), "navigate");
    EXPECT_EQ(scene.recorder.calls.size(), 2u) << "raw, navigate: no focus change";
}

TEST(FocusGroup, GeometrySteps)
{
    struct Case {
        const char* what;
        bool limits;
        std::int32_t from;
        // A member pointer, because the bits come from the manager of a scene that does not exist
        // until the case runs.
        std::uint32_t (FocusScene::*key)() const;
        std::int32_t to;
    };
    // With limits, "below" at 200 exceeds the column limit of 140, so "aside" at 141 is taken.
    // "Left from the first" finds no target and keeps its index, yet the press still counts as
    // handled.
    const Case cases[] = {
        // Down from b4: "aside" (141 away, another column) comes first,
        // "below" (200 away, same column) wins when under the column best.
        {"down, column unlimited", false, B4, &FocusScene::down, Below},
        {"down, column beyond 140", true, B4, &FocusScene::down, Aside},
        {"left off the row within 90", true, B1, &FocusScene::left, B0},
        {"left from the first", false, B0, &FocusScene::left, B0},
        {"up from below", true, Below, &FocusScene::up, Aside},
        {"right from b3", false, B3, &FocusScene::right, B4},
        {"left from b3", false, B3, &FocusScene::left, B2},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so that no focus or mask carries over.
        FocusScene scene;
        scene.group->enableInput(CustomComponentNode::kInputGeometry |
                                 (c.limits ? CustomComponentNode::kInputDistanceLimits : 0u));
        scene.group->setCurrentIndex(c.from);
        EXPECT_TRUE(scene.press((scene.*c.key)())) << c.what;
        EXPECT_EQ(scene.group->getCurrentIndex(), c.to) << c.what;
    }

    // Only the first pressed direction counts (left before right), and
    // hidden items are no candidates.
    FocusScene scene;
    scene.group->enableInput(CustomComponentNode::kInputGeometry);
    scene.group->setCurrentIndex(B2);
    scene.group->getItem(B1)->getNode()->hide(true);
    // b1 is hidden, so the nearest item to the left of b2 is b0. Ending there shows that left was
    // followed and right ignored.
    EXPECT_TRUE(scene.press(scene.left() | scene.right()));
    EXPECT_EQ(scene.group->getCurrentIndex(), B0);
}

TEST(FocusGroup, ListOrderSkipsHiddenItemsWithoutWrap)
{
    FocusScene scene;
    CustomComponentNode& group = *scene.group;
    group.enableInput(0);
    // Hiding leaves b1 in the list, so the indices stay the same: next goes from 0 to 2 and
    // previous from 2 back to 0.
    group.getItem(B1)->getNode()->hide(true);
    EXPECT_TRUE(scene.press(scene.next()));
    EXPECT_EQ(group.getCurrentIndex(), B2);
    EXPECT_TRUE(scene.press(scene.previous()));
    EXPECT_EQ(group.getCurrentIndex(), B0);

    group.setCurrentIndex(Below);
    scene.recorder.calls.clear();
    EXPECT_TRUE(scene.press(scene.next()));
    EXPECT_EQ(group.getCurrentIndex(), Below);
    EXPECT_EQ(scene.recorder.calls.back(), "navigate") << "no focus change at the end";

    // With the input switched off the key is taken but nothing moves.
    group.setSpareFlag2(false);
    EXPECT_TRUE(scene.press(scene.previous()));
    EXPECT_EQ(group.getCurrentIndex(), Below);
}

TEST(FocusGroup, DecideClicksTheCurrentButton)
{
    struct Case {
        const char* what;
        std::uint32_t mask;
        std::uint32_t (*bit)(const tvn::gui::GuiManager&);
        bool handled;
        bool clicked;
    };
    // The fourth or third button takes the place of the decide key when its mask bit is set.
    // "Decide under fourth" is therefore neither handled nor clicked.
    const Case cases[] = {
        {"decide", 0, [](const tvn::gui::GuiManager& m) { return m.getDecideButtonBit(); }, true, true},
        {"fourth", CustomComponentNode::kInputFourthButton,
         [](const tvn::gui::GuiManager& m) { return m.getFourthButtonBit(); }, true, true},
        {"third", CustomComponentNode::kInputThirdButton,
         [](const tvn::gui::GuiManager& m) { return m.getThirdButtonBit(); }, true, true},
        {"decide under fourth", CustomComponentNode::kInputFourthButton,
         [](const tvn::gui::GuiManager& m) { return m.getDecideButtonBit(); }, false, false},
        {"no decide", CustomComponentNode::kInputNoDecide,
         [](const tvn::gui::GuiManager& m) { return m.getDecideButtonBit(); }, false, false},
    };
    for (const Case& c : cases) {
        FocusScene scene;
        scene.group->enableInput(c.mask | CustomComponentNode::kInputGeometry);
        // The current item is b3 rather than the first, so a click on "b3" proves that the current
        // index is used.
        scene.group->setCurrentIndex(B3);
        EXPECT_EQ(scene.press(c.bit(*scene.manager)), c.handled) << c.what;
        EXPECT_EQ(scene.recorder.clicks, c.clicked ? std::vector<std::string>{"b3"} : std::vector<std::string>{})
            << c.what;
    }

    FocusScene scene;
    scene.group->enableInput(0);
    scene.group->setSpareFlag2(false);
    // Unlike a navigation key in the same state, which is taken, a decide is left unhandled when
    // the input is off.
    EXPECT_FALSE(scene.press(scene.decide())) << "input switched off";
    EXPECT_TRUE(scene.recorder.clicks.empty());
}

TEST(FocusGroup, ListenersTakeInputFirst)
{
    FocusScene scene;
    CustomComponentNode& group = *scene.group;
    Recorder& recorder = scene.recorder;
    group.enableInput(CustomComponentNode::kInputGeometry);

    // The raw hook hears the repeated keys, or the held ones with 0x100000.
    recorder.takeRaw = true;
    // The arguments are the held, the newly pressed and the repeated bits, in that order. Each
    // call uses a held value of 1 that differs from the decide bit, so the recorded number shows
    // which of them the hook was given.
    EXPECT_TRUE(group.onInput(&group, 1u, 0u, scene.decide()));
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"raw " + std::to_string(scene.decide())});
    group.enableInput(CustomComponentNode::kInputGeometry | CustomComponentNode::kInputRawHeld);
    recorder.calls.clear();
    EXPECT_TRUE(group.onInput(&group, 1u, scene.decide(), scene.decide()));
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"raw 1"});
    // The decide bit was newly pressed in the second call, but a consumed raw input stops before
    // the click.
    EXPECT_TRUE(recorder.clicks.empty());

    recorder.takeRaw = false;
    recorder.takeNavigate = true;
    recorder.calls.clear();
    EXPECT_TRUE(scene.press(scene.right()));
    EXPECT_EQ(group.getCurrentIndex(), B0);
    // Navigation was consumed, so no direction and no focus change follow it.
    EXPECT_EQ(recorder.calls.back(), "navigate");

    // A direction taken by a listener moves to the index it gives.
    recorder.takeNavigate = false;
    // Pressing up goes to index 4 because the listener says so; the geometry search is not asked.
    recorder.directionIndex = B4;
    recorder.calls.clear();
    EXPECT_TRUE(scene.press(scene.up()));
    EXPECT_EQ(recorder.calls.back(), "focus 4 b4");
    EXPECT_EQ(group.getCurrentIndex(), B4);
}

// The current index is stored as given; every use checks it against the
// items, so an index naming no item clicks nothing and moves nowhere.
TEST(FocusGroup, IndexOutsideTheItemsIsNoItem)
{
    // Just below the list, just past its end, and far outside. Each is tried in list order and by
    // geometry, with a new scene every time.
    for (const std::int32_t index : {-1, static_cast<std::int32_t>(ItemCount), 1000}) {
        for (const std::uint32_t mask : {0u, CustomComponentNode::kInputGeometry}) {
            FocusScene scene;
            CustomComponentNode& group = *scene.group;
            group.enableInput(mask);
            group.setCurrentIndex(index);
            EXPECT_EQ(group.getCurrentIndex(), index);
            // The decide key is still taken although there is no button to click.
            EXPECT_TRUE(scene.press(scene.decide()));
            group.clickItem(index);
            EXPECT_FALSE(scene.press(scene.right()));
            // The results of these two presses are not checked; what matters is that the index
            // stays as it was.
            scene.press(scene.next());
            scene.press(scene.previous());
            EXPECT_EQ(group.getCurrentIndex(), index) << index;
            EXPECT_TRUE(scene.recorder.clicks.empty()) << index;
            // The calls were not cleared after setCurrentIndex, so this also shows that storing
            // such an index reports no focus change.
            for (const std::string& call : scene.recorder.calls) {
                EXPECT_EQ(call.find("focus"), std::string::npos) << index;
            }
        }
    }
}

TEST(FocusGroup, InputListNeedsItemsAtEnable)
{
    dravel::test::ComponentScene scene;
    // Built without FocusScene, whose constructor would already have added the items.
    auto group =
        scene.make("ComponentNode", dravel::test::readFixture("gui/focus/row_group.gut"), &GuiNode::asCustomComponent);
    tvn::gui::GuiManagerTestSeam seam(*scene.manager);
    auto listed = [&] {
        const auto& list = seam.listeners(CustomComponentNode::kInputList);
        // Counts entries instead of looking for one, so that a double registration would show as
        // 2. It reads the group and must not be called once the group is reset.
        return std::count(list.begin(), list.end(), group->getInputHandler());
    };
    group->enableInput(CustomComponentNode::kInputGeometry);
    EXPECT_EQ(listed(), 0);
    EXPECT_EQ(group->getInputMask(), 0u) << "nothing kept";
    group->addItemsByTag(orlet::OlQID("item"));
    EXPECT_EQ(listed(), 0) << "items added later take no input";
    group->enableInput(CustomComponentNode::kInputGeometry);
    // Enabling a second time must not list the handler twice, or one key press would reach the
    // group twice.
    group->enableInput(CustomComponentNode::kInputGeometry);
    EXPECT_EQ(listed(), 1);
    group->disableInput();
    EXPECT_EQ(listed(), 0);

    group->enableInput(0);
    // The items go while the handler is still listed. Destroying the group must then remove it
    // even without items, or the manager would keep a pointer to a deleted handler.
    group->clearItems();
    group.reset();
    EXPECT_TRUE(seam.listeners(CustomComponentNode::kInputList).empty()) << "an emptied group still leaves";
}

} // namespace custom_focus
