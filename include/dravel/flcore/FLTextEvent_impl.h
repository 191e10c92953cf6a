#pragma once
// An event carrying a text, and the base of the error events. The runtime
// makes none itself except by copying one.
#include "dravel/flcore/FLEvent_impl.h"

namespace dravel::fl::flash::events {

class FLTextEvent_impl : public FLEvent_impl {
public:
    // The text empty, not null.
    FLTextEvent_impl(FLString type, bool bubbles, bool cancelable);
    FLTextEvent_impl(const FLTextEvent_impl& other) = default;

    const std::type_info& getTypeInfo() const override { return typeid(FLTextEvent_impl); }
    // The base form ending " text="<text form>"]", unescaped.
    FLString toString() const override;
    FLString getClassName() const override;
    flcore::fl_shared_ptr<FLEvent_impl> clone() const override;

    FLString text{""};

    static const FLString kLink;
    static const FLString kTextInput;
};

} // namespace dravel::fl::flash::events
