/*
 * Reports how many bytes have loaded out of a total and adds both counts to the base event's text.
 */
#include "dravel/flcore/FLProgressEvent_impl.h"

#include <utility>

#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::fl::flash::events {

const FLString FLProgressEvent_impl::kProgress("progress");
const FLString FLProgressEvent_impl::kSocketData("socketData");
// Has the same text as the FLIOErrorEvent_impl constant of that name, and a dispatcher, which
// looks up by text, treats both as one type.
const FLString FLProgressEvent_impl::kStandardErrorIoError("standardErrorIoError");
const FLString FLProgressEvent_impl::kStandardInputIoError("standardInputIoError");
const FLString FLProgressEvent_impl::kStandardOutputIoError("standardOutputIoError");

// The counts are not parameters, so the creator sets them afterwards.
FLProgressEvent_impl::FLProgressEvent_impl(FLString type) : FLEvent_impl(std::move(type), false, false) {}

FLString FLProgressEvent_impl::toString() const
{
    return describe(" bytesLoaded=" + numberText(bytesLoaded) + " bytesTotal=" + numberText(bytesTotal));
}

FLString FLProgressEvent_impl::getClassName() const
{
    return FLString("ProgressEvent");
}

flcore::fl_shared_ptr<FLEvent_impl> FLProgressEvent_impl::clone() const
{
    return flcore::fl_make_shared<FLProgressEvent_impl>(*this);
}

} // namespace dravel::fl::flash::events
