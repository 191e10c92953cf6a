/*
 * An error event for security failures that keeps the inherited text form with its id and replaces
 * the class name and clone type.
 */
#include "dravel/flcore/FLSecurityErrorEvent_impl.h"

#include <utility>

#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::fl::flash::events {

const FLString FLSecurityErrorEvent_impl::kSecurityError("securityError");

// Built so that it neither bubbles nor can be cancelled.
FLSecurityErrorEvent_impl::FLSecurityErrorEvent_impl(FLString type) : FLErrorEvent_impl(std::move(type), false, false)
{
}

FLString FLSecurityErrorEvent_impl::getClassName() const
{
    return FLString("SecurityErrorEvent");
}

flcore::fl_shared_ptr<FLEvent_impl> FLSecurityErrorEvent_impl::clone() const
{
    return flcore::fl_make_shared<FLSecurityErrorEvent_impl>(*this);
}

} // namespace dravel::fl::flash::events
