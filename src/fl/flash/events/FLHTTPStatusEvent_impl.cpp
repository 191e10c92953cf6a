/*
 * An event that reports an HTTP status code and whether the request was redirected, and adds both
 * to the base event's text.
 */
#include "dravel/flcore/FLHTTPStatusEvent_impl.h"

#include <string>
#include <utility>

#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::fl::flash::events {

// Listeners are looked up by this exact text, so the capital H counts.
const FLString FLHTTPStatusEvent_impl::kHttpStatus("HttpStatus");
const FLString FLHTTPStatusEvent_impl::kHttpResponseStatus("HttpResponseStatus");

FLHTTPStatusEvent_impl::FLHTTPStatusEvent_impl(FLString type, bool bubbles, bool cancelable, std::int32_t status,
                                               bool redirected)
    : FLEvent_impl(std::move(type), bubbles, cancelable), status(status), redirected(redirected)
{
}

FLString FLHTTPStatusEvent_impl::toString() const
{
    // A status of 404 without a redirect adds " status=404 redirected=false".
    return describe(" status=" + std::to_string(status) + (redirected ? " redirected=true" : " redirected=false"));
}

FLString FLHTTPStatusEvent_impl::getClassName() const
{
    return FLString("HttpStatusEvent");
}

flcore::fl_shared_ptr<FLEvent_impl> FLHTTPStatusEvent_impl::clone() const
{
    return flcore::fl_make_shared<FLHTTPStatusEvent_impl>(*this);
}

} // namespace dravel::fl::flash::events
