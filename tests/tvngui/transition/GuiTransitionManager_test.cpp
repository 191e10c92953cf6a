// The transition manager: the queue runs its front group alone, the list
// runs side by side; time 0 at once; refusals and loading; the replace
// forms; cancelling, dropping and clearing, also from inside a callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../../support/CapturingSink.h"
#include "TransitionTestSupport.h"
#include "../../../tvngui/src/transition/GuiTransitionRequest.h"

namespace {

using dravel::test::CapturingSink;
using dravel::test::transition::TransitionBench;
using orlet::OlQID;
using tvn::gui::GuiMenu;
using tvn::gui::GuiTransitionManager;
using tvn::gui::GuiTransitionSet;
using Strings = std::vector<std::string>;

constexpr std::int32_t kFadeBit = GuiTransitionSet::kAlpha;
// An eighth is exact in binary, so summed times carry no rounding error and the update numbers
// below are exact. A 0.5 s transition starts in update 1, rises in updates 2 to 5 and reports its
// end in update 6.
constexpr float kUpdateStep = 0.125f;

// "<update> <event>" for every event of each update until the manager is
// idle (at most 40 updates of kUpdateStep).
Strings numberedEvents(TransitionBench& bench)
{
    Strings out;
    // The cap turns a transition that never ends into a failed comparison instead of an endless
    // loop. The update number starts at 1 on each call, whatever updates ran before it.
    for (int update = 1; bench.transitions().isBusy() && update <= 40; ++update) {
        bench.transitions().update(kUpdateStep);
        for (const std::string& event : bench.takeEvents()) {
            out.push_back(std::to_string(update) + " " + event);
        }
    }
    return out;
}

TEST(GuiTransitions, QueueStepsInTurnListSideBySide)
{
    using Add = bool (GuiTransitionManager::*)(const OlQID&, std::int32_t, float);
    // pushOpen and addOpen share this signature, so one body can run both and the expected events
    // differ by the container alone.
    struct Case {
        Add add;
        Strings expected;
    };
    // In the queue, b waits until a's end in update 6 has been handled and starts in update 7, so
    // its own end falls in update 12. In the list both start in update 1 and end in update 6.
    const Case cases[] = {
        {&GuiTransitionManager::pushOpen,
         {"1 onOpenMenu a 0", "6 onOpenedMenu a", "7 onOpenMenu b 1", "12 onOpenedMenu b"}},
        {&GuiTransitionManager::addOpen,
         {"1 onOpenMenu a 0", "1 onOpenMenu b 1", "6 onOpenedMenu a", "6 onOpenedMenu b"}},
    };
    for (const Case& c : cases) {
        TransitionBench bench;
        bench.load("a");
        bench.load("b");
        ASSERT_TRUE((bench.transitions().*c.add)(OlQID("a"), kFadeBit, 0.5f));
        ASSERT_TRUE((bench.transitions().*c.add)(OlQID("b"), kFadeBit, 0.5f));
        EXPECT_EQ(numberedEvents(bench), c.expected);
    }
}

TEST(GuiTransitions, TimeZeroIsCarriedOutBeforeReturning)
{
    TransitionBench bench;
    GuiMenu* a = bench.load("a");
    bench.define("b");
    ASSERT_TRUE(bench.transitions().pushOpen(OlQID("a"), kFadeBit, 0.0f));
    EXPECT_FALSE(bench.transitions().isBusy());
    EXPECT_TRUE(a->isOpen());
    EXPECT_EQ(bench.takeEvents(), (Strings{"onOpenMenu a 0", "onOpenedMenu a"}));

    // The opening menu is loaded from "b.xml" on the way.
    ASSERT_TRUE(bench.transitions().replaceWithTimeTrasition(OlQID("a"), OlQID("b"), kFadeBit, 0.0f));
    // A replace with time 0 also leaves nothing pending: b is loaded first, then a closes
    // completely, and b opens after that.
    EXPECT_FALSE(bench.transitions().isBusy());
    EXPECT_EQ(bench.takeEvents(), (Strings{"onPreparedMenu b", "onLoadedMenu b", "onCloseMenu a", "onClosedMenu a 0",
                                           "onOpenMenu b 1", "onOpenedMenu b"}));
}

TEST(GuiTransitions, RefusesLockedMissingAndUnloadableMenus)
{
    TransitionBench bench;
    GuiMenu* locked = bench.load("locked");
    // A paused menu refuses to be opened, whether by queue, by list, at once, or as the opening
    // half of a replace.
    locked->pause();
    // Defined but not loaded: the files exist, so a close that did load its menu would be caught
    // by the findMenu check below.
    bench.define("closed");
    GuiTransitionManager& transitions = bench.transitions();
    const OlQID lockedName("locked");
    const OlQID absent("absent");
    const OlQID closedName("closed");

    EXPECT_FALSE(transitions.pushOpen(lockedName, kFadeBit, 0.5f));
    EXPECT_FALSE(transitions.addOpen(lockedName, kFadeBit, 0.0f));
    EXPECT_FALSE(transitions.replaceWithTimeTrasition(absent, lockedName, kFadeBit, 0.5f));
    EXPECT_FALSE(transitions.pushOpen(absent, kFadeBit, 0.5f)) << "no file to load";
    // A close never loads its menu, though its files are there.
    EXPECT_FALSE(transitions.pushClose(closedName, kFadeBit, 0.5f));
    EXPECT_FALSE(transitions.addClose(closedName, kFadeBit, 0.5f));
    EXPECT_FALSE(transitions.addCloseSilent(closedName, kFadeBit, 0.5f));
    EXPECT_EQ(bench.manager->findMenu(closedName), nullptr);
    // A refused request must leave no trace: no group in the queue or the list, and no event, not
    // even one from loading.
    EXPECT_FALSE(transitions.isBusy());
    EXPECT_TRUE(bench.takeEvents().empty());

    locked->resume();
    // The refusal depends on the state at the time of the call; after resume the same request is
    // accepted.
    EXPECT_TRUE(transitions.pushOpen(lockedName, kFadeBit, 0.5f));
}

TEST(GuiTransitions, ReplaceForms)
{
    struct Case {
        bool crossing;
        const char* closing;
        Strings expected;
        int warnings;
    };
    // Without crossing the open waits for the close, giving updates 1 to 6 and then 7 to 12. With
    // crossing both run in updates 1 to 6. If the closing menu is not there, the opening menu
    // still opens in updates 1 to 6, and one warning is logged.
    const Case cases[] = {
        {false, "a", {"1 onCloseMenu a", "6 onClosedMenu a 0", "7 onOpenMenu b 1", "12 onOpenedMenu b"}, 0},
        {true, "a", {"1 onCloseMenu a", "1 onOpenMenu b 1", "6 onClosedMenu a 0", "6 onOpenedMenu b"}, 0},
        {false, "gone", {"1 onOpenMenu b 1", "6 onOpenedMenu b"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "crossing " << c.crossing << " closing " << c.closing);
        TransitionBench bench;
        bench.load("a");
        bench.load("b");
        // Time 0 opens a before the replace, so that the close has an open menu to work on and its
        // numbering starts at 1.
        bench.transitions().pushOpen(OlQID("a"), kFadeBit, 0.0f);
        bench.takeEvents();
        // Created after the setup, so that the count covers what the replace and the updates log.
        CapturingSink sink;
        ASSERT_TRUE(
            bench.transitions().replaceWithTimeTrasition(OlQID(c.closing), OlQID("b"), kFadeBit, 0.5f, c.crossing));
        // Both halves share one queue group, crossing or not, so later queued groups wait for the
        // whole replace.
        EXPECT_EQ(bench.transitions().getQueueCount(), 1u);
        EXPECT_EQ(numberedEvents(bench), c.expected);
        const auto logged = sink.entries();
        EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                                [](const CapturingSink::Entry& entry) {
                                    return entry.level == orlet::OlLogLevel::Warn &&
                                           entry.text == "GuiTransitionManager::replaceWithTimeTrasition\n";
                                }),
                  c.warnings);
    }

