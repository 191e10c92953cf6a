/*
 * Adds the width and height from before a resize to the base event, and includes them in its text
 * form and its copies.
 */
#include "dravel/flcore/FLResizeEvent_impl.h"

#include <string>
#include <utility>

#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::fl::mx::events {

const FLString FLResizeEvent_impl::kResize("resize");

FLResizeEvent_impl::FLResizeEvent_impl(FLString type, bool bubbles, bool cancelable, std::int32_t oldWidth,
                                       std::int32_t oldHeight)
    : FLEvent_impl(std::move(type), bubbles, cancelable), oldHeight(oldHeight), oldWidth(oldWidth)
{
}

FLString FLResizeEvent_impl::toString() const
{
    return describe(" oldWidth=" + numberText(oldWidth) + " oldHeight=" + numberText(oldHeight));
}

flcore::fl_shared_ptr<flash::events::FLEvent_impl> FLResizeEvent_impl::clone() const
{
    // Copying as FLResizeEvent_impl keeps the old sizes in the clone, although it is returned
    // through a base pointer.
    return flcore::fl_make_shared<FLResizeEvent_impl>(*this);
}

} // namespace dravel::fl::mx::events
