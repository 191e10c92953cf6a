#pragma once
// The runtime's typed array: a shareable runtime object that is at the same
// time a standard vector over the runtime's allocator, used through the
// vector's own operations. Its members differ only in how an element is
// written when the vector describes itself.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "dravel/flcore/FLString.h"
#include "dravel/flcore/fl_allocator.h"
#include "dravel/flcore/fl_shared_base.h"
#include "dravel/flcore/fl_shared_ptr_type.h"

namespace dravel::fl {

// Element texts of a vector description: a byte as itself, a number by the
// number text, a shared pointer as its object's address in 16 upper-case hex
// digits (all zeros when empty).
void writeVectorElement(std::ostream& out, char element);
void writeVectorElement(std::ostream& out, FLNumber element);
void writeVectorElement(std::ostream& out, const void* address);
template <class U>
void writeVectorElement(std::ostream& out, const flcore::fl_shared_ptr<U>& element)
{
    writeVectorElement(out, static_cast<const void*>(element.get()));
}

template <class T>
class FLVector_impl : public FLBaseForShared_impl, public std::vector<T, flcore::fl_allocator<T>> {
public:
    const std::type_info& getTypeInfo() const override { return typeid(FLVector_impl<T>); }

    // "Vector[" + the elements joined by "," + "]".
    FLString toString() const override
    {
        const FLString separator(",");
        std::ostringstream elements;
        bool first = true;
        for (const T& element : *this) {
            if (!first) elements << separator;
            writeVectorElement(elements, element);
            first = false;
        }
        return "Vector[" + FLString(elements.str()) + "]";
    }

    // Appends a copy of `element`; the new number of elements.
    std::uint32_t push(const T& element)
    {
        this->push_back(element);
        return static_cast<std::uint32_t>(this->size());
    }
};

} // namespace dravel::fl
