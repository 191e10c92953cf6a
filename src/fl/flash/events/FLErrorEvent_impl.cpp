/*
 * An error event that adds a numeric id to the text event it extends and prints that id in place
 * of the text.
 */
#include "dravel/flcore/FLErrorEvent_impl.h"

#include <string>
#include <utility>

#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::fl::flash::events {

const FLString FLErrorEvent_impl::kError("error");

FLErrorEvent_impl::FLErrorEvent_impl(FLString type, bool bubbles, bool cancelable)
    : FLTextEvent_impl(std::move(type), bubbles, cancelable)
{
}

FLString FLErrorEvent_impl::toString() const
{
    // The leading space parts this pair from the phase: an errorID of 7 adds " id=7".
    return describe(" id=" + std::to_string(errorID));
}

FLString FLErrorEvent_impl::getClassName() const
{
    return FLString("ErrorEvent");
}

flcore::fl_shared_ptr<FLEvent_impl> FLErrorEvent_impl::clone() const
{
    return flcore::fl_make_shared<FLErrorEvent_impl>(*this);
}

} // namespace dravel::fl::flash::events
