/*
 * Holds an error's name, message and id and joins them into one line of text. The other
 * constructors pass through the one that takes a name, which is how derived errors set theirs.
 */
#include "dravel/flcore/FLError_impl.h"

#include <string>
#include <utility>

#include "flcore/fl_error_message.h"

namespace dravel::fl {

FLError_impl::FLError_impl(FLString message, std::int32_t id) : FLError_impl(std::move(message), id, "Error") {}

FLError_impl::FLError_impl(const flcore::fl_error_message& entry)
    : FLError_impl(FLString(entry.message), entry.id, "Error")
{
}

FLError_impl::FLError_impl(FLString message, std::int32_t id, const char* name)
    : message_(std::move(message)), name_(name), errorID_(id)
{
}

FLString FLError_impl::toString() const
{
    FLString text = name_;
    // Id 7 with message "x" gives "Error: Error #7: x"; an id of 0 or below gives "Error: x".
    if (errorID_ > 0) text = text + ": Error #" + std::to_string(errorID_).c_str();
    return text + ": " + message_;
}

FLArgumentError_impl::FLArgumentError_impl(FLString message, std::int32_t id)
    : FLError_impl(std::move(message), id, "ArgumentError")
{
}

} // namespace dravel::fl
