#pragma once
// Keeps the runtime's running timers and fires them once a frame on the main
// thread. Timers are handed over through the pending list, from any thread;
// the next update moves them to the active list, which it walks: a due timer
// fires once (late updates are not caught up), a timer that reached its
// repeat count completes in the same update, and a timer that stopped or
// has no listener left is dropped.
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>

#include "dravel/flcore/FLTimer_impl.h"
#include "dravel/flcore/fl_allocator.h"
#include "dravel/flcore/fl_object.h"
#include "dravel/flcore/fl_shared_ptr_type.h"

namespace dravel::flcore {

class fl_timer_manager_impl : public fl_unique_base, public fl_object {
public:
    using TimerPtr = fl_shared_ptr<fl::flash::utils::FLTimer_impl>;
    static constexpr std::size_t kRetainedBuckets = 8;

    // Traces "Initialized fl_timer_manager".
    fl_timer_manager_impl();
    // Traces "Finalized fl_timer_manager", then releases every timer.
    ~fl_timer_manager_impl() override;
    fl_timer_manager_impl(const fl_timer_manager_impl&) = delete;
    fl_timer_manager_impl& operator=(const fl_timer_manager_impl&) = delete;
    const std::type_info& getTypeInfo() const override { return typeid(fl_timer_manager_impl); }

    // Any thread: the timer is walked from the next update on.
    void addTimer(TimerPtr timer);
    // Main thread, once a frame.
    void update();
    // Drops every timer without raising an event or touching its fields.
    void clearTimers();
    // No timer pending, active or retained.
    bool isIdle();

    std::size_t activeCount() const { return activeCount_; }

private:
    using TimerList = std::list<TimerPtr, fl_allocator<TimerPtr>>;
    using RetainedTable = std::unordered_map<const void*, TimerPtr, std::hash<const void*>, std::equal_to<>,
                                             fl_allocator<std::pair<const void* const, TimerPtr>>>;

    // Under the lock: the pending timers join the end of the active list.
    void mergePending();
    // Steps 1-3 of the walk for one timer; whether it stays listed.
    static bool step(fl::flash::utils::FLTimer_impl& timer);

    std::mutex lock_;
    TimerList active_;
    std::size_t activeCount_ = 0;
    TimerList pending_;
    std::size_t pendingCount_ = 0;
    // Nothing in the runtime fills it; clearing empties it and the root's
    // idle test reads it.
    RetainedTable retained_{kRetainedBuckets};
};

} // namespace dravel::flcore
