// The button set: its toggle members, one of them down, the listeners told
// before the monitors, select clamping, packing after a hide, the previous
// and next keys, its event list, and the swipe mode.
#include "../../../tvngui/src/component/ButtonSetComponentNode.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../manager/GuiManagerTestSeam.h"
#include "ButtonSetSceneSupport.h"
#include "tvn/gui/GuiManager.h"
#include "../touch/ScriptedTouchDriver.h"

namespace dravel::test {
namespace {

using tvn::gui::ButtonSetComponentNode;

// The pad bits the manager's paging masks answer for flags without paging
// bits: the d-pad's up and down.
constexpr std::uint32_t kKeyPrev = 0x1;
constexpr std::uint32_t kKeyNext = 0x4;

// Follows one tap from the member's hit area through the set to its listeners and then the
// monitor. The same recorder is the set's listener throughout, so the log's order is the order of
// the calls.
TEST(ButtonSet, ToggleUpsOthersThenMonitors)
{
    GroupScene scene;
    auto set = scene.makeSet(buttonSetLayout(3, 0));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->getKind(), 21);
    ASSERT_EQ(set->getButtonCount(), 3) << "the plain button is no member";
    EXPECT_EQ(set->findSelectedIndex(), 0);
    // Becoming a member sets two things: the toggle lock, so that a tap cannot lift the member
    // that is down, and the flag on its hit area, by which the key pass finds the set.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(member(*set, i)->isToggleLock()) << i;
        EXPECT_TRUE(
            member(*set, i)->getCollisionNode()->hasComponentFlag(tvn::gui::CollisionNode::ComponentFlag::InButtonSet))
            << i;
    }
    // getButton answers null outside the range, whereas select clamps. Callers that walk by index
    // need the count.
    EXPECT_EQ(set->getButton(3), nullptr);
    EXPECT_EQ(set->getButton(-1), nullptr);

    set->addBehavior(&scene.recorder);
    // Added twice on purpose: the single "set 0->1" line below shows that a listener already held
    // is not added again.
    set->addBehavior(&scene.recorder);
    // These listen to members 0 and 2 themselves. Member 0 was down and goes up with the tap on 1,
    // so an empty list proves that the set lifts it silently.
    ToggleRecorder first;
    ToggleRecorder third;
    member(*set, 0)->addListener(&first);
    member(*set, 2)->addListener(&third);

    tap(*set, 1);
    EXPECT_EQ(downPattern(*set), "0 1 0");
    EXPECT_EQ(set->getSelectedIndex(), 1);
    EXPECT_EQ(scene.log, (EventLog{"set 0->1", "monitor set 0->1"})) << "listeners once, then the monitors";
    EXPECT_TRUE(first.toggles.empty()) << "the others go up without notification";
    EXPECT_TRUE(third.toggles.empty());

    // A locked down member with reclick off: a second tap changes nothing.
    scene.log.clear();
    tap(*set, 1);
    EXPECT_EQ(downPattern(*set), "0 1 0");
    EXPECT_TRUE(scene.log.empty());

    // One removal is enough after the two additions, and the monitor still hears of the next
    // change.
    set->removeBehavior(&scene.recorder);
    tap(*set, 2);
    EXPECT_EQ(scene.log, (EventLog{"monitor set 1->2"}));
}

// A listener that takes itself and the next one off while it is told.
class LeavingListener : public tvn::gui::IGuiButtonSetBehavior {
public:
    LeavingListener(ButtonSetComponentNode& set, EventLog& log, const char* name) : set_(set), log_(log), name_(name) {}
    // Not owned; null means that the listener takes just itself off.
    tvn::gui::IGuiButtonSetBehavior* alsoRemove = nullptr;
    // Logs before it removes anything, so the log shows that the call arrived. The removals happen
    // while the set is still going through its listeners.
    void onButtonSetChanged(tvn::gui::IGuiNode* /*set*/, std::int32_t /*oldIndex*/, std::int32_t newIndex) override
    {
        log_.push_back(name_ + " " + std::to_string(newIndex));
        set_.removeBehavior(this);
        if (alsoRemove != nullptr) {
            set_.removeBehavior(alsoRemove);
        }
    }

private:
    ButtonSetComponentNode& set_;
    EventLog& log_;
    std::string name_;
};

