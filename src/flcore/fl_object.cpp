/*
 * Gives objects a default type name and a printable form that carries the demangled name of their
 * dynamic class.
 */
#include "dravel/flcore/fl_object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace dravel::flcore {

std::string runtimeTypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the deleter has to be free and not
    // delete.
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

fl::FLString fl_object::typeOf() const
{
    return fl::FLString("object");
}

fl::FLString fl_object::toString() const
{
    return "[object " + fl::FLString(runtimeTypeName(typeid(*this))) + "]";
}

} // namespace dravel::flcore
