// Opening and closing one menu: timing, the values the effects reach, the
// input block, silent requests and requests the transitions cannot run.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../../support/CapturingSink.h"
#include "TransitionTestSupport.h"
#include "../../../tvngui/src/transition/GuiTransitionRequest.h"

namespace {

using dravel::test::CapturingSink;
using dravel::test::transition::isBlocked;
using dravel::test::transition::kFrame;
using dravel::test::transition::opacityOf;
using dravel::test::transition::queue;
using dravel::test::transition::TransitionBench;
using tvn::gui::GuiMenu;
using tvn::gui::GuiTransitionSet;
using Strings = std::vector<std::string>;

using dravel::test::transition::kClose;
using dravel::test::transition::kOpen;

// Steps until the transition manager is idle (at most `limit` updates) and
// returns the opacity seen after each update.
std::vector<float> runToEnd(TransitionBench& bench, GuiMenu* menu, int limit = 100)
{
    std::vector<float> seen;
    // Stops at the limit as well, so a transition that never ends gives a wrong size or value
    // instead of a hang. When nothing is pending, as after a request with time 0, the result is
    // empty.
    while (bench.transitions().isBusy() && static_cast<int>(seen.size()) < limit) {
        bench.step();
        seen.push_back(opacityOf(menu));
    }
    return seen;
}

TEST(Transition, AnimatedOpenExactOneThenOpened)
{
    TransitionBench bench;
    GuiMenu* menu = bench.load("title");
    ASSERT_TRUE(bench.transitions().pushOpen(menu->getName(), GuiTransitionSet::kAlpha, 0.2f));

    // The starting step does not count towards the duration: progress is 0 here, and the time
    // begins to sum up with the next step.
    bench.step();
    EXPECT_EQ(opacityOf(menu), 0.0f) << "the first value is applied when the transition starts";
    EXPECT_EQ(bench.takeEvents(), Strings{"onOpenMenu title 0"});
    EXPECT_TRUE(isBlocked(menu));

    // Rising by elapsed / 0.2, the time summed as the request sums it, up
    // to the update whose time reaches 0.2 s.
    float elapsed = 0.0f;
    float previous = 0.0f;
    // Follows the same float additions as the request, so the loop ends in the same update even
    // where rounding makes twelve frames of 1/60 s fall just short of 0.2 s.
    for (int updates = 1; elapsed < 0.2f; ++updates) {
        ASSERT_LT(updates, 20) << "never reached 0.2 s";
        bench.step();
        elapsed += kFrame;
        if (elapsed >= 0.2f) {
            // Exact equality is meant: the last value must be clamped to the end, since a sum of
            // frames rarely hits 0.2 s and would leave a ratio slightly above 1.
            EXPECT_EQ(opacityOf(menu), 1.0f) << "exactly 1.0 in the update that reaches 0.2 s";
        } else {
            EXPECT_NEAR(opacityOf(menu), elapsed / 0.2f, 1e-5f);
            EXPECT_GT(opacityOf(menu), previous);
            previous = opacityOf(menu);
        }
        EXPECT_TRUE(bench.takeEvents().empty()) << "nothing is sent while rising";
    }
    EXPECT_TRUE(isBlocked(menu)) << "still blocked in the step that reaches 1.0";
    EXPECT_FALSE(menu->isOpen());

    // Reaching the end value and finishing are two steps. This additional one sends the opened
    // callback, lifts the input block and sets the open flag.
    bench.step();
    EXPECT_EQ(bench.takeEvents(), Strings{"onOpenedMenu title"});
    EXPECT_FALSE(isBlocked(menu));
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(menu->isOpened());
    EXPECT_EQ(opacityOf(menu), 1.0f);
    EXPECT_FALSE(bench.transitions().isBusy());
}

TEST(Transition, AnimatedCloseFallsToExactZeroAndStaysBlocked)
{
    TransitionBench bench;
    GuiMenu* menu = bench.load("config");
    // Time 0 opens the menu within the call, so the close starts from an open menu; its events are
    // then thrown away.
    ASSERT_TRUE(bench.transitions().pushOpen(menu->getName(), GuiTransitionSet::kAlpha, 0.0f));
    bench.step();
    bench.takeEvents();

    ASSERT_TRUE(bench.transitions().pushClose(menu->getName(), GuiTransitionSet::kAlpha, 0.2f));
    const std::vector<float> seen = runToEnd(bench, menu);
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], 1.0f) << "closing starts from 1.0";
    // The last two entries are left out, being the exact 0.0 and the ending step. Entry n has n
    // frames of elapsed time, for example 1 - 6 / 12 = 0.5 for n = 6.
    for (std::size_t n = 1; n + 2 < seen.size(); ++n) {
        EXPECT_NEAR(seen[n], 1.0f - static_cast<float>(n) * kFrame / 0.2f, 1e-5f) << "update " << n;
    }
    EXPECT_EQ(seen[seen.size() - 2], 0.0f) << "exactly 0.0 in the step that reaches 0.2 s";
    // The start, the falls up to the one whose summed time reaches 0.2 s,
    // and the end.
    std::size_t falls = 0;
    // Counted by adding floats instead of dividing 0.2 by the frame time, because the rounding of
    // the sum decides whether one more fall is needed.
    for (float elapsed = 0.0f; elapsed < 0.2f; elapsed += kFrame) {
        ++falls;
    }
    EXPECT_EQ(seen.size(), falls + 2);
    EXPECT_EQ(bench.takeEvents(), (Strings{"onCloseMenu config", "onClosedMenu config 0"}));
    EXPECT_TRUE(menu->isClosed());
    EXPECT_FALSE(menu->isOpen());
    EXPECT_TRUE(isBlocked(menu)) << "a closed menu stays blocked until it opens again";
}

