/*
 * Drives a menu's focus navigation with input masks and checks which item gets the focus, which
 * button is clicked and what the listener hears. A fixture puts buttons on a real widget's front
 * node, hands them to the menu as focus items and records the events of their hit areas. The flags
 * choose between stepping in list order and searching by distance, and they also choose the decide
 * button. They have to be set before a mask is requested, because the manager works out the next
 * and previous masks from the same flags. The listener logs its hooks as text, which shows their
 * order, and can take an input before the menu acts on it.
 */
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../touch/ScriptedTouchDriver.h"
#include "../widget/WidgetTestSupport.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../NodeHandle.h"
#include "tvn/gui/GuiInterface.h"
#include "tvn/gui/GuiMenu.h"
#include "../../../tvngui/src/menu/IGuiMenuFocusBehavior.h"

namespace {

using dravel::test::MenuRef;
using dravel::test::NodeHandle;
using dravel::test::widget::TestWidget;
using tvn::gui::ButtonComponentNode;
using tvn::gui::GuiInterface;
using tvn::gui::GuiMenu;
using tvn::gui::GuiNode;
using tvn::gui::IGuiMenuFocusBehavior;

// With this flag the focus goes to the nearest item in the pressed direction; without it, next and
// previous step through the items in the order they were added.
constexpr std::uint32_t kSpatial = 0x10;
constexpr std::uint32_t kWrap = 0x10000;
// With this flag the listener gets the trigger bits of a press through onFocusItemInput before the
// menu clicks the button.
constexpr std::uint32_t kReportTriggers = 0x40000;
constexpr std::int32_t kFocusList = 9;

// Writes each call into `calls`; the hooks named in `take` set handled, and
// onFocusDirection leaves `directionTarget` when it is not -2.
class RecordingFocusListener final : public IGuiMenuFocusBehavior {
public:
    // Each entry starts with the hook's short name, followed by its values after single spaces.
    // record depends on this form to find the name.
    std::vector<std::string> calls;
    std::vector<std::string> take;
    std::int32_t directionTarget = -2;
    GuiNode* changedNode = nullptr;

    // This hook has no handled argument, so it only reports; naming "changed" in take has no
    // effect.
    void onFocusChanged(GuiMenu*, std::int32_t index, GuiNode* node) override
    {
        calls.push_back("changed " + std::to_string(index));
        changedNode = node;
    }
    void onFocusNavigate(GuiMenu*, bool& handled) override { record("navigate", handled); }
    void onFocusRepeat(GuiMenu*, std::uint32_t repeat, bool& handled) override
    {
        record("repeat " + std::to_string(repeat), handled);
    }
    void onFocusRawInput(GuiMenu*, std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat,
                         bool& handled) override
    {
        record("raw " + std::to_string(on) + " " + std::to_string(trigger) + " " + std::to_string(repeat), handled);
    }
    void onFocusItemInput(GuiMenu*, std::int32_t index, std::uint32_t trigger, bool& handled) override
    {
        record("item " + std::to_string(index) + " " + std::to_string(trigger), handled);
    }
    void onFocusDirection(GuiMenu*, std::int32_t direction, std::int32_t& target, bool& handled) override
    {
        // The entry is written before target is replaced, so the log holds the value the menu
        // passed in, not the listener's answer.
        record("direction " + std::to_string(direction) + " " + std::to_string(target), handled);
        if (directionTarget != -2) {
            target = directionTarget;
        }
    }

private:
    void record(const std::string& call, bool& handled)
    {
        EXPECT_FALSE(handled) << call << " must arrive with handled false";
        calls.push_back(call);
        // "repeat 16" is cut at the space to "repeat". "navigate" has no space, so find returns
        // npos and substr keeps the whole text.
        const std::string name = call.substr(0, call.find(' '));
        handled = std::find(take.begin(), take.end(), name) != take.end();
    }
};

// A menu of a real manager and buttons on a widget's front node; the menu
// goes before the widget and its manager.
struct FocusFixture {
    TestWidget widget = dravel::test::widget::makeWidget();
    MenuRef menu = dravel::test::makeMenu("focus");
    std::vector<ButtonComponentNode*> buttons;
    // What each button's hit area reports, in button order.
    std::vector<std::unique_ptr<dravel::test::CollisionEventRecorder>> hitEvents;
    std::vector<std::unique_ptr<GuiInterface>> items;
    RecordingFocusListener listener;

