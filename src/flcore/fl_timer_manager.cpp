/*
 * Drives timers from update(): it measures the elapsed time, raises the timer events and drops
 * timers that have stopped or have no listeners left. addTimer() and the merge share lock_ for the
 * pending list, while the active list is walked without it, so update() and clearTimers() must not
 * run at the same time.
 */
#include "dravel/flcore/fl_timer_manager.h"

#include <utility>

#include "dravel/flcore/FLTimerEvent_impl.h"
#include "dravel/flcore/fl_shared_ptr.h"
#include "dravel/flcore/fl_trace.h"

namespace dravel::flcore {
namespace {

using fl::flash::events::FLTimerEvent_impl;
using fl::flash::utils::FLTimer_impl;

constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;

void raise(FLTimer_impl& timer, const fl::FLString& type)
{
    if (timer.hasEventListener(type)) {
        timer.dispatchEvent(fl_make_shared<FLTimerEvent_impl>(type));
    }
}

} // namespace

fl_timer_manager_impl::fl_timer_manager_impl()
{
    retained_.max_load_factor(1.0f);
    fl::traceLine("Initialized fl_timer_manager");
}

fl_timer_manager_impl::~fl_timer_manager_impl()
{
    fl::traceLine("Finalized fl_timer_manager");
    retained_.clear();
    pending_.clear();
    active_.clear();
}

void fl_timer_manager_impl::addTimer(TimerPtr timer)
{
    const std::lock_guard<std::mutex> hold(lock_);
    pending_.push_back(std::move(timer));
    ++pendingCount_;
}

void fl_timer_manager_impl::mergePending()
{
    // Held for the splice only, so listeners run without the lock and can call addTimer() without
    // a deadlock. Timers they add wait for the next update.
    const std::lock_guard<std::mutex> hold(lock_);
    active_.splice(active_.end(), pending_);
    activeCount_ += std::exchange(pendingCount_, 0);
}

bool fl_timer_manager_impl::step(FLTimer_impl& timer)
{
    if (timer.running) {
        // Whole milliseconds, truncated; a NaN delay fails the comparison.
        const auto elapsed = static_cast<fl::FLNumber>(timer.stopwatch.elapsed() / kNanosecondsPerMillisecond);
        // With a delay of 20, an elapsed 19.9 ms truncates to 19 and does not fire. A late update
        // fires once, however many intervals have passed.
        if (elapsed >= timer.delay) {
            ++timer.currentCount;
            raise(timer, FLTimerEvent_impl::kTimer);
            // A listener may have stopped it; the next interval runs from
            // the end of this firing.
            if (timer.running) timer.stopwatch.restart();
        }
    }
    // A repeatCount of 0 repeats without end. With 3, the third firing brings currentCount to 3
    // and the complete event follows in the same step, unless a listener stopped the timer during
    // that firing.
    if (timer.running && timer.repeatCount != 0 && timer.currentCount >= timer.repeatCount) {
        // Cleared before the event goes out, so a listener that sets the timer running again is
        // not overruled and the return below sees its choice.
        timer.running = false;
        timer.stopwatch.stop();
        raise(timer, FLTimerEvent_impl::kTimerComplete);
    }
    return timer.running && timer.listenerTypeCount() != 0;
}

void fl_timer_manager_impl::update()
{
    mergePending();
    for (auto at = active_.begin(); at != active_.end();) {
        // The list's own reference keeps the timer alive through its
        // listeners.
        if (step(**at)) {
            ++at;
        } else {
            at = active_.erase(at);
            --activeCount_;
        }
    }
}

void fl_timer_manager_impl::clearTimers()
{
    if (isIdle()) return;
    // Merging first makes sure that timers still pending are cleared too and that pendingCount_
    // goes back to 0.
    mergePending();
    active_.clear();
    activeCount_ = 0;
    retained_.clear();
}

bool fl_timer_manager_impl::isIdle()
{
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (pendingCount_ != 0) return false;
    }
    return activeCount_ == 0 && retained_.empty();
}

} // namespace dravel::flcore
