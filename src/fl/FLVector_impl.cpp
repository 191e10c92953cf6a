/*
 * Writes single vector elements to a stream: characters raw, numbers through numberText, and
 * addresses as padded hexadecimal.
 */
#include "dravel/flcore/FLVector_impl.h"

#include <cinttypes>
#include <cstdio>

namespace dravel::fl {

void writeVectorElement(std::ostream& out, char element)
{
    out.put(element);
}

void writeVectorElement(std::ostream& out, FLNumber element)
{
    out << numberText(element);
}

void writeVectorElement(std::ostream& out, const void* address)
{
    // Sixteen digits and the terminator: 0x1A2B becomes 0000000000001A2B.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016" PRIXPTR, reinterpret_cast<std::uintptr_t>(address));
    out << digits;
}

} // namespace dravel::fl
