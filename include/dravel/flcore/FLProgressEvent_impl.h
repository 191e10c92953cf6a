#pragma once
// The progress of a load: bytes received so far and bytes expected.
#include "dravel/flcore/FLEvent_impl.h"

namespace dravel::fl::flash::events {

class FLProgressEvent_impl : public FLEvent_impl {
public:
    // Neither bubbles nor is cancelable; both counts 0 until the creator
    // sets them.
    explicit FLProgressEvent_impl(FLString type);
    FLProgressEvent_impl(const FLProgressEvent_impl& other) = default;

    const std::type_info& getTypeInfo() const override { return typeid(FLProgressEvent_impl); }
    // The base form ending " bytesLoaded=<n> bytesTotal=<n>]" in number text.
    FLString toString() const override;
    FLString getClassName() const override;
    flcore::fl_shared_ptr<FLEvent_impl> clone() const override;

    FLNumber bytesLoaded = 0;
    FLNumber bytesTotal = 0;

    static const FLString kProgress;
    static const FLString kSocketData;
    // The same texts as the I/O error event's own constants.
    static const FLString kStandardErrorIoError;
    static const FLString kStandardInputIoError;
    static const FLString kStandardOutputIoError;
};

} // namespace dravel::fl::flash::events