    TransitionBench bench;
    // With neither menu loadable there is nothing to open, so the call fails and queues nothing.
    EXPECT_FALSE(bench.transitions().replaceWithTimeTrasition(OlQID("x"), OlQID("y"), kFadeBit, 0.5f));
    EXPECT_FALSE(bench.transitions().isBusy());
}

// The silent forms cancel what the menu had pending and change no state.
TEST(GuiTransitions, SilentFormsCancelFirstAndSkipCallbacks)
{
    TransitionBench bench;
    GuiMenu* a = bench.load("a");
    // Left pending on purpose: it has not been stepped yet, so the silent open has something to
    // cancel.
    ASSERT_TRUE(bench.transitions().pushOpen(OlQID("a"), kFadeBit, 0.5f));
    ASSERT_TRUE(bench.transitions().addOpenSilent(OlQID("a"), kFadeBit, 0.25f));
    EXPECT_EQ(bench.transitions().getQueueCount(), 0u) << "the queued open was cancelled";
    EXPECT_EQ(bench.transitions().getListCount(), 1u);
    // The first update applies progress 0 of the fade, so the opacity drops to 0 although no
    // callback reports a start.
    bench.transitions().update(kUpdateStep);
    EXPECT_EQ(dravel::test::transition::opacityOf(a), 0.0f) << "the fade still runs";
    EXPECT_TRUE(numberedEvents(bench).empty());
    // The open flag is set at the end of a silent open too, while isOpened() follows the state
    // that the callbacks go with, and so stays false.
    EXPECT_TRUE(a->isOpen());
    EXPECT_EQ(dravel::test::transition::opacityOf(a), 1.0f);
    EXPECT_FALSE(a->isOpened()) << "no state callback";
}

