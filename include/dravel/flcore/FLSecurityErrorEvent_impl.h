#pragma once
// An HTTP transfer that failed for a reason of its secure connection.
#include "dravel/flcore/FLErrorEvent_impl.h"

namespace dravel::fl::flash::events {

class FLSecurityErrorEvent_impl : public FLErrorEvent_impl {
public:
    // Neither bubbles nor is cancelable; text empty, number 0.
    explicit FLSecurityErrorEvent_impl(FLString type);
    FLSecurityErrorEvent_impl(const FLSecurityErrorEvent_impl& other) = default;

    const std::type_info& getTypeInfo() const override { return typeid(FLSecurityErrorEvent_impl); }
    FLString getClassName() const override;
    flcore::fl_shared_ptr<FLEvent_impl> clone() const override;

    static const FLString kSecurityError;
};

} // namespace dravel::fl::flash::events
