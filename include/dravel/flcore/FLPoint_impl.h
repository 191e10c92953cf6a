#pragma once
// The runtime's two-dimensional point: two coordinates and a text form,
// no arithmetic of its own.
#include "dravel/flcore/FLString.h"
#include "dravel/flcore/fl_shared_base.h"

namespace dravel::fl::flash::geom {

class FLPoint_impl : public FLBaseForShared_impl {
public:
    const std::type_info& getTypeInfo() const override { return typeid(FLPoint_impl); }
    // "(x=" x ", y=" y ")", both by the number text.
    FLString toString() const override;

    FLNumber x = 0;
    FLNumber y = 0;
};

} // namespace dravel::fl::flash::geom
