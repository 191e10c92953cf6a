/*
 * A timer event that adds no data to the base event but gives its own type texts, class name and
 * clone type.
 */
#include "dravel/flcore/FLTimerEvent_impl.h"

#include <utility>

#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::fl::flash::events {

const FLString FLTimerEvent_impl::kTimer("timer");
const FLString FLTimerEvent_impl::kTimerComplete("timerComplete");

FLTimerEvent_impl::FLTimerEvent_impl(FLString type, bool bubbles, bool cancelable)
    : FLEvent_impl(std::move(type), bubbles, cancelable)
{
}

FLString FLTimerEvent_impl::getClassName() const
{
    return FLString("TimerEvent");
}

// Without this override a clone would be a plain FLEvent_impl.
flcore::fl_shared_ptr<FLEvent_impl> FLTimerEvent_impl::clone() const
{
    return flcore::fl_make_shared<FLTimerEvent_impl>(*this);
}

} // namespace dravel::fl::flash::events