TEST(GuiTransitions, OpenUnlessTakenAsksTheWatchedMenu)
{
    // Answers the input filter with a fixed value, which stands for the watched menu taking the
    // input or leaving it.
    struct TakingBehavior : dravel::test::RecordingGuiBehavior {
        bool take = false;
        bool onFilterInput(GuiMenu*, std::uint32_t, std::uint32_t) override { return take; }
    };
    for (bool take : {false, true}) {
        TransitionBench bench;
        TakingBehavior behavior;
        behavior.take = take;
        bench.manager->setBehavior(&behavior);
        bench.load("watched");
        bench.load("dialog");
        // The result is true even when the input is taken and nothing is opened, so a caller
        // cannot tell from it whether the dialog will appear; the list count can.
        EXPECT_TRUE(bench.transitions().openUnlessTaken(OlQID("watched"), OlQID("dialog"), 3, 4, kFadeBit, 0.5f));
        EXPECT_EQ(bench.transitions().getListCount(), take ? 0u : 1u);
        EXPECT_TRUE(bench.transitions().openUnlessTaken(OlQID("absent"), OlQID("dialog"), 3, 4, kFadeBit, 0.5f));
        EXPECT_EQ(bench.transitions().getListCount(), take ? 0u : 1u) << "an absent watched menu opens nothing";
        // The local behavior is destroyed before the bench, being declared after it, so the
        // manager must go back to the bench's own behavior first.
        bench.manager->setBehavior(&bench.behavior);
    }
}

// unloadMenu cancels the menu's requests: none may survive in a later
// queued group (it would be stepped against the released menu).
TEST(GuiTransitions, CancelForMenuEveryGroup)
{
    TransitionBench bench;
    bench.load("a");
    bench.load("b");
    bench.load("c");
    GuiTransitionManager& transitions = bench.transitions();
    // Menu b now gets a request in a queue group of its own, in the closing half of a replace, and
    // in the list. Cancelling must find all three, though the queue has not reached the first two.
    ASSERT_TRUE(transitions.pushOpen(OlQID("a"), kFadeBit, 0.5f));
    ASSERT_TRUE(transitions.pushOpen(OlQID("b"), kFadeBit, 0.5f));
    ASSERT_TRUE(transitions.replaceWithTimeTrasition(OlQID("b"), OlQID("c"), kFadeBit, 0.5f));
    ASSERT_TRUE(transitions.addOpen(OlQID("b"), kFadeBit, 0.5f));
    // One update starts a's group and the list's open of b, so the unload below meets one request
    // of b that is running and two that are waiting.
    transitions.update(kUpdateStep);
    bench.takeEvents();

    bench.manager->unloadMenu(OlQID("b"));
    // Cancelling sends no close or opened callback for b; the unload itself is the one event.
    EXPECT_EQ(bench.takeEvents(), Strings{"onUnloadedMenu b"});
    EXPECT_EQ(transitions.getQueueCount(), 2u) << "a's group and the replace's open of c";
    EXPECT_EQ(transitions.getListCount(), 0u);
    const Strings events = numberedEvents(bench);
    // Menu a had its starting update before the count began, so its end comes in update 5 instead
    // of 6. The replace has lost its close of b and goes straight to opening c in updates 6 to 11.
    EXPECT_EQ(events, (Strings{"5 onOpenedMenu a", "6 onOpenMenu c 1", "11 onOpenedMenu c"}));
}