TEST(ButtonSet, ListenerRemovedDuringChange)
{
    GroupScene scene;
    auto set = scene.makeSet(buttonSetLayout(3, 0));
    ASSERT_NE(set, nullptr);
    LeavingListener first(*set, scene.log, "first");
    LeavingListener second(*set, scene.log, "second");
    first.alsoRemove = &second;
    set->addBehavior(&first);
    set->addBehavior(&second);

    // The walk goes over the listeners held when it began.
    set->select(1);
    // The second listener is still told, although the first has already removed it. So a listener
    // taken off during a change must stay alive until that change has been told to everyone.
    EXPECT_EQ(scene.log, (EventLog{"first 1", "second 1", "monitor set 0->1"}));
    scene.log.clear();
    set->select(2);
    EXPECT_EQ(scene.log, (EventLog{"monitor set 1->2"}));
}

TEST(ButtonSet, SelectClampsAndSparesDisabledMembers)
{
    GroupScene scene;
    auto set = scene.makeSet(buttonSetLayout(3, 0));
    ASSERT_NE(set, nullptr);
    set->addBehavior(&scene.recorder);

    // Three members, so 5 becomes index 2.
    set->select(5);
    EXPECT_EQ(downPattern(*set), "0 0 1") << "past the end: the last";
    EXPECT_EQ(scene.log, (EventLog{"set 0->2", "monitor set 0->2"}));

    scene.log.clear();
    set->select(-1);
    EXPECT_EQ(downPattern(*set), "0 0 0") << "negative: every member up";
    EXPECT_TRUE(scene.log.empty()) << "going up tells nobody";
    EXPECT_EQ(set->findSelectedIndex(), -1);

    // A disabled member is neither toggled up by another's toggle nor by
    // select, unless the manager is locked.
    set->select(0);
    // Disabled while it is down, so its toggle state and the set's idea of a selection now differ.
    member(*set, 0)->setButtonEnabled(false);
    EXPECT_EQ(set->findSelectedIndex(), -1) << "a disabled member does not count as selected";
    set->select(1);
    // Member 1 goes down but the disabled member 0 is not lifted, which leaves two members down at
    // once.
    EXPECT_EQ(downPattern(*set), "1 1 0");
    // Fixed setup mode lifts the protection of disabled members: selecting 2 now raises both 0 and
    // 1.
    scene.manager->setFixedSetupMode(true);
    set->select(2);
    EXPECT_EQ(downPattern(*set), "0 0 1");
    scene.manager->setFixedSetupMode(false);

    // Without members nothing is selected and select does nothing.
    auto empty = scene.makeSet(buttonSetLayout(0, -1, "empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getButtonCount(), 0);
    EXPECT_EQ(empty->findSelectedIndex(), -1);
    // There is no state to compare afterwards; getting past the call is the check.
    empty->select(0);
}

TEST(ButtonSet, HideButtonPacksVisibleMembers)
{
    GroupScene scene;
    auto set = scene.makeSet(buttonSetLayout(4, 0));
    ASSERT_NE(set, nullptr);
    // Packing starts from the first member's x, so it is moved to 10 to tell that apart from
    // starting at 0. Member 2 gets a y of its own to show that packing changes x alone.
    member(*set, 0)->setPosition(10.0f, 0.0f);
    member(*set, 2)->setPosition(member(*set, 2)->getPosition()[0], 30.0f);

    set->hideButton(1);
    EXPECT_FALSE(member(*set, 1)->isVisible()) << "hidden at once";
    // The width of a member plus a gap of 8 gives 88, not the 100 pixels of the layout.
    const float step = kMemberWidth + 8.0f;
    // In numbers, x is 10, 98, 98 and 186. The hidden member 1 is put at 98 too but does not use
    // the place up, so member 2 lands on the same x.
    const std::vector<std::array<float, 2>> expected = {
        {10.0f, 0.0f}, {10.0f + step, 0.0f}, {10.0f + step, 30.0f}, {10.0f + 2 * step, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(member(*set, i)->getPosition()[0], expected[i][0]) << i;
        EXPECT_EQ(member(*set, i)->getPosition()[1], expected[i][1]) << i << ": each keeps its own y";
    }

    // Index 4 is one past the last member. Member 3 staying visible shows that the index is
    // dropped here and not clamped as in select.
    set->hideButton(4);
    set->hideButton(-1);
    EXPECT_TRUE(member(*set, 3)->isVisible()) << "out of range: nothing";
}

TEST(ButtonSet, KeysMoveTheSelection)
{
    // `from` is the member that starts down, `hidden` the one hidden beforehand or -1 for none,
    // and `after` the down pattern once the key was handled.
    struct Case {
        const char* name;
        std::uint32_t flags;
        int from;
        int hidden;
        std::uint32_t key;
        const char* after;
    };
    // Without 0x40 the search ends at the edge; with it, it goes on from the other side and still
    // skips hidden members. From 3 with member 0 hidden, next tries 0 and stops at 1. From 1 with
    // member 0 hidden and no wrapping, previous finds nobody and the selection stays.
    const Case cases[] = {
        {"next", 0, 0, -1, kKeyNext, "0 1 0 0"},
        {"previous", 0, 2, -1, kKeyPrev, "0 1 0 0"},
        {"stops at the end", 0, 3, -1, kKeyNext, "0 0 0 1"},
        {"stops at the start", 0, 0, -1, kKeyPrev, "1 0 0 0"},
        {"wraps to the first", 0x40, 3, -1, kKeyNext, "1 0 0 0"},
        {"wraps to the last", 0x40, 0, -1, kKeyPrev, "0 0 0 1"},
        {"skips a hidden member", 0, 0, 1, kKeyNext, "0 0 1 0"},
        {"skips it backwards", 0, 2, 1, kKeyPrev, "1 0 0 0"},
        {"wraps past a hidden first", 0x40, 3, 0, kKeyNext, "0 1 0 0"},
        {"nothing visible beyond", 0, 1, 0, kKeyPrev, "0 1 0 0"},
        {"clicks with 0x800", 0x800, 0, -1, kKeyNext, "0 1 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupScene scene;
        auto set = scene.makeSet(buttonSetLayout(4, c.from));
        ASSERT_NE(set, nullptr);
        if (c.hidden >= 0) {
            set->hideButton(c.hidden);
        }
        set->enableInput(c.flags);
        set->addBehavior(&scene.recorder);
        bool handled = false;
        set->handleInput(nullptr, 0, c.key, c.key, 0, handled);
        // Expected in every case, also at the ends where the selection does not move: the set
        // takes the key even when it has nowhere to go.
        EXPECT_TRUE(handled);
        EXPECT_EQ(downPattern(*set), c.after);
    }

    // Keys are ignored while the spare flag 2 is off.
    GroupScene scene;
    auto set = scene.makeSet(buttonSetLayout(4, 0));
    ASSERT_NE(set, nullptr);
    // The flag is on by default; the cases above rely on that without setting it. Here `handled`
    // has to stay false, so the key is left for others.
    set->setSpareFlag2(false);
    bool handled = false;
    set->handleInput(nullptr, 0, kKeyNext, kKeyNext, 0, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(downPattern(*set), "1 0 0 0");
}

TEST(ButtonSet, KeyClickSkipsDisabledMember)
{
    GroupScene scene;
    auto set = scene.makeSet(buttonSetLayout(3, 0));
    ASSERT_NE(set, nullptr);
    // With this flag the key clicks the member it reaches, so the member's own enabled state
    // counts.
    set->enableInput(ButtonSetComponentNode::kInputClick);
    member(*set, 1)->setButtonEnabled(false);
    bool handled = false;
    set->handleInput(nullptr, 0, kKeyNext, kKeyNext, 0, handled);
    EXPECT_TRUE(handled);
    // The key does not go on to member 2 either: a hidden member is skipped, but a disabled one
    // stops the move. The key still counts as handled.
    EXPECT_EQ(downPattern(*set), "1 0 0") << "a disabled member is not clicked";
}

TEST(ButtonSet, EventListByFlags)
{
    GroupScene scene;
    // The seam gives the test a look into the manager's listener lists, which are asked for by
    // number.
    tvn::gui::GuiManagerTestSeam seam(*scene.manager);
    auto set = scene.makeSet(buttonSetLayout(3, 0));
    ASSERT_NE(set, nullptr);
    // The lists hold pointers to the listener interface, so the comparison uses the set seen
    // through that interface.
    tvn::gui::IGuiEventListener* face = set.get();
    using List = std::vector<tvn::gui::IGuiEventListener*>;

    set->enableInput(0);
    EXPECT_EQ(seam.listeners(3), List{face});
    EXPECT_EQ(face->getNode(), set.get());
    EXPECT_EQ(face->getMenu(), nullptr);

    // New flags that name the other list move the set there: it is never in
    // both, so no list keeps it past its destruction.
    set->enableInput(ButtonSetComponentNode::kInputSecondList);
    EXPECT_TRUE(seam.listeners(3).empty());
    EXPECT_EQ(seam.listeners(4), List{face});

    set->disableInput();
    EXPECT_TRUE(seam.listeners(4).empty());

    // Listed again first, so that the set is destroyed while the manager still refers to it. A
    // list that kept the entry would call into freed memory at the next key.
    set->enableInput(0);
    set.reset();
    EXPECT_TRUE(seam.listeners(3).empty()) << "destruction leaves the list";
}

TEST(ButtonSet, SwipeDownReleasesPastThreshold)
{
    GroupScene scene;
    auto set = scene.makeSet(buttonSetLayout(3, 0));
    ASSERT_NE(set, nullptr);
    set->addBehavior(&scene.recorder);
    // The set has to be in swipe mode before the press, since it is the press that widens the hit
    // area.
    set->setSwipeMode(true, ButtonSetComponentNode::kSwipeDown, 1.2f, 0.0f);
    // The plain button joins as the fourth member, which is why the down patterns below have four
    // digits.
    ASSERT_EQ(set->getButtonCount(), 4) << "swipe mode takes every button";

    tvn::gui::ButtonComponentNode* button = member(*set, 1);
    tvn::gui::CollisionNode* hit = button->getCollisionNode();
    const auto centre = hit->getHitCenter();
    dravel::test::touchPress(*hit, centre[0], centre[1]);
    EXPECT_TRUE(button->isHitAreaExpanded());

    // Downwards the member follows; across, it keeps its place.
    set->onButtonMove(button, centre[0] + 20, centre[1] + 30);
    EXPECT_EQ(button->getPositionOffset(), (tvn::gui::IGuiNode::Pair{0.0f, 30.0f}));
    EXPECT_FALSE(button->isClickCancelled());
    set->onButtonMove(button, centre[0], centre[1] + 60);
    EXPECT_TRUE(button->isClickCancelled()) << "more than 50 pixels";
    set->onButtonMove(button, centre[0], centre[1] - 10);
    EXPECT_EQ(button->getPositionOffset(), (tvn::gui::IGuiNode::Pair{0.0f, 0.0f})) << "upwards it stays";
    // The threshold is three times the member's height of 40, and the move has to exceed it: 120
    // does nothing, 121 releases.
    set->onButtonMove(button, centre[0], centre[1] + 120);
    EXPECT_TRUE(scene.log.empty()) << "3 x 40 pixels is not yet past the threshold";

    // Going past the threshold ends the swipe without a finger being lifted: the hit area and the
    // offset are put back, and the release at the centre counts as a click although a move of over
    // 50 pixels cancels one.
    set->onButtonMove(button, centre[0], centre[1] + 121);
    EXPECT_FALSE(button->isHitAreaExpanded());
    EXPECT_EQ(button->getPositionOffset(), (tvn::gui::IGuiNode::Pair{0.0f, 0.0f}));
    EXPECT_EQ(downPattern(*set), "0 1 0 0") << "released at its centre: clicked";
    EXPECT_EQ(scene.log, (EventLog{"set 0->1", "monitor set 0->1"}));
}

TEST(ButtonSet, SwipeFlicksMatchTheDirection)
{
    // Each direction is tried with its own flick and with another one. `clicks` tells whether the
    // flick is expected to toggle the member.
    struct Case {
        std::int32_t direction;
        std::int32_t flick;
        bool clicks;
    };
    // Flick codes: 1 down, 2 up, 3 right, 4 left.
    const Case cases[] = {
        {ButtonSetComponentNode::kSwipeDown, 1, true},  {ButtonSetComponentNode::kSwipeDown, 2, false},
        {ButtonSetComponentNode::kSwipeUp, 2, true},    {ButtonSetComponentNode::kSwipeUp, 1, false},
        {ButtonSetComponentNode::kSwipeRight, 3, true}, {ButtonSetComponentNode::kSwipeRight, 4, false},
        {ButtonSetComponentNode::kSwipeLeft, 4, true},  {ButtonSetComponentNode::kSwipeLeft, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction) + " flick " + std::to_string(c.flick));
        GroupScene scene;
        auto set = scene.makeSet(buttonSetLayout(3, 0));
        ASSERT_NE(set, nullptr);
        set->setSwipeMode(true, c.direction, 1.2f, 0.0f);
        // Member 2 starts up, as member 0 is the one down, so its toggle state afterwards tells
        // whether the flick clicked.
        tvn::gui::ButtonComponentNode* button = member(*set, 2);
        tvn::gui::CollisionNode* hit = button->getCollisionNode();
        const auto centre = hit->getHitCenter();
        dravel::test::touchPress(*hit, centre[0], centre[1]);
        // Set by hand in place of a move, so the offset is known to be non-zero before the flick
        // has to clear it.
        button->setPositionOffset(5.0f, 5.0f);

        // The hit area and the offset are put back for any flick, matching or not; the direction
        // decides about the click alone.
        set->onButtonFlick(button, c.flick);
        EXPECT_FALSE(button->isHitAreaExpanded());
        EXPECT_EQ(button->getPositionOffset(), (tvn::gui::IGuiNode::Pair{0.0f, 0.0f})) << "back where it was";
        EXPECT_EQ(button->isToggleDown(), c.clicks);
        // Lets go of a press that may still be held, as after a flick in the wrong direction,
        // before the set and the scene are destroyed.
        hit->cancelPress();
    }
}

// The key pass finds a set through its members' hit areas: a button that
// stops being a member stops leading there.
TEST(ButtonSet, OnlyMembersHitAreasLeadToTheSet)
{
    GroupScene scene;
    auto set = scene.makeSet(buttonSetLayout(2, 0));
    ASSERT_NE(set, nullptr);
    // Looks the button up by name and not by member index, because "plain" has no index while it
    // is not a member.
    const auto leadsToSet = [&set](const char* name) {
        tvn::gui::GuiNode* button = set->findChildByKey(orlet::OlQID(name));
        return button->asButtonComponent()->getCollisionNode()->hasComponentFlag(
            tvn::gui::CollisionNode::ComponentFlag::InButtonSet);
    };
    EXPECT_FALSE(leadsToSet("plain"));
    set->setSwipeMode(true, ButtonSetComponentNode::kSwipeDown, 1.2f, 0.0f);
    EXPECT_TRUE(leadsToSet("plain")) << "swiping takes every button";
    // The relayout gathers the members again by their toggle property. The flag on the plain
    // button's hit area has to be taken off with it, or the key pass would still reach the set
    // from there.
    set->relayoutRecursive();
    EXPECT_FALSE(leadsToSet("plain")) << "a relayout takes the toggles only";
    EXPECT_TRUE(leadsToSet("b1"));
}

TEST(ButtonSet, SwipeOnlyForMembersPressedOnHover)
{
    GroupScene scene;
    auto set = scene.makeSet(buttonSetLayout(3, 0));
    ASSERT_NE(set, nullptr);
    set->setSwipeMode(true, ButtonSetComponentNode::kSwipeDown, 1.2f, 0.0f);
    // Switched on and off again, so the check covers leaving swipe mode and not merely a set that
    // never had it.
    set->setSwipeMode(false, ButtonSetComponentNode::kSwipeDown, 1.2f, 0.0f);
    tvn::gui::ButtonComponentNode* button = member(*set, 1);
    tvn::gui::CollisionNode* hit = button->getCollisionNode();
    const auto centre = hit->getHitCenter();
    dravel::test::touchPress(*hit, centre[0], centre[1]);
    EXPECT_FALSE(button->isHitAreaExpanded()) << "swipe mode off: no widening";
    // 200 pixels is far beyond the threshold of 120 that would end a swipe, yet the member does
    // not follow.
    set->onButtonMove(button, centre[0], centre[1] + 200);
    EXPECT_EQ(button->getPositionOffset(), (tvn::gui::IGuiNode::Pair{0.0f, 0.0f}));
    hit->cancelPress();
}

} // namespace
} // namespace dravel::test
