/*
 * Drives menu actions and flicks read from small XML snippets and checks what they leave behind:
 * log lines, queued or running transitions, menu states and node visibility. Each test builds its
 * own bench, opens the menus it needs, loads the actions for menu A, then clicks and steps frames.
 * Actions with a delay progress only while frames run, so the order of clicks and frames is part
 * of what is tested. Log counts depend on loading the actions first, because that load clears the
 * captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../../support/Fixtures.h"
#include "MenuActionTestSupport.h"
#include "../../../tvngui/src/transition/GuiTransitionSet.h"
#include "tvn/gui/NodeTimeLine.h"

namespace {

using dravel::test::menu::ActionBench;
using dravel::test::menu::qid;
using tvn::gui::GuiMenu;
using tvn::gui::GuiMenuAction;
using tvn::gui::GuiMenuFlickAction;
using tvn::gui::GuiTransitionSet;

// An eighth of a second is exact in binary, so four steps add up to exactly 0.5 and the delay
// checks don't hinge on rounding.
constexpr float kActionStep = 0.125f;

// An element is kept only when it is an "action" whose first attribute is "type" with a known
// word; a skipped one must not use up a position, since the position becomes the action's name.
TEST(MenuActions, ReadingSkipsUnknownTypesAndNamesByPosition)
{
    ActionBench bench;
    bench.loadActions(
        "<action type=\"PopAction\"><triggerAction>close</triggerAction></action>"
        "<action name=\"x\" type=\"PushAction\"/>" // first attribute not "type"
        "<action/>"                                // no attribute at all
        "<action type=\"popaction\"/>"             // words compare case-sensitively
        "<action type=\"Nothing\"/>"               // no such type
        "<other type=\"PopAction\"/>"              // not an action element
        "<action type=\"RollOverAction\"><triggerAction></triggerAction></action>"
        "<action type=\"RollOutAction\"/>"
        "<action type=\"DialogAction\"/>");
    struct Expected {
        const char* name;
        std::int32_t mode;
        const char* trigger;
    };
    // Four of the nine elements survive. The roll-over is the seventh element but is named "1",
    // because names count kept actions. An empty triggerAction and a missing one both read as the
    // empty id.
    const std::vector<Expected> expected = {{"0", GuiMenuAction::kModeClick, "close"},
                                            {"1", GuiMenuAction::kModeRollOver, ""},
                                            {"2", GuiMenuAction::kModeRollOut, ""},
                                            {"3", GuiMenuAction::kModeClick, ""}};
    // Must stop the test on a mismatch, because the loop below indexes the actions by the expected
    // size.
    ASSERT_EQ(bench.actions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bench.actions[i]->getName(), qid(expected[i].name));
        EXPECT_EQ(bench.actions[i]->getMode(), expected[i].mode);
        EXPECT_EQ(bench.actions[i]->getTrigger(), qid(expected[i].trigger));
    }
}

// The fixture definition holds every action and flick type once.
TEST(MenuActions, FixtureWithEveryTypeReads)
{
    ActionBench bench;
    // The reference creates the entry in the bench's file map, so the fixture text is served under
    // this path both to the manager's load and to the document read below.
    std::string& xml = bench.fixture.files.access.files["/gui/frame/actions_all.xml"];
    xml = dravel::test::readFixture("gui/menus/frame/actions_all.xml");
    ASSERT_NE(bench.load("actions_all"), nullptr) << "the controllers take the definition";

    tvn::gui::GutDocument document;
    ASSERT_EQ(document.load("/gui/frame/actions_all.xml", true), tvn::gui::GutDocument::kSuccess);
    const tvn::gui::GutElement* triggers = document.findRoot(tvn::gui::gutKey("MenuFile"))
                                               ->findChild(tvn::gui::gutKey("menu"))
                                               ->findChild(tvn::gui::gutKey("hLayer"))
                                               ->findChild(tvn::gui::gutKey("triggers"));
    // The lookup relies on the fixture's order: the first child of "triggers" holds the actions
    // and its next sibling holds the flicks.
    const tvn::gui::GutElement* actionTrigger = triggers->getFirstChild();
    GuiMenuAction::loadList(*bench.owner, *actionTrigger->findChild(tvn::gui::gutKey("actions")), bench.actions);
    GuiMenuFlickAction::loadList(*bench.owner, *actionTrigger->getNextSibling()->findChild(tvn::gui::gutKey("flicks")),
                                 bench.flicks);

    // Trigger and mode in file order. The two "over" entries share a trigger and differ only in
    // mode, so both columns are needed to tell them apart.
    const std::vector<std::pair<const char*, std::int32_t>> actions = {{"close", 0}, {"push", 0},      {"replace", 0},
                                                                       {"cross", 0}, {"openclose", 0}, {"widget", 0},
                                                                       {"over", 1},  {"over", 2},      {"dialog", 0}};
    ASSERT_EQ(bench.actions.size(), actions.size());
    for (std::size_t i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(bench.actions[i]->getTrigger(), qid(actions[i].first)) << i;
        EXPECT_EQ(bench.actions[i]->getMode(), actions[i].second) << i;
    }
    using Kind = GuiMenuFlickAction::Kind;
    // A pop names no next menu, so its expected id is the empty one.
    const std::vector<std::tuple<Kind, std::int32_t, const char*>> flicks = {
        {Kind::Pop, GuiMenuFlickAction::kDown, ""},
        {Kind::Push, GuiMenuFlickAction::kLeft, "B"},
        {Kind::Replace, GuiMenuFlickAction::kRight, "C"},
        {Kind::ReplaceCross, GuiMenuFlickAction::kUp, "D"}};
    ASSERT_EQ(bench.flicks.size(), flicks.size());
    for (std::size_t i = 0; i < flicks.size(); ++i) {
        EXPECT_EQ(bench.flicks[i]->getKind(), std::get<0>(flicks[i])) << i;
        EXPECT_EQ(bench.flicks[i]->getDirection(), std::get<1>(flicks[i])) << i;
        EXPECT_EQ(bench.flicks[i]->getNextMenu(), qid(std::get<2>(flicks[i]))) << i;
    }
}

// The log line is written before the trigger is compared, so a line in the log doesn't mean that
// the action ran; the queue count shows that.
TEST(MenuActions, PopLogsBeforeTrigger)
{
    ActionBench bench;
    bench.open("A");
    bench.loadActions("<action type=\"PopAction\"><triggerAction>close</triggerAction></action>");

    bench.click("ok");
    EXPECT_EQ(bench.count("pop ->  actionParam : ok,  menu : A"), 1) << "any click of the menu is logged";
    EXPECT_EQ(bench.transitions().getQueueCount(), 0u);

    bench.click("close");
    EXPECT_EQ(bench.count("pop ->  actionParam : close,  menu : A"), 1);
    EXPECT_EQ(bench.transitions().getQueueCount(), 1u);
    // Half a second of frames lets the queued pop start and run to its end, which takes A to
    // closed.
    bench.frames(4, kActionStep);
    EXPECT_EQ(bench.owner->getState(), GuiMenu::kClosed);
}

TEST(MenuActions, PushAndReplaceCrossGoThroughTheQueue)
{
    ActionBench bench;
    bench.open("A");
    bench.loadActions(
        "<action type=\"PushAction\"><triggerAction>go</triggerAction><nextMenu>B</nextMenu></action>"
        "<action type=\"ReplaceCrossAction\"><triggerAction>cross</triggerAction>"
        "<nextMenu>C</nextMenu></action>");
    bench.click("other");
    EXPECT_EQ(bench.transitions().getQueueCount(), 0u);
    EXPECT_EQ(bench.menu("B"), nullptr) << "a push that does not trigger loads nothing";

    bench.click("go");
    EXPECT_EQ(bench.count("push ->  actionParam : go,  menu : B"), 1);
    EXPECT_EQ(bench.transitions().getQueueCount(), 1u);
    // The push has to finish before the next click, so that the cross starts from an empty queue
    // with B fully open.
    bench.frames(4, kActionStep);
    EXPECT_EQ(bench.menu("B")->getState(), GuiMenu::kOpened);

    bench.click("cross");
    // One frame must start both halves. The menu that closes is A, the owner of the actions,
    // although B was opened after it.
    bench.frames(1, kActionStep);
    EXPECT_EQ(bench.owner->getState(), GuiMenu::kCloseStart);
    EXPECT_EQ(bench.menu("C")->getState(), GuiMenu::kOpenStart) << "crossing: both at once";
}

TEST(MenuActions, OpenCloseDelays)
{
    ActionBench bench;
    // C is opened first so that the delayed close has an open menu to act on.
    GuiMenu* c = bench.open("C");
    bench.loadActions(
        "<action type=\"OpenCloseAction\"><triggerAction>go</triggerAction>"
        "<openMenu priority=\"5\">B</openMenu><closeMenu delay=\"0.5\">C</closeMenu></action>");
    // No time attribute is given, so the 0.2 in both expected lines is the default duration.
    const std::string openLine =
        "OpenCloseAction open ->  actionParam : go,  menu : B delay : 0.000000 time : 0.200000";
    const std::string closeLine =
        "OpenCloseAction close ->  actionParam : go,  menu : C delay : 0.500000 time : 0.200000";

    bench.click("go");
    EXPECT_EQ(bench.count(openLine), 1) << "delay 0 opens in the click, with the default time";
    // The open shows up in the transition list during the click itself, with no frame run, unlike
    // a push, which waits in the queue.
    EXPECT_EQ(bench.transitions().getListCount(), 1u);
    ASSERT_NE(bench.menu("B"), nullptr);
    EXPECT_EQ(bench.menu("B")->getPriority(), 5);

    bench.frames(3, kActionStep); // 0.375 s
    EXPECT_EQ(bench.count(closeLine), 0);
    EXPECT_EQ(c->getState(), GuiMenu::kOpened);

    // The fourth step reaches exactly 0.5 s, so a delay counts as over when the elapsed time
    // equals it.
    bench.frames(1, kActionStep); // 0.5 s
    EXPECT_EQ(bench.count(closeLine), 1);
    EXPECT_FALSE(c->isHeld()) << "the run finished with the close and cleared the mark";
    // The bench updates the manager before the actions, so a close requested by an action in one
    // frame changes the menu's state only in the next.
    bench.frames(1, kActionStep);
    EXPECT_EQ(c->getState(), GuiMenu::kCloseStart);

    // One more second outlasts the 0.2 s close and would expose a run that fires again.
    bench.frames(8, kActionStep);
    EXPECT_EQ(bench.count(openLine), 1) << "a finished run does nothing more";
    EXPECT_EQ(bench.count(closeLine), 1);
    EXPECT_EQ(c->getState(), GuiMenu::kClosed);
}

// A second click resets the elapsed time instead of starting a parallel run. The single close line
// at the end shows that the first run's close was dropped, not just delayed.
TEST(MenuActions, OpenCloseClickDuringRunStartsOver)
{
    ActionBench bench;
    bench.open("C");
    bench.loadActions(
        "<action type=\"OpenCloseAction\"><triggerAction>go</triggerAction>"
        "<closeMenu delay=\"0.5\" time=\"0.05\">C</closeMenu></action>");
    const std::string closeLine =
        "OpenCloseAction close ->  actionParam : go,  menu : C delay : 0.500000 time : 0.050000";
    bench.click("go");
    bench.frames(2, kActionStep);
    bench.click("go");
    bench.frames(3, kActionStep); // 0.625 s after the first click, 0.375 s after the second
    EXPECT_EQ(bench.count(closeLine), 0);
    bench.frames(1, kActionStep);
    EXPECT_EQ(bench.count(closeLine), 1);
}

// For a repeated menu the first entry keeps its delay and time while the last priority wins: B
// logs delay 0 and time 0.05 but ends with priority 7.
TEST(MenuActions, OpenCloseReadingRules)
{
    ActionBench bench;
    GuiMenu* c = bench.open("C");
    bench.loadActions(
        "<action type=\"OpenCloseAction\"><triggerAction>go</triggerAction>"
        "<openMenu priority=\"3\" time=\"0.05\">B</openMenu>"
        // The repeat only changes the priority: B still opens in the click, over 0.05 s.
        "<openMenu priority=\"7\" delay=\"9\" time=\"4\">B</openMenu>"
        "<openMenu delay=\"9\"></openMenu>"
        "<closeMenu>C</closeMenu>"
        // A repeated close, and widget entries without a menu, are ignored: else the
        // run would wait for them and keep C marked.
        "<closeMenu delay=\"9\">C</closeMenu>"
        "<showWidget>d</showWidget><hideWidget menu=\"\">d</hideWidget></action>");
    bench.click("go");
    EXPECT_EQ(bench.count("OpenCloseAction open ->  actionParam : go,  menu : B delay : 0.000000 time : 0.050000"), 1);
    EXPECT_EQ(bench.menu("B")->getPriority(), 7);
    EXPECT_FALSE(c->isHeld());
    // Twelve seconds pass every 9 s delay in the snippet, so an entry that should have been
    // ignored would have run by now. The prefix also matches widget lines, not just opens and
    // closes.
    bench.frames(12, 1.0f);
    EXPECT_EQ(bench.countStarting("OpenCloseAction "), 2) << "one open and one close line, nothing later";
}

TEST(MenuActions, OpenClosePendingWidgetRetriedAndHoldsClosedMenu)
{
    ActionBench bench;
    GuiMenu* c = bench.open("C");
    bench.loadActions(
        "<action type=\"OpenCloseAction\"><triggerAction>go</triggerAction>"
        "<closeMenu>C</closeMenu><hideWidget menu=\"D\" delay=\"0.25\">d</hideWidget></action>");
    bench.click("go");
    // The close ran in the click, but the hide is still pending, and C stays marked until the
    // whole run is done.
    EXPECT_TRUE(c->isHeld());
    // These frames reach 0.5 s, past the hide's 0.25 s delay, and also give C time to close
    // completely.
    bench.frames(4, kActionStep);
    EXPECT_TRUE(c->isHeld()) << "D is not loaded: the hide waits, and so does the run";
    EXPECT_EQ(c->getState(), GuiMenu::kClosed);

    bench.open("D");
    ASSERT_TRUE(bench.node("D", "d")->isVisible());
    // With D loaded, the next frame's retry finds the node. The line is logged once and shows the
    // configured delay, not the time really waited, so the earlier attempts logged nothing.
    bench.frames(1, kActionStep);
    EXPECT_FALSE(bench.node("D", "d")->isVisible());
    EXPECT_EQ(bench.count("OpenCloseAction hideWidget : d menu : D delay : 0.250000"), 1);
    EXPECT_FALSE(c->isHeld());
}

TEST(MenuActions, SwitchMenuClosesShownAndOpensOthers)
{
    ActionBench bench;
    GuiMenu* c = bench.open("C");
    bench.loadActions(
        "<action type=\"OpenCloseAction\"><triggerAction>go</triggerAction>"
        "<switchMenu>C</switchMenu><switchMenu priority=\"9\">D</switchMenu>"
        "<switchMenu>C</switchMenu></action>");
    // C is open and therefore closes; D isn't loaded and therefore opens. If the second C entry
    // counted, it would log a second line and switch C again.
    bench.click("go");
    EXPECT_EQ(bench.count("switch ->  actionParam : go,  menu : C"), 1) << "a repeated switch is ignored";
    ASSERT_NE(bench.menu("D"), nullptr) << "a menu not loaded is opened";
    EXPECT_EQ(bench.menu("D")->getPriority(), 9);
    bench.frames(1, kActionStep);
    EXPECT_EQ(c->getState(), GuiMenu::kCloseStart);
    EXPECT_EQ(bench.menu("D")->getState(), GuiMenu::kOpenStart);

    // Closing opens again; opening closes.
    bench.click("go");
    // The click came while C was still closing and D still opening, so a switch goes by the
    // direction a menu is moving in, not only by finished states.
    bench.frames(1, kActionStep);
    EXPECT_EQ(c->getState(), GuiMenu::kOpenStart);
    EXPECT_EQ(bench.menu("D")->getState(), GuiMenu::kCloseStart);
}

TEST(MenuActions, ReplaceShowsNextNodesNowAndOwnNodesWhenClosed)
{
    // The second root gives the hide a target, while "t1" stays as the control that must remain
    // visible.
    ActionBench bench({{"a1", "t1"}, {"a2", "t2"}});
    bench.open("A");
    bench.open("B");
    bench.loadActions(
        "<action type=\"PushAction\"/>"
        "<action type=\"ReplaceAction\"><triggerAction>next</triggerAction><nextMenu>B</nextMenu>"
        "<hideWidget>t2</hideWidget><hideWidget>t2</hideWidget><hideNextWidget>b</hideNextWidget>"
        "</action>");
    bench.click("next");
    EXPECT_EQ(bench.count("replace ->  actionParam : next,  popmenu : A,  pushmenu : B"), 1);
    EXPECT_EQ(bench.count("next hide -> widget : b"), 1);
    EXPECT_FALSE(bench.node("B", "b")->isVisible()) << "the next menu's nodes change at once";
    EXPECT_TRUE(bench.node("A", "t2")->isVisible());
    // The owner remembers the action by name. The unused push ahead of it makes that name "1", so
    // a wrong fixed "0" would be noticed.
    EXPECT_EQ(bench.owner->getPendingAction(), qid("1"));

    // Called directly, with no frames run, so the step that follows closing is tested apart from
    // the transition.
    bench.actions[1]->onMenuClosed();
    EXPECT_EQ(bench.count("self hide -> widget : t2"), 1) << "a repeated tag is kept once";
    EXPECT_FALSE(bench.node("A", "t2")->isVisible());
    EXPECT_TRUE(bench.node("A", "t1")->isVisible());
}

TEST(MenuActions, WidgetActionsShowHideAndSwitchByLabel)
{
    // "anim" has a timeline, so its label drives the switch; "plain" is an image without one, so
    // only its visible flag can.
    ActionBench bench({{"w1", "anim", true, ""}, {"p1", "holder", false, "plain"}});
    bench.open("A");
    bench.loadActions(
        "<action type=\"WidgetAction\"><triggerAction>sw</triggerAction>"
        "<switchWidget>anim</switchWidget><switchWidget>plain</switchWidget></action>"
        "<action type=\"WidgetAction\"><triggerAction>show</triggerAction>"
        "<showWidget>plain</showWidget><showWidget>plain</showWidget></action>"
        "<action type=\"RollOverAction\"><triggerAction>sw</triggerAction>"
        "<hideWidget>anim</hideWidget></action>");
    tvn::gui::GuiNode* animated = bench.node("A", "anim");
    tvn::gui::GuiNode* plain = bench.node("A", "plain");
    auto label = [&] { return std::string(animated->getTimeLine()->getCurrentLabel().c_str()); };
    ASSERT_EQ(animated->getTimeLine()->getCurrentLabel(), qid("in_start")) << "played when A opened";
    ASSERT_EQ(plain->getTimeLine(), nullptr);

    bench.click("sw"); // after "in_start" a visible node hides with its animation; the roll-over does not run
    EXPECT_EQ(label(), "out_start");
    EXPECT_FALSE(plain->isVisible());
    EXPECT_EQ(bench.count("switch ->  actionParam : sw,  widget : anim"), 1);
    // The roll-over shares the trigger "sw", but the bench's click passes only click actions on.
    EXPECT_EQ(bench.count("hide ->  actionParam : sw,  widget : anim"), 0);

    bench.click("sw"); // after "out_start" it shows again with its show animation
    EXPECT_EQ(label(), "in_start");
    EXPECT_TRUE(animated->isVisible());
    EXPECT_TRUE(plain->isVisible());

    // This third switch hides "plain" again, so the show that follows has something to change.
    bench.click("sw");
    bench.click("show");
    EXPECT_TRUE(plain->isVisible());
    EXPECT_EQ(bench.count("show ->  actionParam : show,  widget : plain"), 1) << "a repeated tag shows once";

    // Running the roll-over directly works: execute checks the trigger and leaves the choice by
    // mode to its caller.
    bench.actions[2]->execute(qid("sw"), 0);
    EXPECT_EQ(bench.count("hide ->  actionParam : sw,  widget : anim"), 1);
}

TEST(MenuActions, DialogOpensUnlessTheGameTakesTheInput)
{
    ActionBench bench;
    bench.loadActions(
        "<action type=\"DialogAction\"><triggerAction>ask</triggerAction>"
        "<openMenu></openMenu><openMenu type=\"7\" no=\"8\">D</openMenu>"
        "<openMenu>B</openMenu></action>");
    // The game is asked before anything opens; when it takes the input, the dialog must leave the
    // transition list empty.
    bench.fixture.behaviour.takeInput = true;
    bench.click("ask");
    EXPECT_EQ(bench.transitions().getListCount(), 0u);

    bench.fixture.behaviour.takeInput = false;
    // Drops the events of the refused click, so that the first one read below belongs to the
    // second.
    bench.fixture.behaviour.events->clear();
    bench.click("ask");
    ASSERT_FALSE(bench.fixture.behaviour.events->empty());
    // The filter receives the owner's name with the entry's type and no, here 7 and 8.
    EXPECT_EQ(bench.fixture.behaviour.events->front(), "onFilterInput A 7 8");
    // Only the first entry that names a menu counts: the empty one is passed over, D opens, and B
    // isn't even loaded.
    EXPECT_EQ(bench.transitions().getListCount(), 1u);
    EXPECT_NE(bench.menu("D"), nullptr);
    EXPECT_EQ(bench.menu("B"), nullptr);
}

// A flicked slide becomes a slide along the flick's direction, starting one full design size away:
// "left" at x = 1280, "up" at y = -720. Without the slide flag there is no offset, and without the
// alpha flag the opacity starts at 1.
TEST(MenuActions, FlickSlideRewrite)
{
    struct Case {
        const char* direction;
        std::int32_t flags;
        // The direction passed to execute, which must match the one read from the XML; "Left" with
        // a capital matches none.
        std::int32_t flicked;
        bool opens;
        float opacity;
        float offsetX;
        float offsetY;
    };
    constexpr std::int32_t kAlphaSlide = GuiTransitionSet::kAlpha | GuiTransitionSet::kSlide;
    const Case cases[] = {
        {"left", kAlphaSlide, GuiMenuFlickAction::kLeft, true, 0.0f, ActionBench::kDesignWidth, 0.0f}, // flags 9
        {"up", GuiTransitionSet::kSlide, GuiMenuFlickAction::kUp, true, 1.0f, 0.0f, -ActionBench::kDesignHeight},
        {"left", GuiTransitionSet::kAlpha, GuiMenuFlickAction::kLeft, true, 0.0f, 0.0f, 0.0f},
        {"left", kAlphaSlide, GuiMenuFlickAction::kRight, false, 0, 0, 0},
        {"Left", kAlphaSlide, GuiMenuFlickAction::kLeft, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " " + std::to_string(c.flicked));
        // A new bench for each case keeps the queue and menu B untouched by the case before.
        ActionBench bench;
        bench.loadFlicks(std::string("<flick type=\"PushAction\"><direction>") + c.direction +
                         "</direction><nextMenu>B</nextMenu></flick>");
        ASSERT_EQ(bench.flicks.size(), 1u);
        bench.flicks[0]->execute(c.flicked, c.flags);
        ASSERT_EQ(bench.transitions().getQueueCount(), c.opens ? 1u : 0u);
        if (!c.opens) {
            continue;
        }
        bench.transitions().update(kActionStep); // the first step shows the start of the transition
        const auto& transform = bench.menu("B")->getCurrentWidget()->getTransform();
        EXPECT_FLOAT_EQ(transform.getOpacity(), c.opacity);
        EXPECT_FLOAT_EQ(transform.getOffset()[0], c.offsetX);
        EXPECT_FLOAT_EQ(transform.getOffset()[1], c.offsetY);
    }
}

TEST(MenuActions, FlickPopKeepsFlagsAndSkipsUnknownTypes)
{
    ActionBench bench;
    bench.open("A");
    bench.loadFlicks(
        "<flick type=\"PopAction\"><direction>left</direction></flick>"
        "<flick type=\"OpenCloseAction\"><direction>left</direction></flick>"
        "<flick kind=\"PopAction\"><direction>left</direction></flick>");
    // "OpenCloseAction" is a valid action type but not a flick type, and the third flick's first
    // attribute isn't "type", so only the pop is left.
    ASSERT_EQ(bench.flicks.size(), 1u);
    bench.flicks[0]->execute(GuiMenuFlickAction::kLeft, GuiTransitionSet::kAlpha | GuiTransitionSet::kSlide);
    // The first step only shows the start of the close, so after the second the fade has advanced
    // by 0.1 s and stands halfway, at opacity 0.5.
    bench.frames(2, 0.1f);
    const auto& transform = bench.owner->getCurrentWidget()->getTransform();
    EXPECT_EQ(bench.owner->getState(), GuiMenu::kCloseStart);
    EXPECT_FLOAT_EQ(transform.getOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(transform.getOffset()[0], 0.0f) << "a pop's \"slide\" is not turned into a slide";
}

} // namespace