// A callback that cancels, drops or clears groups while the update walks
// them: the removed groups are not stepped again, the others go on.
TEST(GuiTransitions, CallbackCancelsDuringUpdate)
{
    struct ActingBehavior : dravel::test::RecordingGuiBehavior {
        std::function<void()> onAOpened;
        void onOpenedMenu(GuiMenu* menu) override
        {
            // Recording comes first, so that the opened event of a stands before the events the
            // action causes, such as its unloading.
            RecordingGuiBehavior::onOpenedMenu(menu);
            if (menu->getName() == OlQID("a") && onAOpened) {
                onAOpened();
            }
        }
    };
    struct Case {
        const char* what;
        std::function<void(TransitionBench&)> act;
        Strings expected;
    };
    // Menu a takes 0.375 s: start in update 1, rises in 2 to 4, end in 5. The action runs inside
    // that end callback, after which b and c, at 0.5 s, have one update left. Unloading a from its
    // own callback must not disturb them, and clearing removes their ends.
    const Case cases[] = {
        {"cancel b",
         [](TransitionBench& bench) { bench.transitions().cancelForMenu(OlQID("b")); },
         {"1 onOpenMenu a 0", "1 onOpenMenu b 1", "1 onOpenMenu c 2", "5 onOpenedMenu a", "6 onOpenedMenu c"}},
        {"unload a",
         [](TransitionBench& bench) { bench.manager->unloadMenu(OlQID("a")); },
         {"1 onOpenMenu a 0", "1 onOpenMenu b 1", "1 onOpenMenu c 2", "5 onOpenedMenu a", "5 onUnloadedMenu a",
          "6 onOpenedMenu b", "6 onOpenedMenu c"}},
        {"clear",
         [](TransitionBench& bench) { bench.transitions().clear(); },
         {"1 onOpenMenu a 0", "1 onOpenMenu b 1", "1 onOpenMenu c 2", "5 onOpenedMenu a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransitionBench bench;
        ActingBehavior behavior;
        behavior.recordFrames = false;
        // Taken over from the bench's behavior, because numberedEvents reads events back through
        // bench.takeEvents().
        behavior.events = bench.behavior.events;
        bench.manager->setBehavior(&behavior);
        // The action captures the bench and the case by reference; both outlive the updates of
        // this iteration.
        behavior.onAOpened = [&] { c.act(bench); };
        for (const char* name : {"a", "b", "c"}) {
            bench.load(name);
        }
        // a finishes first, at the front of the list's walk; b and c one
        // update later.
        ASSERT_TRUE(bench.transitions().addOpen(OlQID("a"), kFadeBit, 0.375f));
        ASSERT_TRUE(bench.transitions().addOpen(OlQID("b"), kFadeBit, 0.5f));
        ASSERT_TRUE(bench.transitions().addOpen(OlQID("c"), kFadeBit, 0.5f));
        EXPECT_EQ(numberedEvents(bench), c.expected);
        EXPECT_FALSE(bench.transitions().isBusy());
        // As the local behavior dies before the bench, the manager is pointed back to the bench's
        // own one.
        bench.manager->setBehavior(&bench.behavior);
    }
}

TEST(GuiTransitions, DropNonResidentKeepsResidentAndReset)
{
    TransitionBench bench;
    bench.load("a");
    bench.load("resident")->setResident(true);
    GuiTransitionManager& transitions = bench.transitions();
    ASSERT_TRUE(transitions.pushOpen(OlQID("a"), kFadeBit, 0.5f));
    // A group with mixed content: dropping takes the close of a out and keeps the open of the
    // resident menu, so the group itself survives.
    ASSERT_TRUE(transitions.replaceWithTimeTrasition(OlQID("a"), OlQID("resident"), kFadeBit, 0.5f, true));
    ASSERT_TRUE(transitions.addOpen(OlQID("a"), kFadeBit, 0.5f));
    ASSERT_TRUE(transitions.addOpen(OlQID("resident"), kFadeBit, 0.5f));
    // The reset request has no single menu: it stays.
    ASSERT_TRUE(transitions.addResetTransition(kFadeBit, 0.5f));
    transitions.dropNonResident();
    // Of three queue groups the lone open of a is gone; the replace and the reset remain. In the
    // list, the resident menu's open remains of two.
    EXPECT_EQ(transitions.getQueueCount(), 2u);
    EXPECT_EQ(transitions.getListCount(), 1u);

    // Starts capturing right before the dump, so that exactly its two lines are compared.
    CapturingSink sink;
    transitions.dumpCounts();
    EXPECT_EQ(sink.texts(), (Strings{"transition queue count 2\n", "transition list count 1\n"}));
    for (const CapturingSink::Entry& entry : sink.entries()) {
        EXPECT_EQ(entry.level, orlet::OlLogLevel::Info);
    }

    transitions.clear();
    EXPECT_FALSE(transitions.isBusy());
}

} // namespace
