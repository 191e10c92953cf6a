#include "dravel/flcore/FLURLVariables_impl.h"

#include <string>

#include "dravel/flcore/FLError_impl.h"
#include "dravel/flcore/fl_net_controller.h"
#include "dravel/flcore/fl_shared_ptr.h"
#include "dravel/flcore/fl_throw.h"
#include "flcore/fl_error_messages.h"

namespace dravel::fl::flash::net {

FLURLVariables_impl::FLURLVariables_impl(const FLString& source)
{
    if (!source.isNull() && !source.text().empty()) decode(source);
}

void FLURLVariables_impl::decode(const FLString& source)
{
    const std::string& text = source.text();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            const std::size_t separator = text.find('=', start);
            if (separator == std::string::npos || separator >= end) {
                throwError(flcore::fl_make_shared<FLError_impl>(flcore::fl_error_2101));
            }
            const FLString name = flcore::fl_net_controller::unescape(FLString(text.substr(start, separator - start)));
            FLString value =
                flcore::fl_net_controller::unescape(FLString(text.substr(separator + 1, end - separator - 1)));
            (*this)[FLObjectKey(name.text())] = std::move(value);
        }
        start = end + 1;
    }
}

FLString FLURLVariables_impl::toString() const
{
    if (empty()) return FLString();
    std::string text;
    for (const auto& [key, value] : *this) {
        if (!text.empty()) text += '&';
        text += key.text;
        text += '=';
        text += value.text();
    }
    return FLString(std::move(text));
}

} // namespace dravel::fl::flash::net
