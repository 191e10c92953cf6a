#pragma once
// The event a timer raises at each firing and once when its repeat count is
// reached. It has no fields of its own; its text form is the base's under
// the name "TimerEvent".
#include "dravel/flcore/FLEvent_impl.h"

namespace dravel::fl::flash::events {

class FLTimerEvent_impl : public FLEvent_impl {
public:
    // Made from its type alone: it neither bubbles nor can be cancelled.
    explicit FLTimerEvent_impl(FLString type, bool bubbles = false, bool cancelable = false);
    FLTimerEvent_impl(const FLTimerEvent_impl& other) = default;

    const std::type_info& getTypeInfo() const override { return typeid(FLTimerEvent_impl); }
    FLString getClassName() const override;
    flcore::fl_shared_ptr<FLEvent_impl> clone() const override;

    static const FLString kTimer;
    static const FLString kTimerComplete;
};

} // namespace dravel::fl::flash::events
