#pragma once
// The HTTP status of a load: the response's code, whether a redirect was
// followed, and with the response headers also their list and the effective
// URL. Its class name has the protocol's "Http" spelling.
#include <cstdint>

#include "dravel/flcore/FLEvent_impl.h"
#include "dravel/flcore/FLURLRequestHeader_impl.h"
#include "dravel/flcore/FLVector_impl.h"

namespace dravel::fl::flash::events {

class FLHTTPStatusEvent_impl : public FLEvent_impl {
public:
    using HeaderList = FLVector_impl<flcore::fl_shared_ptr<net::FLURLRequestHeader_impl>>;

    // No header list, a null URL.
    FLHTTPStatusEvent_impl(FLString type, bool bubbles, bool cancelable, std::int32_t status, bool redirected);
    // The header list is shared, not copied.
    FLHTTPStatusEvent_impl(const FLHTTPStatusEvent_impl& other) = default;

    const std::type_info& getTypeInfo() const override { return typeid(FLHTTPStatusEvent_impl); }
    // The base form ending " status=<code> redirected=<true|false>]".
    FLString toString() const override;
    FLString getClassName() const override;
    flcore::fl_shared_ptr<FLEvent_impl> clone() const override;

    flcore::fl_shared_ptr<HeaderList> responseHeaders;
    FLString responseURL;
    std::int32_t status;
    bool redirected;

    // Both begin with a capital, unlike the runtime's other type names.
    static const FLString kHttpStatus;
    static const FLString kHttpResponseStatus;
};

} // namespace dravel::fl::flash::events