TEST(Transition, ImmediateRequestsFinishBeforeReturning)
{
    TransitionBench bench;
    GuiMenu* menu = bench.load("title");
    // Neither end of the fade, so the 1.0 found below must have been written by the open and
    // cannot be left over from loading.
    menu->getCurrentWidget()->getTransform().setOpacity(0.25f);

    ASSERT_TRUE(bench.transitions().pushOpen(menu->getName(), GuiTransitionSet::kAlpha, 0.0f));
    EXPECT_EQ(bench.takeEvents(), (Strings{"onOpenMenu title 0", "onOpenedMenu title"}));
    EXPECT_EQ(opacityOf(menu), 1.0f);
    EXPECT_FALSE(isBlocked(menu));
    EXPECT_TRUE(menu->isOpen());
    EXPECT_FALSE(bench.transitions().isBusy());

    // The list form is used here and the queue form above; with time 0 both finish inside the call
    // and leave the manager idle.
    ASSERT_TRUE(bench.transitions().addClose(menu->getName(), GuiTransitionSet::kAlpha, 0.0f));
    EXPECT_EQ(bench.takeEvents(), (Strings{"onCloseMenu title", "onClosedMenu title 0"}));
    EXPECT_EQ(opacityOf(menu), 0.0f);
    EXPECT_TRUE(isBlocked(menu));
    EXPECT_FALSE(menu->isOpen());
    EXPECT_TRUE(menu->isClosed());
}

TEST(Transition, SilentRequestsMoveOnlyTheOpenFlagAndTheBlock)
{
    TransitionBench bench;
    GuiMenu* menu = bench.load("title");
    // Runs the immediate path and the animated one. The second round starts from the closed menu
    // the first one left, so both begin from the same flag and block.
    for (float time : {0.0f, 0.05f}) {
        SCOPED_TRACE(time);
        ASSERT_TRUE(bench.transitions().addOpenSilent(menu->getName(), GuiTransitionSet::kAlpha, time));
        runToEnd(bench, menu);
        EXPECT_TRUE(menu->isOpen());
        EXPECT_FALSE(isBlocked(menu));
        EXPECT_EQ(opacityOf(menu), 1.0f) << "the effects still run";
        // The open flag and the state are kept apart: after a silent open isOpen() and isClosed()
        // are both true, so code must not take one for the opposite of the other.
        EXPECT_TRUE(menu->isClosed()) << "the state is untouched";

        ASSERT_TRUE(bench.transitions().addCloseSilent(menu->getName(), GuiTransitionSet::kAlpha, time));
        runToEnd(bench, menu);
        EXPECT_FALSE(menu->isOpen());
        EXPECT_TRUE(isBlocked(menu));
        EXPECT_EQ(opacityOf(menu), 0.0f);
        EXPECT_TRUE(menu->isClosed());
        EXPECT_TRUE(bench.takeEvents().empty());
    }
}

