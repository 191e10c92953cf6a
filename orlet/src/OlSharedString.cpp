/*
 * Reference-counted string cells: owned text is copied right behind the cell in one allocation,
 * while borrowed text is not copied by create. One word holds both the reference count and the
 * borrowed flag.
 */
#include "orlet/OlSharedString.h"

#include <cstring>
#include <new>

#include "orlet/OlMemory.h"

namespace orlet {
namespace {

constexpr std::uint32_t kPerReference = 2;
constexpr std::uint32_t kBorrowedBit = 1;

} // namespace

OlSharedString* OlSharedString::create(const char* text, bool borrow)
{
    const std::size_t copyBytes = borrow ? 0 : std::strlen(text) + 1;
    void* memory = OlMemoryProvider::allocate(sizeof(OlSharedString) + copyBytes, 0);
    if (memory == nullptr) {
        return nullptr;
    }
    if (borrow) {
        return new (memory) OlSharedString(kPerReference + kBorrowedBit, text);
    }
    char* copy = static_cast<char*>(memory) + sizeof(OlSharedString);
    std::memcpy(copy, text, copyBytes);
    return new (memory) OlSharedString(kPerReference, copy);
}

void OlSharedString::addRef(OlSharedString* cell)
{
    cell->count_ += kPerReference;
}

void OlSharedString::release(OlSharedString* cell)
{
    cell->count_ -= kPerReference;
    // Two references to borrowed text make 5; releases leave 3, then 1. The flag alone stays below
    // 2, so it cannot keep a cell alive.
    if (cell->count_ < kPerReference) {
        cell->~OlSharedString();
        OlMemoryProvider::deallocate(cell);
    }
}

} // namespace orlet
