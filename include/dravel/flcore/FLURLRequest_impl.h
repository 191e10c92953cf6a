#pragma once
// What a URL loader loads: the URL, the method, extra header lines, the data
// sent (a GET's query, a POST's body), the user agent and whether a cached
// answer may serve.
#include <utility>

#include "dravel/flcore/FLString.h"
#include "dravel/flcore/FLURLLoader_impl.h"
#include "dravel/flcore/fl_shared_base.h"
#include "dravel/flcore/fl_shared_ptr_type.h"

namespace dravel::fl::flash::net {

class FLURLRequest_impl : public FLBaseForShared_impl {
public:
    explicit FLURLRequest_impl(FLString requestUrl = FLString()) : url(std::move(requestUrl)) {}
    const std::type_info& getTypeInfo() const override { return typeid(FLURLRequest_impl); }

    FLString url;
    FLString method = kMethodGet;
    // Every entry a header; null for none.
    flcore::fl_shared_ptr<FLURLLoader_impl::HeaderList> requestHeaders;
    FLURLLoader_impl::Data data;
    FLString userAgent;
    // False: one transfer, sent with "Pragma: no-cache".
    bool useCache = true;
};

} // namespace dravel::fl::flash::net
