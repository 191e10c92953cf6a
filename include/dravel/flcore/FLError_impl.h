#pragma once
// The runtime's error objects: an error and its argument-error subclass,
// which differs only in its name and shares the text form
// "<name>[: Error #<id>]: <message>".
#include <cstdint>

#include "dravel/flcore/FLString.h"
#include "dravel/flcore/fl_shared_base.h"

namespace dravel::flcore {
struct fl_error_message;
}

namespace dravel::fl {

class FLError_impl : public FLBaseForShared_impl {
public:
    // The message stays as given, a null one included.
    FLError_impl(FLString message, std::int32_t id);
    // A copy of a message-table entry: its number and text, placeholders
    // unfilled.
    explicit FLError_impl(const flcore::fl_error_message& entry);

    const std::type_info& getTypeInfo() const override { return typeid(FLError_impl); }
    // The name; ": Error #" and the id only when the id is positive; ": ";
    // the message's raw text (a null message adds nothing).
    FLString toString() const override;

    const FLString& message() const { return message_; }
    const FLString& name() const { return name_; }
    std::int32_t errorID() const { return errorID_; }

protected:
    FLError_impl(FLString message, std::int32_t id, const char* name);

private:
    FLString message_;
    FLString name_;
    std::int32_t errorID_;
};

class FLArgumentError_impl : public FLError_impl {
public:
    FLArgumentError_impl(FLString message, std::int32_t id);

    const std::type_info& getTypeInfo() const override { return typeid(FLArgumentError_impl); }
};

} // namespace dravel::fl
