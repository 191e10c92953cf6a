// The timer manager: due timers fire once an update, measured from the end
// of their last firing; a timer that reaches its repeat count completes in
// the same update; stopped or unheard timers leave the list; clearing raises
// nothing.
#include "dravel/flcore/fl_timer_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "../fl/FlEventLog.h"
#include "dravel/flcore/FLTimerEvent_impl.h"

namespace dravel::test {
namespace {

using fl::flash::events::FLTimerEvent_impl;
using fl::flash::utils::FLTimer_impl;
using flcore::fl_timer_manager_impl;

// A running timer as whoever starts one hands it over.
flcore::fl_shared_ptr<FLTimer_impl> runningTimer(fl::FLNumber delay, std::int32_t repeatCount = 0)
{
    auto timer = flcore::fl_make_shared<FLTimer_impl>();
    timer->delay = delay;
    timer->repeatCount = repeatCount;
    timer->running = true;
    timer->stopwatch.restart();
    return timer;
}

// The event type doubles as the label in the log, so log.names() reads as the sequence of events
// raised.
void hear(FLTimer_impl& timer, FlEventLog& log, const fl::FLString& type)
{
    listen(timer, type, log.listener(type.text()));
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(FlTimers, LateUpdateFiresOnce)
{
    fl_timer_manager_impl manager;
    FlEventLog log;
    auto timer = runningTimer(40);
    hear(*timer, log, FLTimerEvent_impl::kTimer);
    manager.addTimer(timer);
    manager.update();
    EXPECT_TRUE(log.heard.empty()) << "not due yet";
    // 130 ms spans three intervals of 40 ms (120 ms), yet the update that follows counts a single
    // firing; missed intervals are not made up for.
    sleepMs(130);
    manager.update();
    EXPECT_EQ(timer->currentCount, 1) << "three intervals late, one firing";
    manager.update();
    EXPECT_EQ(timer->currentCount, 1) << "the next interval runs from the firing";
    // Measured from the firing just before, 45 ms is past the 40 ms delay, so the second firing is
    // due. Had the schedule kept to the original 40 ms grid, the update before this sleep could
    // have fired already.
    sleepMs(45);
    manager.update();
    EXPECT_EQ(timer->currentCount, 2);
    EXPECT_EQ(log.names(), (std::vector<std::string>{"timer", "timer"}));
    EXPECT_EQ(manager.activeCount(), 1u);
}

TEST(FlTimers, CompleteSameUpdate)
{
    fl_timer_manager_impl manager;
    FlEventLog log;
    auto timer = runningTimer(0, 3);
    hear(*timer, log, FLTimerEvent_impl::kTimer);
    hear(*timer, log, FLTimerEvent_impl::kTimerComplete);
    manager.addTimer(timer);
    for (int i = 0; i < 2; ++i) manager.update();
    EXPECT_EQ(log.names(), (std::vector<std::string>{"timer", "timer"})) << "delay 0 fires every update";
    // The third firing reaches the repeat count, so this one update raises "timer" and then
    // "timerComplete", in that order.
    manager.update();
    EXPECT_EQ(log.names(), (std::vector<std::string>{"timer", "timer", "timer", "timerComplete"}));
    EXPECT_FALSE(timer->running);
    EXPECT_TRUE(timer->stopwatch.isStopped());
    EXPECT_EQ(manager.activeCount(), 0u) << "dropped in the update it completed";
    // One more update adds nothing to the four events, as the timer has left the list.
    manager.update();
    EXPECT_EQ(log.heard.size(), 4u);

    // A repeat count lowered below the firings so far completes at the next
    // update, without firing while the delay has not passed.
    FlEventLog late;
    // A delay of 60'000 ms cannot pass during the test, so a "timer" event here could only come
    // from the count check. With 5 firings against a limit of 3, the timer completes and its count
    // stays at 5.
    auto lowered = runningTimer(60'000, 3);
    lowered->currentCount = 5;
    hear(*lowered, late, FLTimerEvent_impl::kTimer);
    hear(*lowered, late, FLTimerEvent_impl::kTimerComplete);
    manager.addTimer(lowered);
    manager.update();
    EXPECT_EQ(late.names(), std::vector<std::string>{"timerComplete"});
    EXPECT_EQ(lowered->currentCount, 5);
}

TEST(FlTimers, KeptOnlyWhileRunningAndHeard)
{
    // One way for a timer to stay or leave, judged after two updates: how often it counted, what
    // was heard and how many timers the manager still holds.
    struct Case {
        const char* what;
        fl::FLNumber delay;
        std::vector<const fl::FLString*> listened;
        bool stopInListener;
        std::int32_t countAfterTwo;
        std::vector<std::string> heard;
        std::size_t kept;
    };
    // An unheard timer counts once and is then dropped, so the second update leaves it at 1. Any
    // listener keeps it, even one for completion only, which lets it count to 2. A NaN delay is
    // never reached, so that timer stays without firing. A timer stopped by its own listener
    // leaves after one firing and raises no completion.
    const Case cases[] = {
        {"never listened to", 0, {}, false, 1, {}, 0},
        {"completion listener only", 0, {&FLTimerEvent_impl::kTimerComplete}, false, 2, {}, 1},
        {"NaN delay", std::numeric_limits<double>::quiet_NaN(), {&FLTimerEvent_impl::kTimer}, false, 0, {}, 1},
        {"listener stops it",
         0,
         {&FLTimerEvent_impl::kTimer, &FLTimerEvent_impl::kTimerComplete},
         true,
         1,
         {"timer"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fl_timer_manager_impl manager;
        FlEventLog log;
        // A limit of 5 is out of reach in two updates, so no case completes by its count.
        auto timer = runningTimer(c.delay, 5);
        for (const fl::FLString* type : c.listened) {
            // The listener is attached to the timer it refers to, so it captures a plain pointer;
            // an owning one would let the timer keep itself alive.
            FLTimer_impl* raw = timer.get();
            listen(*timer, *type, log.listener(type->text(), [raw, &c](auto&) {
                if (c.stopInListener) raw->running = false;
            }));
        }
        manager.addTimer(timer);
        manager.update();
        manager.update();
        EXPECT_EQ(timer->currentCount, c.countAfterTwo);
        EXPECT_EQ(log.names(), c.heard);
        EXPECT_EQ(manager.activeCount(), c.kept);
        EXPECT_FALSE(timer->stopwatch.isStopped()) << "only a completion stops the stopwatch";
    }
}

TEST(FlTimers, ClearRaisesNothing)
{
    fl_timer_manager_impl manager;
    FlEventLog log;
    // Delay 0 with a limit of 1 would fire and complete in the first update, so a timer that
    // survived the clearing would be heard.
    auto active = runningTimer(0, 1);
    auto pending = runningTimer(0, 1);
    for (FLTimer_impl* timer : {active.get(), pending.get()}) {
        hear(*timer, log, FLTimerEvent_impl::kTimer);
        hear(*timer, log, FLTimerEvent_impl::kTimerComplete);
    }
    manager.addTimer(active);
    EXPECT_FALSE(manager.isIdle());
    // Handed over from another thread, as the pending list allows.
    std::thread([&] { manager.addTimer(pending); }).join();
    // No update runs between the adding and the clearing, and the other thread has been joined, so
    // both timers are in the manager's hands by now.
    manager.clearTimers();
    EXPECT_TRUE(manager.isIdle());
    manager.update();
    EXPECT_TRUE(log.heard.empty());
    // Clearing is not stopping: the timers are let go of, but running stays true.
    EXPECT_TRUE(active->running && pending->running) << "a cleared timer keeps its fields";
    EXPECT_EQ(active.use_count(), 1) << "the manager let go of it";
}

} // namespace
} // namespace dravel::test