    FocusFixture()
    {
        widget->setup(1, true, true, false);
        menu->setManager(widget.manager.get());
    }
    // Members are destroyed in reverse order, which would free the listener and the items before
    // the menu. The menu was given plain pointers to both, so it is released here while they still
    // exist.
    ~FocusFixture() { menu.reset(); }

    // A 20 × 20 button centred on (cx, cy), in the focus list.
    ButtonComponentNode* add(float cx, float cy)
    {
        // The child is placed by its corner: a centre of (100, 100) gives a button from 90 to 110
        // on both axes.
        ButtonComponentNode* button = widget->getFrontNode()->addButtonChild(false, cx - 10, cy - 10, 20, 20);
        buttons.push_back(button);
        hitEvents.push_back(std::make_unique<dravel::test::CollisionEventRecorder>());
        button->getCollisionNode()->addListener(hitEvents.back().get());
        // The menu gets the handle's address. Each handle is allocated on its own, so the address
        // stays valid when the vector grows.
        items.push_back(std::make_unique<NodeHandle>(button));
        menu->addFocusItem(items.back().get());
        return button;
    }
    void addRow(int count)
    {
        for (int i = 0; i < count; ++i) {
            // A count of 3 gives centres at x 100, 150 and 200, all at y 100, so list order and
            // left-to-right order agree.
            add(100.0f + 50.0f * static_cast<float>(i), 100.0f);
        }
    }
    tvn::gui::GuiManager& manager() { return *widget.manager; }
    std::uint32_t next() { return manager().getNextInputMask(flags); }
    std::uint32_t prev() { return manager().getPrevInputMask(flags); }
    bool press(std::uint32_t trigger, std::uint32_t repeat)
    {
        bool handled = false;
        // The held mask is the union of both arguments, so a pressed or repeating bit also counts
        // as held.
        menu->handleInput(nullptr, repeat | trigger, trigger, repeat, 0, handled);
        return handled;
    }
    void enable(std::uint32_t navigationFlags)
    {
        // The flags are kept so that next and prev ask the manager for the masks that belong to
        // the menu's current mode. Calling the menu directly leaves this copy unchanged.
        flags = navigationFlags;
        menu->enableFocusNavigation(navigationFlags);
    }
    int clicks(std::size_t button) const
    {
        const std::vector<std::string> names = hitEvents[button]->names();
        return static_cast<int>(std::count(names.begin(), names.end(), "onClicked"));
    }
    // Compared with the count of one button, the total shows that no other button was clicked.
    int clicks() const
    {
        int total = 0;
        for (std::size_t i = 0; i < hitEvents.size(); ++i) {
            total += clicks(i);
        }
        return total;
    }

