#pragma once
// A load that failed reading: a local file that cannot be opened, or an HTTP
// transfer that failed for a reason other than its security.
#include "dravel/flcore/FLErrorEvent_impl.h"

namespace dravel::fl::flash::events {

class FLIOErrorEvent_impl : public FLErrorEvent_impl {
public:
    // Neither bubbles nor is cancelable; text empty, number 0.
    explicit FLIOErrorEvent_impl(FLString type);
    FLIOErrorEvent_impl(const FLIOErrorEvent_impl& other) = default;

    const std::type_info& getTypeInfo() const override { return typeid(FLIOErrorEvent_impl); }
    FLString getClassName() const override;
    flcore::fl_shared_ptr<FLEvent_impl> clone() const override;

    static const FLString kIoError;
    static const FLString kStandardErrorIoError;
    static const FLString kStandardInputIoError;
    static const FLString kStandardOutputIoError;
};

} // namespace dravel::fl::flash::events
