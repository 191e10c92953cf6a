#pragma once
// One header line of a URL request, as the loader keeps it in the request's
// header vector and sends it. Its description is the object default.
#include <utility>

#include "dravel/flcore/FLString.h"
#include "dravel/flcore/fl_shared_base.h"

namespace dravel::fl::flash::net {

class FLURLRequestHeader_impl : public FLBaseForShared_impl {
public:
    FLURLRequestHeader_impl(FLString name, FLString value) : name(std::move(name)), value(std::move(value)) {}

    const std::type_info& getTypeInfo() const override { return typeid(FLURLRequestHeader_impl); }

    FLString name;
    FLString value;
};

} // namespace dravel::fl::flash::net