    std::uint32_t flags = 0;
};

TEST(FocusNav, AddFocusItemTakesOnlyButtonsWithHitArea)
{
    FocusFixture f;
    ButtonComponentNode* button = f.add(50, 50);
    ASSERT_TRUE(button->getCollisionNode()->isFocusTarget());

    tvn::gui::WidgetNode* front = f.widget->getFrontNode();
    NodeHandle plainNode(front);
    // The button names front as its parent but is not appended to it, so the tree does not own it
    // and it can live on the stack.
    ButtonComponentNode bare(f.widget.get(), front); // never given a hit area
    NodeHandle bareButton(&bare);
    NodeHandle noNode(nullptr);
    // All four are refused for different reasons: no item, a node that is no button, a button
    // without a hit area, and an item without a node. The count stays at the one good button.
    for (GuiInterface* item : std::initializer_list<GuiInterface*>{nullptr, &plainNode, &bareButton, &noNode}) {
        f.menu->addFocusItem(item);
    }
    EXPECT_EQ(f.menu->getFocusItemCount(), 1);

    f.menu->addFocusItem(f.items[0].get());
    EXPECT_EQ(f.menu->getFocusItemCount(), 2) << "the same item may be added again";
    EXPECT_EQ(f.menu->getFocusItem(1), f.items[0].get());
    EXPECT_EQ(f.menu->getFocusItem(2), nullptr);
    EXPECT_EQ(f.menu->getFocusItem(-1), nullptr);

    f.menu->setFocusIndex(7);
    EXPECT_EQ(f.menu->getFocusIndex(), 7) << "stored without a range check";
    // Clearing also puts the index back to 0, so the 7 stored above does not survive.
    f.menu->clearFocusItems();
    EXPECT_EQ(f.menu->getFocusItemCount(), 0);
    EXPECT_EQ(f.menu->getFocusIndex(), 0);
    EXPECT_TRUE(button->getCollisionNode()->isFocusTarget()) << "the mark outlasts the list";
}

TEST(FocusNav, EventListNineRegistration)
{
    FocusFixture f;
    tvn::gui::GuiManagerTestSeam seam(f.manager());
    auto& list = seam.listeners(kFocusList);
    tvn::gui::IGuiEventListener* face = f.menu.get();

    f.menu->enableFocusNavigation(kWrap);
    EXPECT_TRUE(list.empty()) << "an empty focus list does not register";

    f.addRow(3);
    f.menu->setFocusIndex(2);
    // The focus is on the last of three items. Had the earlier call stored the wrap flag, this
    // step would go to 0.
    f.press(0, f.next());
    EXPECT_EQ(f.menu->getFocusIndex(), 2) << "the wrap flag was not stored with an empty list";

    // This is only an address that differs from the menu's. Nothing may call through it, so the
    // test sends no events through the manager and empties the list at the end.
    auto* other = reinterpret_cast<tvn::gui::IGuiEventListener*>(&f);
    f.manager().addEventListener(other, kFocusList);
    f.menu->enableFocusNavigation(0);
    // The second call must find the menu already registered. The list then holds two entries: the
    // menu in front of the listener that was added before it.
    f.menu->enableFocusNavigation(0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front(), face) << "to the front, once";
    EXPECT_EQ(face->getMenu(), f.menu.get());
    EXPECT_EQ(face->getNode(), nullptr);

    f.menu->disableFocusNavigation();
    EXPECT_EQ(list, std::vector<tvn::gui::IGuiEventListener*>{other});

    // The menu is registered again so that its destruction, not the earlier disable call, is what
    // has to remove the entry.
    f.menu->enableFocusNavigation(0);
    f.menu.reset();
    EXPECT_EQ(list, std::vector<tvn::gui::IGuiEventListener*>{other}) << "destruction leaves the list";
    list.clear();
}

// hidden holds the indices to hide among three buttons. cur and expected may lie outside 0 to 2,
// since the menu stores an index unchecked.
struct ListCase {
    const char* name;
    std::uint32_t flags;
    std::vector<int> hidden;
    std::int32_t cur;
    bool next;
    std::int32_t expected;
};

TEST(FocusNav, ListModeSteps)
{
    // Stepping back from beyond the end starts at the last item: from 7 with item 2 hidden, the
    // focus lands on 1. Stepping forward from 5 stays there even with the wrap flag, and so does
    // stepping back from -1.
    const ListCase cases[] = {
        {"next at the end stays", 0, {}, 2, true, 2},
        {"next at the end wraps", kWrap, {}, 2, true, 0},
        {"previous at the start stays", 0, {}, 0, false, 0},
        {"previous at the start wraps", kWrap, {}, 0, false, 2},
        {"previous skips a hidden item", 0, {1}, 2, false, 0},
        {"a single visible item keeps the focus through the wrap", kWrap, {0, 2}, 1, true, 1},
        {"next skips a hidden item", 0, {1}, 0, true, 2},
        {"-1 moves to the first visible item", 0, {0}, -1, true, 1},
        {"previous from a negative index stays", kWrap, {}, -1, false, -1},
        {"next beyond the list stays", kWrap, {}, 5, true, 5},
        {"previous from beyond the list enters it", 0, {2}, 7, false, 1},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        FocusFixture f;
        f.addRow(3);
        for (int index : c.hidden) {
            f.buttons[static_cast<std::size_t>(index)]->hide(true);
        }
        f.enable(c.flags);
        f.menu->setFocusListener(&f.listener);
        f.menu->setFocusIndex(c.cur);

        // The press counts as handled even when the focus stays where it is.
        EXPECT_TRUE(f.press(0, c.next ? f.next() : f.prev()));
        EXPECT_EQ(f.menu->getFocusIndex(), c.expected);
        const bool moved = c.expected != c.cur;
        // The log is not empty here because the repeat and navigate hooks come first. The last
        // entry is a "changed" one exactly when the index moved.
        EXPECT_EQ(f.listener.calls.back() == "changed " + std::to_string(c.expected), moved);
        if (moved) {
            EXPECT_EQ(f.listener.changedNode, f.buttons[static_cast<std::size_t>(c.expected)]);
        }
    }
}

TEST(FocusNav, WrapWithoutVisibleItemEnds)
{
    // The start values are the first item, the last item, one before the list and one beyond it.
    // With everything hidden, a wrapping search has to stop after its round instead of looping for
    // ever.
    for (const std::int32_t cur : {0, 2, -1, 9}) {
        SCOPED_TRACE(cur);
        FocusFixture f;
        f.addRow(3);
        for (ButtonComponentNode* button : f.buttons) {
            button->hide(true);
        }
        f.enable(kWrap);
        f.menu->setFocusListener(&f.listener);
        f.menu->setFocusIndex(cur);
        for (const std::uint32_t repeat : {f.next(), f.prev()}) {
            EXPECT_TRUE(f.press(0, repeat));
            EXPECT_EQ(f.menu->getFocusIndex(), cur);
        }
        EXPECT_EQ(
            std::count(f.listener.calls.begin(), f.listener.calls.end(), std::string("changed ") + std::to_string(cur)),
            0);
        // Two presses with three entries each make 6. This also shows that setFocusIndex itself
        // does not report to the listener.
        EXPECT_EQ(f.listener.calls.size(), 6u) << "repeat, navigate twice per press; nothing changed";
    }
}

TEST(FocusNav, SpatialTieLowerIndex)
{
    FocusFixture f;
    f.add(160, 170);             // 0: 50 up-left
    f.add(300, 300);             // 1: far
    f.add(200, 200);             // 2: current
    f.add(160, 230);             // 3: 50 down-left, the same distance as 0
    f.add(190, 200)->hide(true); // 4: nearest, but hidden
    f.add(100, 200);             // 5: 100 left
    f.enable(kSpatial);
    // From (200, 200), items 0 and 3 both lie 40 to the left and 30 up or down, a distance of 50.
    // The lower index wins. Item 5 is 100 away, and item 4 would be nearest at 10 if it were
    // visible.
    f.menu->setFocusIndex(2);

    EXPECT_TRUE(f.press(0, f.manager().getLeftInputMask(false, false, false)));
    EXPECT_EQ(f.menu->getFocusIndex(), 0);

    f.menu->setFocusIndex(3);
    // From (160, 230), hidden item 4 would again be nearest, at about 42. Of the visible items
    // above, 2 is at 50, 0 at 60 and 5 at about 67.
    f.press(0, f.manager().getUpInputMask(false, false, false));
    EXPECT_EQ(f.menu->getFocusIndex(), 2) << "up from 3: 2 (50) is nearer than 0 (60)";
}

TEST(FocusNav, ItemsOfAHiddenLayerAreSkipped)
{
    FocusFixture f;
    f.add(100, 100); // 0: current
    TestWidget layer = dravel::test::widget::makeWidget("hidden");
    layer->setup(1, true, true, false);
    // Its centre is (150, 100), 50 from the current item, while the visible button is 100 away. It
    // is also next in list order, so either mode would choose it if the layer's visibility were
    // ignored.
    NodeHandle onHiddenLayer(layer->getFrontNode()->addButtonChild(false, 140, 90, 20, 20)); // 1: nearest
    f.menu->addFocusItem(&onHiddenLayer);
    f.add(200, 100); // 2
    layer->setShown(false);

    for (const std::uint32_t flags : {0u, kSpatial}) {
        SCOPED_TRACE(flags);
        f.enable(flags);
        f.menu->setFocusIndex(0);
        // The press carries both the right and the next bits, so the same line works for the
        // spatial and the list mode.
        EXPECT_TRUE(f.press(0, f.manager().getRightInputMask(false, false, false) | f.next()));
        EXPECT_EQ(f.menu->getFocusIndex(), 2) << "the button's nodes are visible, its layer is not";
    }
}

TEST(FocusNav, SpatialDirectionsAndListener)
{
    FocusFixture f;
    f.add(100, 100); // 0: current
    f.add(100, 50);  // 1: above
    f.add(160, 100); // 2: right
    f.enable(kSpatial);
    f.menu->setFocusListener(&f.listener);
    tvn::gui::GuiManager& m = f.manager();
    const std::uint32_t left = m.getLeftInputMask(false, false, false);
    const std::uint32_t right = m.getRightInputMask(false, false, false);
    const std::uint32_t up = m.getUpInputMask(false, false, false);

    EXPECT_TRUE(f.press(0, left)) << "no candidate to the left still takes the input";
    EXPECT_EQ(f.menu->getFocusIndex(), 0);

    f.listener.calls.clear();
    // Both directions have a candidate, and item 1 above is nearer (50) than item 2 to the right
    // (60). The order of the directions decides, not the distance.
    f.press(0, up | right);
    EXPECT_EQ(f.menu->getFocusIndex(), 2) << "right is looked at before up";
    // The direction hook receives 0, the current index, as its target, and "changed" follows only
    // once the new index is settled.
    EXPECT_EQ(f.listener.calls, (std::vector<std::string>{
                                    "repeat " + std::to_string(up | right), "navigate", "navigate",
                                    "direction " + std::to_string(IGuiMenuFocusBehavior::kRight) + " 0", "changed 2"}));

    // The focus is on item 2, from where the nearest item to the left is 0. Ending on 1 therefore
    // proves that the listener's target was used.
    f.listener.take = {"direction"};
    f.listener.directionTarget = 1;
    EXPECT_TRUE(f.press(0, left));
    EXPECT_EQ(f.menu->getFocusIndex(), 1) << "the listener's target";
    EXPECT_EQ(f.listener.calls.back(), "changed 1");
    EXPECT_EQ(f.listener.changedNode, f.buttons[1]);

    f.listener.take.clear();
    // Index 5 has no item among the three, so there is no position to search from. Only the repeat
    // hook is called, and the input is left to others.
    f.menu->setFocusIndex(5);
    f.listener.calls.clear();
    EXPECT_FALSE(f.press(0, right)) << "no item at the focus: nothing moves";
    EXPECT_EQ(f.listener.calls, (std::vector<std::string>{"repeat " + std::to_string(right)}));
}

TEST(FocusNav, DecideClicksTheFocusedButton)
{
    struct DecideCase {
        std::uint32_t flags;
        std::uint32_t bit;
    };
    FocusFixture probe;
    tvn::gui::GuiManager& m = probe.manager();
    // With 0x300 both button choices are set and the fourth button is used, so 0x100 takes
    // precedence over 0x200. The last case expects a fixed bit instead of one read from the
    // manager.
    const DecideCase cases[] = {
        {0, m.getDecideButtonBit()},
        {0x100, m.getFourthButtonBit()},
        {0x200, m.getThirdButtonBit()},
        {0x300, m.getFourthButtonBit()},
        {0x80000, 0x2000},
    };
    for (const DecideCase& c : cases) {
        SCOPED_TRACE(c.flags);
        FocusFixture f;
        f.addRow(3);
        f.enable(c.flags);
        f.menu->setFocusIndex(1);
        EXPECT_TRUE(f.press(c.bit, 0));
        EXPECT_EQ(f.clicks(1), 1);
        EXPECT_EQ(f.clicks(), 1);
        // The point is relative to the hit area: half of 20 on each axis gives 10,10, not the
        // button's place at (150, 100).
        EXPECT_EQ(f.hitEvents[1]->lines.front(), "onDown 10,10") << "the hit rectangle's centre";
    }

    FocusFixture f;
    f.addRow(2);
    f.enable(0);
    f.menu->setFocusIndex(4);
    EXPECT_TRUE(f.press(m.getDecideButtonBit(), 0)) << "out of range: handled, nothing clicked";
    EXPECT_EQ(f.clicks(), 0);
    // The index is valid again, so the refusals below come from navigation being switched off and
    // not from the range.
    f.menu->setFocusIndex(0);
    f.menu->setFocusNavigationEnabled(false);
    EXPECT_FALSE(f.press(m.getDecideButtonBit(), 0));
    EXPECT_FALSE(f.press(0, f.next()));
    EXPECT_EQ(f.clicks(), 0);
    EXPECT_EQ(f.menu->getFocusIndex(), 0);
}

TEST(FocusNav, ListenerHooksInOrder)
{
    FocusFixture f;
    f.addRow(3);
    f.enable(kReportTriggers);
    f.menu->setFocusListener(&f.listener);
    const std::uint32_t decide = f.manager().getDecideButtonBit();
    const std::string next = std::to_string(f.next());

    // Taking the repeat hook ends the input, so the first press logs no "navigate". The second
    // press gets one step further and logs both, and the focus still does not move.
    f.listener.take = {"repeat"};
    EXPECT_TRUE(f.press(0, f.next()));
    f.listener.take = {"navigate"};
    EXPECT_TRUE(f.press(0, f.next()));
    f.listener.take = {"item"};
    EXPECT_TRUE(f.press(decide, 0));
    EXPECT_EQ(f.clicks(), 0) << "the listener took the decide press";
    EXPECT_EQ(f.menu->getFocusIndex(), 0);
    EXPECT_EQ(f.listener.calls, (std::vector<std::string>{"repeat " + next, "repeat " + next, "navigate",
                                                          "item 0 " + std::to_string(decide)}));

    f.listener.take.clear();
    f.listener.calls.clear();
    // With nothing taken, the same press goes on from the trigger report to the click.
    EXPECT_TRUE(f.press(decide, 0));
    EXPECT_EQ(f.clicks(), 1);
    f.menu->setFocusNavigationEnabled(false);
    EXPECT_FALSE(f.press(decide, 0)) << "disabled: the trigger report ends the input";
    // This one entry belongs to the press made while navigation was enabled; the disabled press
    // adds none.
    EXPECT_EQ(f.listener.calls, (std::vector<std::string>{"item 0 " + std::to_string(decide)}));

    f.listener.take = {"raw"};
    // The result is the listener's handled value, so it turns false at the end once no listener is
    // set.
    EXPECT_TRUE(f.menu->notifyRawInput(1, 2, 3));
    EXPECT_EQ(f.listener.calls.back(), "raw 1 2 3");
    RecordingFocusListener stranger;
    f.menu->removeFocusListener(&stranger);
    EXPECT_TRUE(f.menu->notifyRawInput(1, 2, 3)) << "only the listener set is removed";
    f.menu->removeFocusListener(&f.listener);
    EXPECT_FALSE(f.menu->notifyRawInput(1, 2, 3));
}

} // namespace
