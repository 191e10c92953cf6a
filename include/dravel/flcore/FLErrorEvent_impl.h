#pragma once
// An error of a load, with its number; its text form shows the number and
// leaves the text out. The base of the I/O and security error events.
#include <cstdint>

#include "dravel/flcore/FLTextEvent_impl.h"

namespace dravel::fl::flash::events {

class FLErrorEvent_impl : public FLTextEvent_impl {
public:
    // Text empty, number 0.
    FLErrorEvent_impl(FLString type, bool bubbles, bool cancelable);
    FLErrorEvent_impl(const FLErrorEvent_impl& other) = default;

    const std::type_info& getTypeInfo() const override { return typeid(FLErrorEvent_impl); }
    // The base form ending " id=<errorID>]".
    FLString toString() const override;
    FLString getClassName() const override;
    flcore::fl_shared_ptr<FLEvent_impl> clone() const override;

    std::int32_t errorID = 0;

    static const FLString kError;
};

} // namespace dravel::fl::flash::events
