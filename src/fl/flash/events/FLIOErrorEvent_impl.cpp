/*
 * An error event for failed input or output that inherits its text form, id included, and changes
 * just the class name and the clone type.
 */
#include "dravel/flcore/FLIOErrorEvent_impl.h"

#include <utility>

#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::fl::flash::events {

const FLString FLIOErrorEvent_impl::kIoError("ioError");
const FLString FLIOErrorEvent_impl::kStandardErrorIoError("standardErrorIoError");
const FLString FLIOErrorEvent_impl::kStandardInputIoError("standardInputIoError");
const FLString FLIOErrorEvent_impl::kStandardOutputIoError("standardOutputIoError");

// Built so that it neither bubbles nor can be cancelled, which leaves preventDefault() without
// effect.
FLIOErrorEvent_impl::FLIOErrorEvent_impl(FLString type) : FLErrorEvent_impl(std::move(type), false, false) {}

FLString FLIOErrorEvent_impl::getClassName() const
{
    return FLString("IOErrorEvent");
}

flcore::fl_shared_ptr<FLEvent_impl> FLIOErrorEvent_impl::clone() const
{
    return flcore::fl_make_shared<FLIOErrorEvent_impl>(*this);
}

} // namespace dravel::fl::flash::events
