/*
 * Checks the eased progress values, the start and advance rules of a single timer, and the list
 * that steps its timers once per frame. The list is one shared instance, made by create() and
 * dropped by destroy(), which the fixture pairs around each test. Timers are handed over as shared
 * pointers; step() advances them, runs their callbacks and erases a finished one, which ends the
 * walk for that frame. Tests keep their own pointers to read a timer's state afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "game/app/util/EaseProgress.h"
#include "game/app/util/TimerList.h"
#include "game/app/util/TimerObject.h"

namespace {

using mirel::app::util::TimerList;
using mirel::app::util::TimerObject;

using mirel::app::util::EaseProgress;

constexpr float kHalfPi = EaseProgress::kHalfPi;

// One row of the easing table: the inputs of an EaseProgress, and the value it must give.
struct EaseCase {
    const char* name;
    bool running;
    float elapsed;
    float duration;
    int curve;
    float scale;
    double expected;
};

// Every case runs beside a fresh timer list, as the main frame holds one.
class Timers : public ::testing::Test {
protected:
    void SetUp() override { list_ = TimerList::create(); }
    void TearDown() override { TimerList::destroy(); }

    TimerList* list_ = nullptr;
};

TEST_F(Timers, EasedProgressFollowsItsCurves)
{
    // The eased input is elapsed times scale, not divided by the duration: 1.0 * 3.0 is clamped to
    // pi/2 and gives 1, whereas halving it first would give sin(1.5), about 0.9975. The duration
    // only decides when the time is out of range, which gives 1. An idle ease gives -1 whatever
    // its time. Curves 2 and 7 both come out linear.
    const EaseCase cases[] = {
        {"idle", false, 0.5f, 1.0f, EaseProgress::kSineIn, kHalfPi, -1.0},
        {"past the end", true, 1.5f, 1.0f, EaseProgress::kSineIn, kHalfPi, 1.0},
        {"before the start", true, -0.1f, 1.0f, EaseProgress::kSineIn, kHalfPi, 1.0},
        {"sine half way", true, 0.5f, 1.0f, EaseProgress::kSineIn, kHalfPi, 0.70710678},
        {"sine-out half way", true, 0.5f, 1.0f, EaseProgress::kSineOut, kHalfPi, 0.29289322},
        {"sine-out at the start", true, 0.0f, 1.0f, EaseProgress::kSineOut, kHalfPi, 0.0},
        {"sine angle clamped at pi/2", true, 1.0f, 2.0f, EaseProgress::kSineIn, 3.0f, 1.0},
        {"linear", true, 0.25f, 1.0f, 2, 2.0f, 0.5},
        {"linear clamped at 1", true, 1.0f, 2.0f, 7, 2.0f, 1.0},
        {"at the duration still eased", true, 1.0f, 1.0f, EaseProgress::kSineIn, kHalfPi, 1.0},
    };
    for (const EaseCase& c : cases) {
        const EaseProgress ease{c.curve, c.duration, c.elapsed, c.running, c.scale};
        EXPECT_NEAR(ease.value(), c.expected, 1e-6) << c.name;
    }
}

TEST_F(Timers, StartingARunningTimerKeepsItsTime)
{
    dravel::test::CapturingSink sink;
    TimerObject timer(1.0f);
    timer.start();
    timer.advance(0.25f);
    timer.start();
    EXPECT_FLOAT_EQ(timer.elapsed(), 0.25f);
    EXPECT_TRUE(sink.contains("timer allready started"));

    // A finished timer starts again from 0.
    timer.advance(1.0f);
    // 0.25 + 1.0 passes the duration of 1.0, so the timer has stopped by itself. This must hold
    // first, since starting a running timer would keep its time.
    ASSERT_FALSE(timer.isRunning());
    timer.start();
    EXPECT_TRUE(timer.isRunning());
    EXPECT_FLOAT_EQ(timer.elapsed(), 0.0f);
}

TEST_F(Timers, ZeroDurationFinishesOnFirstStepWithoutProgress)
{
    int finished = 0;
    int progressed = 0;
    // Adding also starts the timer; no start() call is needed before the step.
    list_->add(std::make_shared<TimerObject>(
        0.0f, [&] { ++finished; }, [&](float) { ++progressed; }));
    list_->step(1.0f / 60);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(progressed, 0);
    EXPECT_EQ(list_->size(), 0u);
}

TEST_F(Timers, OneRemovalPerFrame)
{
    std::vector<std::string> calls;
    auto first = std::make_shared<TimerObject>(0.1f, [&] { calls.push_back("first done"); });
    auto second = std::make_shared<TimerObject>(0.1f, [&] { calls.push_back("second done"); });
    auto third =
        std::make_shared<TimerObject>(1.0f, nullptr, [&](float t) { calls.push_back("third " + std::to_string(t)); });
    list_->add(first);
    list_->add(second);
    list_->add(third);

    list_->step(0.1f);
    // The first finished and was erased; the second was not stepped.
    EXPECT_EQ(calls, (std::vector<std::string>{"first done"}));
    EXPECT_EQ(list_->size(), 2u);
    EXPECT_TRUE(second->isRunning());

    list_->step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first done", "second done"}));
    EXPECT_EQ(list_->size(), 1u);
    // Two steps have passed, yet the third timer still reads 0, because each walk ended at a
    // removal before reaching it.
    EXPECT_FLOAT_EQ(third->elapsed(), 0.0f);

    list_->step(0.1f);
    EXPECT_FLOAT_EQ(third->elapsed(), 0.1f);
    // The third entry is the progress call of the last timer, the first time a walk gets that far.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(Timers, CallbackAddsTimerSafely)
{
    auto kept = std::make_shared<TimerObject>(0.0f);
    // With false the timer stays in the list after it finishes. Nothing is erased for it, so the
    // same walk goes on to the next timer.
    list_->add(kept, false);
    std::vector<std::shared_ptr<TimerObject>> chained;
    // Enough appends from inside the walk to move the vector's storage.
    list_->add(std::make_shared<TimerObject>(0.0f, [&] {
        for (int i = 0; i < 64; ++i) {
            chained.push_back(std::make_shared<TimerObject>(0.5f));
            list_->add(chained.back());
        }
    }));

    // The kept one stops but stays; the next one finishes, adds the chained
    // timers from its callback and goes. They are not stepped in this frame.
    list_->step(0.1f);
    // 65 is the kept timer plus the 64 chained ones; the timer that added them is gone.
    EXPECT_EQ(list_->size(), 65u);
    EXPECT_FALSE(kept->isRunning());
    ASSERT_EQ(chained.size(), 64u);
    EXPECT_TRUE(chained.front()->isRunning());
    EXPECT_FLOAT_EQ(chained.front()->elapsed(), 0.0f);

    // No timer finishes in this step, so the walk reaches the very last one.
    list_->step(0.1f);
    EXPECT_FLOAT_EQ(chained.front()->elapsed(), 0.1f);
    EXPECT_FLOAT_EQ(chained.back()->elapsed(), 0.1f);
}

TEST_F(Timers, SecondCreationAssertsAndKeepsTheList)
{
    dravel::test::CapturingSink sink;
    auto timer = std::make_shared<TimerObject>(5.0f);
    list_->add(timer);
    // A second create() hands back the existing list with its timer still in it, and logs the
    // failed condition.
    EXPECT_EQ(TimerList::create(), list_);
    EXPECT_TRUE(sink.contains("s_instance == nullptr"));
    EXPECT_EQ(list_->size(), 1u);

    // Destruction stops the timers it held.
    TimerList::destroy();
    // The test's own pointer keeps the timer alive after the list is gone, so its state can still
    // be read.
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(TimerList::instance(), nullptr);
    // Puts a list back for TearDown to destroy, and replaces the pointer to the one just
    // destroyed.
    list_ = TimerList::create();
}

} // namespace
