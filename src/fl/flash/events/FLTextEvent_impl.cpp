/*
 * An event that carries a piece of text and shows it in quotes after the base fields.
 */
#include "dravel/flcore/FLTextEvent_impl.h"

#include <utility>

#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::fl::flash::events {

const FLString FLTextEvent_impl::kLink("link");
const FLString FLTextEvent_impl::kTextInput("textInput");

FLTextEvent_impl::FLTextEvent_impl(FLString type, bool bubbles, bool cancelable)
    : FLEvent_impl(std::move(type), bubbles, cancelable)
{
}

FLString FLTextEvent_impl::toString() const
{
    // The text "abc" adds " text="abc""; quotes inside the text are not escaped.
    return describe(" text=\"" + text.textForm() + "\"");
}

FLString FLTextEvent_impl::getClassName() const
{
    return FLString("TextEvent");
}

flcore::fl_shared_ptr<FLEvent_impl> FLTextEvent_impl::clone() const
{
    return flcore::fl_make_shared<FLTextEvent_impl>(*this);
}

} // namespace dravel::fl::flash::events
