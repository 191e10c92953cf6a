#pragma once
// The root of the runtime's class hierarchy. Its four virtual operations keep
// this slot order in every runtime class: destructor, getTypeInfo, typeOf,
// toString.
#include <string>
#include <typeinfo>

#include "dravel/flcore/FLString.h"

namespace dravel::flcore {

class fl_object {
public:
    virtual ~fl_object() = default;
    // The class's own run-time type information; each runtime class answers
    // its own.
    virtual const std::type_info& getTypeInfo() const { return typeid(fl_object); }
    // Always "object".
    virtual fl::FLString typeOf() const;
    // "[object " + the dynamic class's full name with its namespaces + "]".
    virtual fl::FLString toString() const;
};

// The class's full name with its namespaces (the mangled name when it cannot
// be demangled): the Linux form of the platform's run-time type name.
std::string runtimeTypeName(const std::type_info& type);

// The empty base of the runtime's singly owned managers.
class fl_unique_base {};

} // namespace dravel::flcore
