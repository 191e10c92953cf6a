#pragma once
// The event of a size change, carrying the old size. It keeps the base's
// class name "Event" and adds the old size to the text form.
#include <cstdint>

#include "dravel/flcore/FLEvent_impl.h"

namespace dravel::fl::mx::events {

class FLResizeEvent_impl : public flash::events::FLEvent_impl {
public:
    FLResizeEvent_impl(FLString type, bool bubbles, bool cancelable, std::int32_t oldWidth, std::int32_t oldHeight);
    FLResizeEvent_impl(const FLResizeEvent_impl& other) = default;

    const std::type_info& getTypeInfo() const override { return typeid(FLResizeEvent_impl); }
    // The base form ending " oldWidth=<w> oldHeight=<h>]".
    FLString toString() const override;
    flcore::fl_shared_ptr<flash::events::FLEvent_impl> clone() const override;

    // The height is stored first, as the scripting model's class keeps it.
    FLNumber oldHeight;
    FLNumber oldWidth;

    // The resize event's own type constant, apart from the base's.
    static const FLString kResize;
};

} // namespace dravel::fl::mx::events