TEST(Transition, NoEffectFlagsKeepTheTiming)
{
    // Bit 2 names no effect.
    for (std::int32_t flags : {0, 2}) {
        SCOPED_TRACE(flags);
        TransitionBench bench;
        GuiMenu* menu = bench.load("title");
        // Half opacity is a value an alpha effect would overwrite in its first step, so its
        // staying the same proves that no effect ran.
        menu->getCurrentWidget()->getTransform().setOpacity(0.5f);
        ASSERT_TRUE(bench.transitions().pushOpen(menu->getName(), flags, 0.1f));
        const std::vector<float> seen = runToEnd(bench, menu);
        // Start, six rises of 1/60 s passing 0.1 s (give or take a step for
        // rounding), then the end one step later.
        EXPECT_GE(seen.size(), 8u);
        EXPECT_LE(seen.size(), 9u);
        for (float opacity : seen) {
            EXPECT_EQ(opacity, 0.5f);
        }
        EXPECT_EQ(bench.takeEvents(), (Strings{"onOpenMenu title 0", "onOpenedMenu title"}));
        EXPECT_FALSE(isBlocked(menu));
    }
}

TEST(Transition, KeepInputNeverBlocks)
{
    TransitionBench bench;
    // With this switch on, the block is left out for the whole transition and also after the
    // close, where a menu would otherwise stay blocked.
    bench.manager->setTransitionInputHold(true);
    GuiMenu* menu = bench.load("title");
    for (std::int32_t kind : {kOpen, kClose}) {
        ASSERT_TRUE(queue(bench, menu, kind, 0.05f));
        // Checked after each update and not just at the end, because an open would lift its block
        // by then and hide a short one.
        while (bench.transitions().isBusy()) {
            bench.step();
            EXPECT_FALSE(isBlocked(menu)) << "kind " << kind;
        }
    }
    EXPECT_TRUE(menu->isClosed());
}

TEST(Transition, UnknownKindLogsAndLeavesTheMenuAlone)
{
    for (float time : {0.0f, 0.2f}) {
        for (std::int32_t kind : {2, -1}) {
            SCOPED_TRACE(testing::Message() << "time " << time << " kind " << kind);
            TransitionBench bench;
            GuiMenu* menu = bench.load("title");
            menu->getCurrentWidget()->getTransform().setOpacity(0.5f);
            // Stands before the request is built, so the message is caught whichever of the
            // following calls logs it.
            CapturingSink sink;
            // Built directly, without the manager, so that the kind and the result of step() can
            // be tested by themselves.
            tvn::gui::GuiTransitionRequest request(menu, GuiTransitionSet::kAlpha, time, kind);
            request.createTransitions();
            // True means finished, which lets the owner drop the request; an unknown kind that
            // returned false would keep its group running. The 0.2 s of the second round must not
            // delay this.
            EXPECT_TRUE(request.step(kFrame)) << "the request ends at once";
            EXPECT_TRUE(sink.contains("未解決のTrasitionDirection"));
            EXPECT_EQ(opacityOf(menu), 0.5f);
            EXPECT_FALSE(isBlocked(menu));
            EXPECT_FALSE(menu->isOpen());
            EXPECT_TRUE(bench.takeEvents().empty());
        }
    }
}

// A denormal duration animates but reaches its end value in its first rise;
// a NaN duration animates and, as no time ever passes it, ends on its end
// value in its first rise too instead of running for ever on NaN.
TEST(Transition, TinyAndNanDurationsEndOnTheirLastValue)
{
    // The first value lies below the smallest normal float but above 0, so it does not count as
    // immediate. NaN makes every ordered comparison false, so neither a test for zero nor one for
    // elapsed time can be relied on to end it.
    for (float time : {1e-39f, std::numeric_limits<float>::quiet_NaN()}) {
        for (std::int32_t kind : {kOpen, kClose}) {
            SCOPED_TRACE(testing::Message() << "time " << time << " kind " << kind);
            TransitionBench bench;
            GuiMenu* menu = bench.load("title");
            ASSERT_TRUE(queue(bench, menu, kind, time));
            const std::vector<float> seen = runToEnd(bench, menu);
            // The shortest animated run there is: the start value, the end value in the next
            // update, and the finishing step, which leaves the opacity as it was.
            ASSERT_EQ(seen.size(), 3u) << "start, one rise or fall, end";
            EXPECT_EQ(seen[0], kind == kOpen ? 0.0f : 1.0f);
            EXPECT_EQ(seen[1], kind == kOpen ? 1.0f : 0.0f);
            EXPECT_EQ(seen[2], seen[1]);
            // The transition must also finish its bookkeeping: an open ends with the flag set and
            // a close with it cleared, not just with the right opacity.
            EXPECT_EQ(menu->isOpen(), kind == kOpen);
        }
    }
}

} // namespace
